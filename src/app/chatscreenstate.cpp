#include "chatscreenstate.h"

#include "answernotice.h"
#include "apikeystore.h"
#include "composer.h"
#include "conversationfiles.h"
#include "conversationlist.h"
#include "copyactions.h"
#include "generation.h"
#include "keptfiles.h"
#include "largebuffer.h"
#include "messagelistmodel.h"
#include "modelcatalogue.h"
#include "modelmanager.h"
#include "modelrows.h"
#include "premiumtheme.h"
#include "scrollcontroller.h"
#include "settings.h"
#include "statestore.h"
#include "systemtheme.h"
#include "windowmemory.h"

ChatScreenState::ChatScreenState(QObject *parent)
    : QObject(parent)
    , _settings(new Settings(this))
    , _conversations(new ConversationList(this))
    , _store(new StateStore(_conversations, _settings, this))
    , _files(new ConversationFiles(_conversations, _store, this))
    , _models(new ModelCatalogue(_settings, this))
    , _modelManager(new ModelManager(_settings, this))
    , _generation(new Generation(_conversations, _settings, _models, _store, this))
    , _composer(new Composer(_conversations, _generation, _store, _settings, this, _models))
    , _messageModel(new MessageListModel(this))
    , _scrollController(new ScrollController(this))
    , _copyActions(new CopyActions(_generation, this))
    , _answerNotice(new AnswerNotice(_generation, _conversations, _settings,
                                     NoticeSender::ofDesktop(this), this))
    , _windowMemory(new WindowMemory(_settings, _store, this)) {
    _settings->setSystemTheme(SystemTheme::ofDesktop(this));
    _messageModel->setKeptFilesFolder([store = QPointer(_store)] {
        return store ? keptFilesFolder(store->preferencePath()) : QString();
    });
    // The message list shows the messages on screen, and while a reply is being generated, the
    // streaming item after them.
    connect(_conversations, &ConversationList::messagesReplaced, _messageModel,
            [this] { _messageModel->resetFrom(_conversations->messages()); });
    connect(_conversations, &ConversationList::messageAppended, _messageModel,
            [this] { _messageModel->appendFrom(_conversations->messages()); });
    connect(_generation, &Generation::isGeneratingChanged, _messageModel,
            [this] { _messageModel->setGenerating(_generation->isGenerating()); });
    connect(_generation, &Generation::followWanted, _scrollController,
            &ScrollController::scrollToEndAfterNextFrame);
    // Saved settings may name another server: its list is asked for.
    connect(_settings, &Settings::applied, _models, &ModelCatalogue::clearStatus);
    connect(_store, &StateStore::settingsSaved, _models, &ModelCatalogue::load);
    // A model pulled or deleted: the selector offers what the server has now.
    connect(_modelManager, &ModelManager::modelsChanged, _models, &ModelCatalogue::load);
    // What the selector learned a model can do, from its description, shows in the Models sheet
    // too (where the list's entries did not already tell it).
    const auto feedCapabilities = [this] {
        InstalledModelRows *rows = _modelManager->installed();
        for (const InstalledModel &m : QList<InstalledModel>(rows->models())) {
            QStringList known = m.capabilities;
            for (const auto &[list, capability] :
                 {std::pair{_models->visionModels(), QStringLiteral("vision")},
                  std::pair{_models->thinkingModels(), QStringLiteral("thinking")}})
                if (list.contains(m.name) && !known.contains(capability))
                    known.append(capability);
            if (known != m.capabilities)
                rows->setCapabilities(m.name, known);
        }
    };
    connect(_models, &ModelCatalogue::visionModelsChanged, this, feedCapabilities);
    connect(_models, &ModelCatalogue::thinkingModelsChanged, this, feedCapabilities);
    connect(_modelManager->installed(), &QAbstractItemModel::modelReset, this, feedCapabilities);
}

ChatScreenState::~ChatScreenState() = default;

void ChatScreenState::start() {
    PremiumTheme::setPalette(PremiumThemePalette::light);
    _store->restore();
    // The first list goes out at once, to the default address and without a key: the server
    // the key belongs to is known only once the restore has set the base URL.
    _models->loadFrom(Settings::defaultEndpoint(), QString());
    connect(_store, &StateStore::restored, _models, [this] {
        growHeapsInLargeSteps(false); // the history is in memory
        // The user's own server, and the key that belongs to it, if the first list did not ask
        // them.
        if (_settings->endpoint() != Settings::defaultEndpoint() ||
            !ApiKeyStore::instance()->key().isEmpty())
            _models->load();
    });
    // A kept API key that arrives after the restore asks for the list again; one that arrives
    // during it waits for the restored base URL.
    connect(ApiKeyStore::instance(), &ApiKeyStore::keyLoaded, _models, [this] {
        if (!_store->restoring())
            _models->load();
    });
    ApiKeyStore::instance()->load();
}
