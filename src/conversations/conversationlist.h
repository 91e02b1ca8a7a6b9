#pragma once

#include "chatrecords.h"
#include "oneatatime.h"
#include "sessionlistmodel.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>
#include <optional>

class SessionSearchIndex;
class QTimer;

// The conversations, the one on screen and its messages; creating, opening, renaming, emptying
// and deleting them (with the notice that can undo a delete), and the sidebar's search. Every
// change that the store must keep ends in saveWanted().
class ConversationList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    Q_PROPERTY(SessionListModel *sessionModel READ sessionModel CONSTANT)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY messagesChanged)
    // The message whose "Regenerate" action shows: the last one when it is a reply to a
    // question; -1 otherwise.
    Q_PROPERTY(int regenerateIndex READ regenerateIndex NOTIFY messagesChanged)
    Q_PROPERTY(QString activeSessionId READ activeSessionId NOTIFY activeSessionIdChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeCanUndo READ noticeCanUndo NOTIFY noticeChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    // The instructions of the conversation on screen; empty when it has none.
    Q_PROPERTY(QString activeInstructions READ activeInstructions NOTIFY instructionsChanged)

public:
    explicit ConversationList(QObject *parent = nullptr);
    ~ConversationList() override;

    SessionListModel *sessionModel() const { return _sessionModel; }
    const QList<ChatSession> &sessions() const { return _sessions; }
    const QList<ChatMessage> &messages() const { return _messages; }
    int messageCount() const { return static_cast<int>(_messages.size()); }
    int regenerateIndex() const;
    QString activeSessionId() const { return _activeSessionId.value_or(QString()); }
    bool hasActiveSession() const { return _activeSessionId.has_value(); }
    // Conversation `id`; null when there is none.
    const ChatSession *sessionById(const QString &id) const;
    // The messages of conversation `sessionId`; empty when there is none.
    QList<ChatMessage> sessionMessages(const QString &sessionId) const;

    // A new conversation, titled "Chat N" after the conversations there are unless named.
    ChatSession newSession(std::optional<QString> title = std::nullopt) const;
    // Makes sure a conversation is on screen: the first one, or a new "Chat 1" when none.
    void ensureSession();

    // A tap on a sidebar row: opens the conversation (the first one when there is no such id).
    Q_INVOKABLE void openSession(QString id);
    Q_INVOKABLE void createNewChat();
    // Deletes a conversation (the last one is emptied instead); Undo puts it back.
    Q_INVOKABLE void deleteChat(QString id);
    // Empties the conversation on screen.
    Q_INVOKABLE void clearHistory();
    // Names a conversation as the user typed it, trimmed and on one line (oneLineName, at most
    // kLongestName); the first question no longer names it. An empty name is refused: false,
    // nothing changes.
    Q_INVOKABLE bool renameSession(QString id, QString name);
    // What the model is told for a conversation's questions, trimmed; empty removes them.
    Q_INVOKABLE QString instructionsOf(const QString &id) const;
    Q_INVOKABLE void setInstructions(const QString &id, const QString &text);
    QString activeInstructions() const { return instructionsOf(activeSessionId()); }

    // The notice line under the list: the last delete's, with Undo, or an export's or import's.
    // A notice stands for noticeDuration() milliseconds unless `lasting` (an import's progress,
    // which stays until another notice replaces it).
    QString noticeText() const { return _noticeText; }
    bool noticeCanUndo() const { return _deleted.has_value(); }
    Q_INVOKABLE void undoDelete();
    Q_INVOKABLE void dismissNotice();
    void showNotice(const QString &text, bool lasting = false);
    static constexpr int noticeDuration() { return 6000; }

    // The sidebar lists only the conversations whose title or messages hold every word of the
    // query, ignoring case and accents; matched off the window's thread.
    QString searchQuery() const { return _searchQuery; }
    void setSearchQuery(const QString &query);

    // --- the messages on screen, as sending and answering change them ------------------------
    // Replaces the messages on screen; the message list is laid out anew.
    void setMessages(QList<ChatMessage> messages);
    // Appends to the messages on screen; the message list adds the one item.
    void appendMessage(ChatMessage message);
    // The conversation on screen takes its messages (and, unless renamed or asked not to, its
    // title from the first question), then sessionsChanged().
    void syncMessagesToSession(bool refreshTitle = true);
    // An answer for conversation `sessionId`, which is no longer on screen, joins it there.
    // False when there is no such conversation.
    bool appendToSession(const QString &sessionId, const QList<ChatMessage> &answer);

    // --- what the store restores and imports -------------------------------------------------
    void restore(QList<ChatSession> sessions, const QString &activeId);
    void addSessions(QList<ChatSession> sessions);

Q_SIGNALS:
    // The messages on screen were replaced; then messagesChanged().
    void messagesReplaced();
    // One message was appended to the messages on screen; then messagesChanged().
    void messageAppended();
    void messagesChanged();
    void sessionsChanged();
    // Another conversation is on screen; `previousId` is the one that was (empty when none).
    void activeSessionIdChanged(const QString &previousId);
    // The messages on screen were emptied by the user.
    void historyCleared();
    // A conversation is about to be deleted: its request stops and nothing of it is kept.
    void sessionDeleting(const QString &sessionId);
    void noticeChanged();
    void searchQueryChanged();
    void instructionsChanged();
    // The sidebar's list now shows the result of the current query.
    void searchApplied();
    // A change the store must keep.
    void saveWanted();
    // Messages are gone for good: a deleted conversation can no longer be put back (its notice
    // ended or another delete took its place), or Clear history emptied one. `record` holds
    // them.
    void deletedForGood(const ChatSession &record);

private:
    struct DeletedSession {
        ChatSession record;
        qsizetype index = 0;
        bool wasActive = false;
    };
    // Conversation `id` is on screen, with `messages`.
    void show(const QString &id, QList<ChatMessage> messages);
    // Conversation `id`, to change in place; null when there is none.
    ChatSession *editableSession(const QString &id);
    void refreshSessionModel();
    // Kept from a delete until its notice ends.
    void rememberDeleted(const QString &id);
    // The undo of the last delete is given up.
    void forgetDeleted();
    // Empties the conversation on screen; `forGood` when no undo will put its messages back.
    void emptyActive(bool forGood);
    void showNoticeKeepingDeleted(const QString &text, bool keepDeleted, bool lasting);
    QCoro::Task<> runSearch();

    QList<ChatSession> _sessions;
    std::optional<QString> _activeSessionId;
    QList<ChatMessage> _messages;
    SessionListModel *_sessionModel = nullptr;

    std::optional<DeletedSession> _deleted;
    QString _noticeText;
    QTimer *_noticeTimer = nullptr;

    QString _searchQuery;
    std::shared_ptr<SessionSearchIndex> _searchIndex;
    std::shared_ptr<std::atomic<int>> _searchRun;
    // Queries are matched one at a time, in the order typed.
    OneAtATime _searches;
};
