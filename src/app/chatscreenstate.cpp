#include "chatscreenstate.h"

#include "apikeystore.h"
#include "largebuffer.h"
#include "messagelistmodel.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "scrollcontroller.h"
#include "sessionfragments.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

ChatScreenState::ChatScreenState(QObject *parent)
    : QObject(parent)
    , _promptController(new PromptController(this))
    , _scrollController(new ScrollController(this))
    , _messageModel(new MessageListModel(this))
    , _sessionModel(new SessionListModel(this))
    , _prefsPath(PreferenceStore::defaultPath())
    , _fragments(std::make_shared<SessionFragments>()) {
    // Closing the window waits until the newest state is on disk.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { finishSaves(); });
    connect(this, &ChatScreenState::sessionsChanged, this,
            [this] { _sessionModel->refreshFrom(_sessions, activeSessionId()); });
    // The streaming item of the message list stands while a reply is being generated.
    connect(this, &ChatScreenState::requestChanged, this,
            [this] { _messageModel->setGenerating(_isGenerating); });
    watchReplyActions();
}

ChatScreenState::~ChatScreenState() {
    // Detach the prompt listener, then release the controllers, in that order.
    if (_promptController)
        disconnect(_promptController, nullptr, this, nullptr);
    delete _promptController;
    delete _scrollController;
}

QString ChatScreenState::defaultEndpoint() {
    return u"http://127.0.0.1:11434"_s;
}

void ChatScreenState::start() {
    PremiumTheme::setPalette(PremiumThemePalette::light);
    _restoring = true;
    restoreThenEnsureSession();
    // The first list goes out at once, to the default address and without a key: the server
    // the key belongs to is known only once the restore has set the base URL.
    loadModelsFrom(defaultEndpoint(), QString());
    // A kept API key that arrives after the restore asks for the list again; one that arrives
    // during it waits for the restored base URL (restoreThenEnsureSession).
    connect(ApiKeyStore::instance(), &ApiKeyStore::keyLoaded, this, [this] {
        if (!_restoring)
            _loadAvailableModels();
    });
    ApiKeyStore::instance()->load();
    // Keyboard focus goes to the input bar's key listener, which the screen does when shown.
    connect(_promptController, &PromptController::textChanged, this,
            &ChatScreenState::_onPromptChanged);
}

QCoro::Task<> ChatScreenState::restoreThenEnsureSession() {
    QPointer<ChatScreenState> self(this);
    co_await _restoreState();
    if (!self)
        co_return;
    _ensureSession();
    growHeapsInLargeSteps(false); // the history is in memory
    _restoring = false;
    // The user's own server, and the key that belongs to it, if the first list did not ask them.
    if (_endpoint != defaultEndpoint() || !ApiKeyStore::instance()->key().isEmpty())
        _loadAvailableModels();
    rebuild(0); // the send control follows
    Q_EMIT restored();
}

void ChatScreenState::_onPromptChanged() {
    // The send control follows the text.
    rebuild(0);
}

bool ChatScreenState::canSend() const {
    return !_restoring && !_isGenerating && _promptController &&
           !_promptController->text().trimmed().isEmpty();
}

void ChatScreenState::setSelectedModel(const QString &model) {
    if (_selectedModel == model)
        return;
    _selectedModel = model;
    rebuild(ModelsChange);
}

void ChatScreenState::setSidebarCollapsed(bool collapsed) {
    if (_sidebarCollapsed == collapsed)
        return;
    _sidebarCollapsed = collapsed;
    rebuild(ControlsChange);
}

void ChatScreenState::setInternetEnabled(bool enabled) {
    if (_internetEnabled == enabled)
        return;
    _internetEnabled = enabled;
    rebuild(ControlsChange);
}

void ChatScreenState::rebuild(unsigned changes) {
    if (changes & MessagesChange)
        Q_EMIT messagesChanged();
    if (changes & SessionsChange)
        Q_EMIT sessionsChanged();
    if (changes & ModelsChange)
        Q_EMIT modelsChanged();
    if (changes & RequestChange)
        Q_EMIT requestChanged();
    if (changes & StreamingChange)
        Q_EMIT streamingTextChanged();
    if (changes & SettingsChange)
        Q_EMIT settingsChanged();
    if (changes & ControlsChange)
        Q_EMIT controlsChanged();
    if (changes & AttachmentsChange)
        Q_EMIT attachedFilesChanged();
    if (const bool now = canSend(); now != _lastCanSend) {
        _lastCanSend = now;
        Q_EMIT canSendChanged();
    }
}

void ChatScreenState::setMessages(QList<ChatMessage> messages) {
    _messages = std::move(messages);
    _messageModel->resetFrom(_messages);
}

void ChatScreenState::appendMessage(ChatMessage message) {
    _messages.append(std::move(message));
    _messageModel->appendFrom(_messages);
}
