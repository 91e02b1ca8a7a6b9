#pragma once

#include "chatrecords.h"
#include "messagelistmodel.h"
#include "promptcontroller.h"
#include "scrollcontroller.h"
#include "sessionlistmodel.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class PreferenceStore;
class SessionFragments;
class SessionSearchIndex;
class QTimer;
struct StoreWrite;
class GenerationRequests;
struct GenerationRequest;

// The state of the one chat screen: every piece of run-time data and every operation on it.
// Operations are defined in the source file of the area they belong to. Fields change, then the
// group signal of what changed is emitted; QML redraws from the fields and never edits them.
class ChatScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PromptController *_promptController READ promptController CONSTANT)
    Q_PROPERTY(ScrollController *_scrollController READ scrollController CONSTANT)
    Q_PROPERTY(MessageListModel *messageModel READ messageModel CONSTANT)
    Q_PROPERTY(SessionListModel *sessionModel READ sessionModel CONSTANT)
    Q_PROPERTY(int _messageCount READ messageCount NOTIFY messagesChanged)
    Q_PROPERTY(QString _activeSessionId READ activeSessionId NOTIFY sessionsChanged)
    Q_PROPERTY(QStringList _availableModels READ availableModels NOTIFY modelsChanged)
    Q_PROPERTY(
        QString _selectedModel READ selectedModel WRITE setSelectedModel NOTIFY modelsChanged)
    Q_PROPERTY(QString _modelStatus READ modelStatus NOTIFY modelsChanged)
    Q_PROPERTY(bool _sidebarCollapsed READ sidebarCollapsed WRITE setSidebarCollapsed NOTIFY
                   controlsChanged)
    Q_PROPERTY(
        bool _internetEnabled READ internetEnabled WRITE setInternetEnabled NOTIFY controlsChanged)
    Q_PROPERTY(bool _isGenerating READ isGenerating NOTIFY requestChanged)
    Q_PROPERTY(QString _lastError READ lastError NOTIFY requestChanged)
    Q_PROPERTY(QString _streamingText READ streamingText NOTIFY streamingTextChanged)
    Q_PROPERTY(bool _isDarkTheme READ isDarkTheme NOTIFY settingsChanged)
    Q_PROPERTY(int _contextWindow READ contextWindow NOTIFY settingsChanged)
    Q_PROPERTY(QList<int> _contextWindowOptions READ contextWindowOptions CONSTANT)
    Q_PROPERTY(QString _endpoint READ endpoint NOTIFY settingsChanged)
    Q_PROPERTY(QString defaultEndpoint READ defaultEndpoint CONSTANT)
    Q_PROPERTY(QStringList _attachedFiles READ attachedFiles NOTIFY attachedFilesChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    Q_PROPERTY(QString storeNotice READ storeNotice NOTIFY storeNoticeChanged)
    Q_PROPERTY(QString storeNoticeFolder READ storeNoticeFolder NOTIFY storeNoticeChanged)
    Q_PROPERTY(bool savingBeforeClose READ savingBeforeClose NOTIFY closeStateChanged)
    Q_PROPERTY(bool leaveAsked READ leaveAsked NOTIFY closeStateChanged)
    Q_PROPERTY(int editingIndex READ editingIndex NOTIFY editChanged)
    Q_PROPERTY(int regenerateIndex READ regenerateIndex NOTIFY messagesChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeCanUndo READ noticeCanUndo NOTIFY noticeChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchChanged)

public:
    explicit ChatScreenState(QObject *parent = nullptr);
    ~ChatScreenState() override;

    static QString defaultEndpoint();
    // What the reply being generated shows while the web search runs.
    static QString searchingText();
    static inline const QList<int> contextWindowOptionsList{4, 8, 12, 16, 24, 32};

    // Where the preference store lives; set before start() (tests point it at a temporary folder).
    void setPreferencePath(const QString &path) { _prefsPath = path; }
    QString preferencePath() const { return _prefsPath; }

    // Start-up, once the screen is shown. Returns at once; the restore and the first model-list
    // load go on in the background. `restored()` is emitted when _ensureSession has run after the
    // restore.
    Q_INVOKABLE void start();

    // --- read access -----------------------------------------------------------------------
    PromptController *promptController() const { return _promptController; }
    ScrollController *scrollController() const { return _scrollController; }
    MessageListModel *messageModel() const { return _messageModel; }
    SessionListModel *sessionModel() const { return _sessionModel; }
    const QList<ChatMessage> &messages() const { return _messages; }
    int messageCount() const { return static_cast<int>(_messages.size()); }
    const QList<ChatSession> &sessions() const { return _sessions; }
    QString activeSessionId() const { return _activeSessionId.value_or(QString()); }
    bool hasActiveSession() const { return _activeSessionId.has_value(); }
    QStringList availableModels() const { return _availableModels; }
    QString selectedModel() const { return _selectedModel.value_or(QString()); }
    bool hasSelectedModel() const { return _selectedModel.has_value(); }
    QString modelStatus() const { return _modelStatus; }
    bool sidebarCollapsed() const { return _sidebarCollapsed; }
    bool internetEnabled() const { return _internetEnabled; }
    bool isGenerating() const { return _isGenerating; }
    QString lastError() const { return _lastError.value_or(QString()); }
    bool hasLastError() const { return _lastError.has_value(); }
    QString streamingText() const { return _streamingText; }
    bool isDarkTheme() const { return _isDarkTheme; }
    int contextWindow() const { return _contextWindow; }
    QList<int> contextWindowOptions() const { return contextWindowOptionsList; }
    QString endpoint() const { return _endpoint; }
    QStringList attachedFiles() const { return _attachedFiles; }
    bool canSend() const;

    // Changes the controls make directly.
    void setSelectedModel(const QString &model);
    void setSidebarCollapsed(bool collapsed);
    void setInternetEnabled(bool enabled);

    // --- persistence (conversations/persistence.cpp) ------------------------------------------
    QCoro::Task<std::shared_ptr<PreferenceStore>> _getPrefs();
    QCoro::Task<> _persistState();
    QCoro::Task<> _restoreState();
    // What the user is told about the saved data: something could not be read at start, or a
    // save failed. Empty when there is nothing to tell.
    QString storeNotice() const { return _storeNotice; }
    Q_INVOKABLE void dismissStoreNotice();
    // The folder of the copy the notice names, for its "Open folder"; empty when it names none.
    QString storeNoticeFolder() const;
    Q_INVOKABLE void openStoreNoticeFolder();
    // Waits until the newest saved state is on disk, unless the user chose to leave without
    // it; run at exit.
    bool finishSaves();
    // The window asks to close. True when no import or save is under way. Otherwise false: the
    // screen says it is saving (savingBeforeClose) and readyToClose() follows once everything
    // is on disk. Asked again meanwhile, the screen asks the user (leaveAsked): leaveNow(), or
    // keepWaiting().
    Q_INVOKABLE bool mayClose();
    Q_INVOKABLE void leaveNow();
    Q_INVOKABLE void keepWaiting();
    bool savingBeforeClose() const {
        return _closing == Closing::Waiting || _closing == Closing::Asking;
    }
    bool leaveAsked() const { return _closing == Closing::Asking; }
    // The user left without waiting for a save: exit need not wait for its thread.
    bool leftBeforeSaved() const { return _closing == Closing::Leaving; }

    // --- conversations (conversations/sessionops.cpp) -----------------------------------------
    ChatSession _newSession(std::optional<QString> title = std::nullopt) const;
    Q_INVOKABLE void _ensureSession();
    void _syncMessagesToSession(bool refreshTitle = true);
    Q_INVOKABLE void _setActiveSession(QString id);
    Q_INVOKABLE void _createNewChat();
    Q_INVOKABLE void _deleteChat(QString id);
    QCoro::Task<> _clearHistory();
    Q_INVOKABLE void clearHistory() { _clearHistory(); }
    QCoro::Task<> _commitMessages(std::function<void()> change);

    // --- model server (server/) ---------------------------------------------------------------
    QCoro::Task<> _loadAvailableModels();
    Q_INVOKABLE void loadAvailableModels() { _loadAvailableModels(); }
    // The list from `endpoint`, asked with `apiKey`; applied only while `endpoint` is still the
    // one set.
    QCoro::Task<> loadModelsFrom(QString endpoint, QString apiKey);
    QCoro::Task<> _sendMessage();
    Q_INVOKABLE void sendMessage() { _sendMessage(); }
    // The history text of the last `window` messages (server/prompt.cpp).
    QString _buildHistoryContext(int window) const;

    // --- web search (server/websearch.cpp) ----------------------------------------------------
    // With an asker, stopping it ends the search at once, its connection closed.
    QCoro::Task<QString> _searchInternet(QString question,
                                         std::shared_ptr<GenerationRequest> asker = {});

    // --- message list and copy actions (render/) ----------------------------------------------
    Q_INVOKABLE void _scrollToBottom();
    // Puts `text` on the clipboard as plain text and shows `notice` for one second.
    Q_INVOKABLE void _copyToClipboard(const QString &text, const QString &notice);
    // The copy controls: a reply's "Copy text", the streaming reply's "Copy text" (read at the
    // moment of the tap), a code block's "Copy".
    Q_INVOKABLE void copyReplyText(const QString &content);
    Q_INVOKABLE void copyStreamingText();
    Q_INVOKABLE void copyCode(const QString &code);

    // --- screen controls (controls/) ----------------------------------------------------------
    // Asks the screen for its file dialog (filePickRequested); a completed pick comes back
    // through _takePickedFiles, a cancelled one not at all.
    Q_INVOKABLE void _pickFiles();
    Q_INVOKABLE void _takePickedFiles(const QList<QUrl> &files);
    Q_INVOKABLE void removeAttachedFile(int index);
    // A tap on a sidebar row: opens the conversation, then saves without waiting.
    Q_INVOKABLE void openSession(QString id);
    // "Save settings": applies the sheet's pending values, saves, then reloads the model list.
    QCoro::Task<> _saveSettings(QString endpointText, int contextWindow, bool dark);
    // Starts _saveSettings; returns the number settingsSaved() carries when it has saved.
    Q_INVOKABLE int saveSettings(QString endpointText, int contextWindow, bool dark);

    // --- stop, regenerate, edit and resend (app/replyactions.cpp) -----------------------------
    // Stops the reply of conversation `sessionId`, on screen or not: its connection closes at
    // once and the text received so far becomes the reply, with no error.
    Q_INVOKABLE void _stopReply(QString sessionId);
    // The Stop control: stops the reply of the conversation on screen.
    Q_INVOKABLE void stopReply();
    // Removes the last reply and asks its question again, with the same history.
    QCoro::Task<> _regenerateReply();
    Q_INVOKABLE void regenerateReply() { _regenerateReply(); }
    // The message whose "Regenerate" action shows: the last one when it is a reply to a
    // question; -1 otherwise.
    int regenerateIndex() const;
    // Puts user message `index` back in the prompt; the next send replaces it and drops every
    // message after it. Not while a reply is under way.
    Q_INVOKABLE void beginEdit(int index);
    // Leaves edit mode without change; the prompt gets back what it held before.
    Q_INVOKABLE void cancelEdit();
    // The message being edited, or -1.
    int editingIndex() const { return _edit ? _edit->index : -1; }
    // Esc: leaves edit mode, else stops the reply on screen. False when there was neither.
    Q_INVOKABLE bool leaveEditOrStop();
    // --- rename, undo a delete, search, export and import ---------------------------------------
    // Names a conversation as the user typed it, trimmed and on one line (oneLineName, at most
    // kLongestName); the first question no longer names it. An empty name is refused: false,
    // nothing changes (conversations/sessionrename.cpp).
    Q_INVOKABLE bool renameSession(QString id, QString name);
    // The last delete's notice: Undo puts the conversation back where it was, with its messages
    // (conversations/deleteundo.cpp). A notice stands for noticeDuration() milliseconds.
    QString noticeText() const { return _noticeText; }
    bool noticeCanUndo() const { return _deleted.has_value(); }
    Q_INVOKABLE void undoDelete();
    Q_INVOKABLE void dismissNotice();
    static constexpr int noticeDuration() { return 6000; }
    // The sidebar lists only the conversations whose title or messages hold every word of the
    // query, ignoring case and accents; matched off the window's thread (controls/searchops.cpp).
    QString searchQuery() const { return _searchQuery; }
    void setSearchQuery(const QString &query);
    // Files of conversations (conversations/transferops.cpp): one as Markdown, all in the saved
    // form, and an import of the saved form that adds only conversations not present.
    QCoro::Task<bool> _exportMarkdown(QString id, QString path);
    QCoro::Task<bool> _exportAll(QString path);
    QCoro::Task<bool> _importSessions(QString path);
    // A save dialog's answer: its selectedFile and its currentFolder, which a name typed in its
    // name field is relative to (savePathFor in exportnames.h).
    Q_INVOKABLE void exportMarkdown(QString id, const QUrl &file, const QUrl &folder = {});
    Q_INVOKABLE void exportAll(const QUrl &file, const QUrl &folder = {});
    // The file a save dialog suggests, in `folder` (the dialog's currentFolder; the working
    // folder when empty): the conversation's title made a file name, or for an empty `id` the
    // file of every conversation.
    Q_INVOKABLE QUrl suggestedExportFile(const QString &id, const QUrl &folder) const;
    Q_INVOKABLE void importSessions(const QUrl &file);

    // Replaces the working list; the message list is laid out anew. No rebuild.
    void setMessages(QList<ChatMessage> messages);
    // Appends to the working list; the message list adds the one item. No rebuild.
    void appendMessage(ChatMessage message);

Q_SIGNALS:
    void messagesChanged();
    void sessionsChanged();
    void modelsChanged();
    void requestChanged();
    void streamingTextChanged();
    void settingsChanged();
    void controlsChanged();
    void attachedFilesChanged();
    void canSendChanged();
    // Start-up has restored the saved state and made sure a conversation is active.
    void restored();
    // A copy action put text on the clipboard: the screen shows `notice` for one second.
    void copyNotice(const QString &notice);
    // The Files button was pressed: the screen opens its file dialog.
    void filePickRequested();
    // The settings save numbered `request` has been stored; the sheet may close.
    void settingsSaved(int request);
    void storeNoticeChanged();
    void closeStateChanged();
    // Everything is on disk, or the user chose to leave: the window closes.
    void readyToClose();
    void editChanged();
    // The user's next keys belong in the prompt: a question was sent, another conversation was
    // opened, or a message is being edited.
    void promptFocusWanted();
    void noticeChanged();
    void searchChanged();
    // The sidebar's list now shows the result of the current query.
    void searchApplied();

private:
    // Tests and benchmarks drive the request fields without a model server.
    friend class StateTestAccess;

    // Which groups of fields a rebuild redraws.
    enum Change : unsigned {
        MessagesChange = 1u << 0,
        SessionsChange = 1u << 1,
        ModelsChange = 1u << 2,
        RequestChange = 1u << 3,
        StreamingChange = 1u << 4,
        SettingsChange = 1u << 5,
        ControlsChange = 1u << 6,
        AttachmentsChange = 1u << 7,
    };
    // Announces changed fields: the screen redraws what depends on them.
    void rebuild(unsigned changes);
    void _onPromptChanged();
    QCoro::Task<> restoreThenEnsureSession();
    QCoro::Task<> saveSettingsThenAnnounce(int request, QString endpointText, int contextWindow,
                                           bool dark);

    // Fields, in the order of the screen's design.
    QPointer<PromptController> _promptController;
    QPointer<ScrollController> _scrollController;
    QList<ChatMessage> _messages;
    QList<ChatSession> _sessions;
    std::optional<QString> _activeSessionId;
    QStringList _availableModels;
    std::optional<QString> _selectedModel;
    QString _modelStatus;
    bool _sidebarCollapsed = false;
    bool _isGenerating = false;
    bool _internetEnabled = false;
    bool _isDarkTheme = false;
    QString _streamingText;
    std::optional<QString> _lastError;
    QStringList _attachedFiles;
    int _contextWindow = 12;
    QString _endpoint = defaultEndpoint();
    std::shared_ptr<PreferenceStore> _prefs;

    // Not part of the screen's design.
    MessageListModel *_messageModel = nullptr;
    SessionListModel *_sessionModel = nullptr;
    int _settingsSaves = 0;
    QString _prefsPath;
    bool _lastCanSend = false;
    // From start() until the restore is done and a conversation is active: a question sent
    // before then would be replaced by the restored conversations, so sending waits.
    bool _restoring = false;
    // Each conversation's saved text, remade only when the conversation changes.
    std::shared_ptr<SessionFragments> _fragments;
    // The store could not be opened at start: its content was never taken in.
    bool _storeUnreadAtStart = false;
    QString _storeNotice;
    bool _storeNoticeIsSaveFailure = false;
    // The copy of the store the notice names.
    QString _storeNoticeCopy;
    // What the restore could not read and set to its default, as the notice names it.
    QStringList _resetAtRestore;
    void takeSaveOutcome(const StoreWrite &outcome);
    void showStoreNotice(const QString &text, bool saveFailure, const QString &copy = {});
    // _persistState, telling whether the save reached the disk.
    QCoro::Task<bool> saveState();
    // Imports and saves under way, which closing the window waits for: one StoreWork each, for
    // as long as it runs.
    class StoreWork {
    public:
        explicit StoreWork(ChatScreenState *state);
        ~StoreWork();
        StoreWork(const StoreWork &) = delete;
        StoreWork &operator=(const StoreWork &) = delete;

    private:
        QPointer<ChatScreenState> _state;
    };
    int _storeWork = 0;
    enum class Closing { No, Waiting, Asking, Leaving };
    Closing _closing = Closing::No;
    // No import or save is under way any longer: a close waiting for them goes on.
    void storeWorkEnded();

    // --- rename, undo, search, export and import ----------------------------------------------
    struct DeletedSession {
        ChatSession record;
        qsizetype index = 0;
        bool wasActive = false;
    };
    // Kept from a delete until its notice ends; _deleteChat calls this before it removes.
    void rememberDeleted(const QString &id);
    // A lasting notice stays until another replaces it (an import's progress).
    void showNotice(const QString &text, bool keepDeleted = false, bool lasting = false);
    QCoro::Task<> runSearch();
    std::optional<DeletedSession> _deleted;
    QString _noticeText;
    QTimer *_noticeTimer = nullptr;
    QString _searchQuery;
    std::shared_ptr<SessionSearchIndex> _searchIndex;
    std::shared_ptr<std::atomic<int>> _searchRun;

    // --- requests under way (server/generation.cpp) -------------------------------------------
    // A reply belongs to the conversation that asked; the streaming bubble and the send guard
    // show the request of the conversation on screen.
    GenerationRequests *generations();
    // The active conversation changed from `previousActive`: the request fields now show the
    // request of the conversation on screen, if it has one.
    void moveRequestView(const std::optional<QString> &previousActive);
    // The conversation is being deleted: its request stops and nothing of it is kept.
    void abortRequestsOf(const QString &sessionId);
    void setRequestText(GenerationRequest &request, const QString &text);
    void appendRequestText(GenerationRequest &request, const QString &piece);
    void setRequestError(GenerationRequest &request, const QString &error);
    QList<ChatMessage> sessionMessages(const QString &sessionId) const;
    QCoro::Task<> requestAnswer(std::shared_ptr<GenerationRequest> request, QString question,
                                int window, QString history);
    QCoro::Task<> finishRequest(std::shared_ptr<GenerationRequest> request);
    GenerationRequests *_generations = nullptr;
    // Sends and regenerations share the rest of the way once their question stands.
    QCoro::Task<> answerQuestion(std::shared_ptr<GenerationRequest> request, QString question);
    // A request ended by a stop: the stop's error, or for the user's stop the reply so far.
    void endStopped(GenerationRequest &request);

    // --- edit mode (app/replyactions.cpp) -----------------------------------------------------
    struct MessageEdit {
        QString sessionId;
        QString messageId;
        int index = -1;
        QString draft; // what the prompt held before
    };
    std::optional<MessageEdit> _edit;
    // The conversation last on screen: opening another one gives the prompt the focus.
    std::optional<QString> _shownSessionId;
    void watchReplyActions();
    bool editStillHolds() const;
    void endEdit(bool restoreDraft);
    // The edited message's place for the send that is starting, which ends edit mode.
    std::optional<int> takeEditForSend();
};
