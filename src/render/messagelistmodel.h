#pragma once

#include "chatrecords.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The items of the message list, built lazily by the list: the welcome item while the
// conversation has no messages, the messages of the active conversation in order, and the
// streaming item while a reply is being generated. The names a screen reader announces are made
// only while one is listening: a list scrolled by a sighted user does not pay for them.
class MessageListModel : public QAbstractListModel, public QAccessible::ActivationObserver {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the chat screen state")

public:
    enum Role {
        KindRole = Qt::UserRole + 1, /**< a Kind */
        IdRole,                      /**< the message's id */
        ContentRole,                 /**< the message text */
        IsUserRole,                  /**< true for the user's own messages */
        SpokenNameRole,              /**< what a screen reader announces: who wrote it, and the
                                          start of what it says */
        ThinkingRole,                /**< a reply's reasoning, or "" */
        ThinkingSecondsRole,         /**< how long it reasoned, in whole seconds; 0 unknown */
        FiguresRole,                 /**< the line of the server's figures, or "" */
        ContextNoticeRole,           /**< the notice of a prompt cut to fit, or "" */
        FilesRole, /**< the files a question was sent with: a list of {name, size (as text),
                        isImage, source (a picture's kept file, as a local file URL, or "")} */
    };
    Q_ENUM(Role)

    enum Kind {
        Message,
        Welcome,   /**< the welcome message, when there are no messages */
        Streaming, /**< the reply being generated */
    };
    Q_ENUM(Kind)

    explicit MessageListModel(QObject *parent = nullptr);
    ~MessageListModel() override;

    // The welcome message: never among the messages, never saved.
    static const ChatMessage &welcomeMessage();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The list was replaced: every row anew.
    void resetFrom(const QList<ChatMessage> &messages);
    // The list grew at its end: only the new rows are added.
    void appendFrom(const QList<ChatMessage> &messages);
    // A reply is being generated: the streaming item stands last.
    void setGenerating(bool generating);
    // Where the kept files of questions are, asked when a question's files are shown.
    void setKeptFilesFolder(std::function<QString()> folder) { _keptFolder = std::move(folder); }

    // An assistive tool started listening: every item gets its name.
    void accessibilityActiveChanged(bool active) override;

Q_SIGNALS:
    // Around resetFrom(): the list keeps its scroll offset across the change of content.
    void aboutToBeReplaced();
    void replaced();

private:
    int welcomeRows() const { return _welcome ? 1 : 0; }

    QList<ChatMessage> _messages;
    bool _welcome = true;
    bool _generating = false;
    std::function<QString()> _keptFolder;
};
