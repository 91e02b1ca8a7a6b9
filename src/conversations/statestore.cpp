// Saving and restoring the state that survives a restart.
#include "statestore.h"

#include "chatjson.h"
#include "conversationlist.h"
#include "keptfiles.h"
#include "largebuffer.h"
#include "preferencestore.h"
#include "sessionfragments.h"
#include "sessionspreload.h"
#include "settings.h"
#include "workers.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcPersistence, "lumora.persistence", QtFatalMsg)

namespace {
const QString kChatSessions = u"chat_sessions"_s;
const QString kActiveSessionId = u"active_session_id"_s;
const QString kContextWindow = u"context_window"_s;
const QString kEndpoint = u"ollama_endpoint"_s;
const QString kDarkTheme = u"is_dark_theme"_s;
// Settings added later: each written once it is set.
const QString kModelContext = u"model_context"_s;
const QString kShowAnswerFigures = u"show_answer_figures"_s;
const QString kThinkMode = u"think_mode"_s;
const QString kAttachmentsSent = u"attachments_sent"_s;
const QString kThemeFollowsSystem = u"theme_follows_system"_s;
const QString kTextScale = u"text_scale"_s;
const QString kNotifyWhenAnswered = u"notify_when_answered"_s;
const QString kColourCode = u"colour_code"_s;

// `reset` names what the restore could not read and set to its default.
QString keptNotice(const QString &path, const QStringList &reset) {
    const QString where = QDir::toNativeSeparators(path);
    if (reset.isEmpty())
        return QCoreApplication::translate(
                   "StateStore", "Some saved data could not be read; a copy was kept in %1")
            .arg(where);
    return QCoreApplication::translate(
               "StateStore",
               "Some saved data could not be read and was reset: %1. A copy was kept in %2")
        .arg(reset.join(QCoreApplication::translate("StateStore", ", ")), where);
}

QString saveFailedNotice(QString reason) {
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return QCoreApplication::translate("StateStore",
                                       "Could not save: %1. Your conversations stay open and are "
                                       "saved again at the next change.")
        .arg(reason);
}

// The saved conversations read off the window's thread: absent when the key is absent or not
// a string (the restore's own read of it then decides), failed when the text is not of the
// saved form.
struct ReadSessions {
    bool present = false;
    std::optional<QList<ChatSession>> sessions;
};
} // namespace

StateStore::StateStore(ConversationList *conversations, Settings *settings, QObject *parent)
    : QObject(parent)
    , _conversations(conversations)
    , _settings(settings)
    , _prefsPath(PreferenceStore::defaultPath())
    , _fragments(std::make_shared<SessionFragments>()) {
    // Closing the window waits until the newest state is on disk.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { finishSaves(); });
    connect(_conversations, &ConversationList::saveWanted, this, [this] { save(); });
    connect(_conversations, &ConversationList::deletedForGood, this,
            [this](const ChatSession &record) { removeKeptFilesOf(record.messages); });
    // Chosen beside the model selector, not in the sheet: kept at once. The restore's own
    // setting of it is saved with the next change.
    connect(_settings, &Settings::thinkModeChanged, this, [this] {
        if (!_restoring)
            save();
    });
    // So is the text size, changed by the keyboard.
    connect(_settings, &Settings::textScaleChanged, this, [this] {
        if (!_restoring)
            save();
    });
}

StateStore::~StateStore() = default;

QCoro::Task<std::shared_ptr<PreferenceStore>> StateStore::preferences() {
    if (_prefs) {
        // A copy: g++ 12 moves from a member named in co_return.
        std::shared_ptr<PreferenceStore> kept = _prefs;
        co_return kept;
    }
    QPointer<StateStore> self(this);
    auto store = co_await PreferenceStore::obtain(_prefsPath);
    if (self)
        _prefs = store;
    co_return store;
}

QCoro::Task<bool> StateStore::save() {
    QPointer<StateStore> self(this);
    Work working(this);
    std::shared_ptr<PreferenceStore> prefs;
    try {
        prefs = co_await preferences();
    } catch (const std::exception &e) {
        if (self)
            takeSaveOutcome({false, QString::fromStdString(e.what()), {}});
        co_return false;
    }
    if (!self)
        co_return false;
    if (_unreadAtStart) {
        // The store could not be opened at start: what it holds now was never taken in.
        prefs->keepCopyBeforeReplacing();
        _unreadAtStart = false;
    }
    // Every key in one replace of the file, each value as the state holds it now.
    QList<std::pair<QString, QVariant>> values;
    values.append(
        {kChatSessions, QVariant::fromValue(sessionsText(_conversations->sessions(), _fragments))});
    if (_conversations->hasActiveSession())
        values.append({kActiveSessionId, _conversations->activeSessionId()});
    values.append({kContextWindow, QVariant::fromValue(qint64(_settings->contextWindow()))});
    values.append({kEndpoint, _settings->endpoint()});
    values.append({kDarkTheme, _settings->isDarkTheme()});
    // A setting added later is written once it differs from its default, and from then on: a
    // store that never had it keeps the keys it always had.
    const auto setting = [&](const QString &key, QVariant value, bool isDefault) {
        if (!isDefault || prefs->holds(key))
            values.append({key, std::move(value)});
    };
    setting(kModelContext, qint64(_settings->modelContext()), _settings->modelContext() == 0);
    setting(kShowAnswerFigures, _settings->showAnswerFigures(), !_settings->showAnswerFigures());
    setting(kThinkMode, _settings->thinkMode(), _settings->thinkMode().isEmpty());
    setting(kAttachmentsSent, _settings->attachmentsSent(), !_settings->attachmentsSent());
    setting(kThemeFollowsSystem, _settings->themeFollowsSystem(), !_settings->themeFollowsSystem());
    setting(kTextScale, qint64(_settings->textScale()), _settings->textScale() == 100);
    setting(kNotifyWhenAnswered, _settings->notifyWhenAnswered(), _settings->notifyWhenAnswered());
    setting(kColourCode, _settings->colourCode(), !_settings->colourCode());
    const StoreWrite outcome = co_await prefs->setValues(std::move(values));
    if (self)
        takeSaveOutcome(outcome);
    co_return outcome.ok;
}

void StateStore::takeSaveOutcome(const StoreWrite &outcome) {
    if (!outcome.keptCopy.isEmpty())
        showNotice(keptNotice(outcome.keptCopy, _resetAtRestore), false, outcome.keptCopy);
    if (!outcome.ok) {
        qCDebug(lcPersistence) << "save failed:" << outcome.error;
        showNotice(saveFailedNotice(outcome.error), true);
    } else if (_noticeIsSaveFailure) {
        // Saved again: the failure no longer holds.
        showNotice({}, false);
    }
}

void StateStore::showNotice(const QString &text, bool saveFailure, const QString &copy) {
    _noticeIsSaveFailure = saveFailure;
    if (_notice == text && _noticeCopy == copy)
        return;
    _notice = text;
    _noticeCopy = copy;
    Q_EMIT noticeChanged();
}

void StateStore::dismissNotice() {
    showNotice({}, false);
}

QString StateStore::noticeFolder() const {
    return _noticeCopy.isEmpty() ? QString()
                                 : QDir::toNativeSeparators(QFileInfo(_noticeCopy).absolutePath());
}

void StateStore::openNoticeFolder() {
    if (!_noticeCopy.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(_noticeCopy).absolutePath()));
}

StateStore::Work::Work(StateStore *store)
    : _store(store) {
    ++_store->_work;
}

StateStore::Work::~Work() {
    if (!_store || --_store->_work > 0)
        return;
    // Told on the next turn of the event loop, not from inside the work that ends.
    QTimer::singleShot(0, _store, [store = _store] {
        if (store && store->_work == 0)
            store->workEnded();
    });
}

bool StateStore::finishSaves() {
    if (_closing == Closing::Leaving)
        return false;
    return !_prefs || _prefs->waitForWrites(-1);
}

bool StateStore::mayClose() {
    if (_closing == Closing::Leaving || _work == 0)
        return true;
    if (_closing == Closing::No) {
        _closing = Closing::Waiting; // workEnded() goes on
    } else {
        // Closed again while saving: the user decides.
        _closing = Closing::Asking;
    }
    Q_EMIT closeStateChanged();
    return false;
}

void StateStore::leaveNow() {
    _closing = Closing::Leaving;
    Q_EMIT closeStateChanged();
    Q_EMIT readyToClose();
}

void StateStore::keepWaiting() {
    if (_closing != Closing::Asking)
        return;
    _closing = Closing::Waiting;
    Q_EMIT closeStateChanged();
}

void StateStore::workEnded() {
    if (_closing != Closing::Waiting && _closing != Closing::Asking)
        return;
    if (_noticeIsSaveFailure) {
        // The change is not on disk: the window stays, with the reason, until closed again.
        _closing = Closing::No;
        Q_EMIT closeStateChanged();
        return;
    }
    Q_EMIT readyToClose();
}

QCoro::Task<> StateStore::restore() {
    QPointer<StateStore> self(this);
    setRestoring(true);
    co_await readSavedState();
    if (!self)
        co_return;
    _conversations->ensureSession();
    setRestoring(false);
    Q_EMIT restored();
}

void StateStore::setRestoring(bool restoring) {
    if (_restoring == restoring)
        return;
    _restoring = restoring;
    Q_EMIT restoringChanged();
}

QCoro::Task<> StateStore::readSavedState() {
    QPointer<StateStore> self(this);
    std::shared_ptr<PreferenceStore> prefs;
    try {
        prefs = co_await preferences();
    } catch (const std::exception &e) {
        qCDebug(lcPersistence) << "restore ended:" << e.what();
        if (!self)
            co_return;
        _unreadAtStart = true;
        co_return;
    }
    if (!self)
        co_return;

    // The conversations are the bulk of the store: they are read on a worker thread first, so
    // that the steps below run one after another without a wait, as the restore has them.
    ReadSessions read;
    std::optional<QByteArray> savedText;
    try {
        savedText = prefs->getUtf8(kChatSessions);
    } catch (const PreferenceError &) {
        // Not a string: the reading of that key below says so.
    }
    if (savedText) {
        // Parsed already, or under way, when the application began reading this text at launch.
        QFuture<std::optional<QList<ChatSession>>> preloaded =
            takePreloadedSessions(_prefsPath, *savedText);
        if (preloaded.isValid())
            preferLargePagesForThisThreadsHeap(); // for the screen made from them
        else
            preloaded = QtConcurrent::run(
                &workers(), [text = std::move(*savedText)] { return sessionsFromJson(text); });
        // In locals: g++ 12 may destroy a temporary awaited here twice. Taken out of the future,
        // so that the conversations are held once.
        QCoro::Task<> finished = qCoro(QFuture<void>(preloaded)).waitForFinished();
        co_await finished;
        read.sessions = preloaded.takeResult();
        read.present = true;
        if (!self)
            co_return;
    }

    // Each key is read on its own: a value of another type than its key's, or conversations
    // that cannot be read, fall back to that key's default, and everything else is restored.
    QStringList reset;
    const auto readKey = [&](const QString &what, const auto &apply) {
        try {
            apply();
        } catch (const PreferenceError &e) {
            qCDebug(lcPersistence) << "not restored:" << what << e.what();
            reset.append(what);
        }
    };
    QString endpoint = Settings::defaultEndpoint();
    readKey(tr("the Ollama base URL"),
            [&] { endpoint = prefs->getString(kEndpoint).value_or(Settings::defaultEndpoint()); });
    _settings->setEndpoint(endpoint);
    readKey(tr("the context window"), [&] {
        if (const auto window = prefs->getInt(kContextWindow))
            _settings->setContextWindow(static_cast<int>(std::clamp<qint64>(
                *window, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    });
    bool followsSystem = false;
    readKey(tr("the system theme choice"),
            [&] { followsSystem = prefs->getBool(kThemeFollowsSystem).value_or(false); });
    _settings->setThemeFollowsSystem(followsSystem);
    bool dark = false;
    readKey(tr("the theme"), [&] { dark = prefs->getBool(kDarkTheme).value_or(false); });
    _settings->setDarkTheme(dark);
    readKey(tr("the model context"), [&] {
        _settings->setModelContext(int(std::clamp<qint64>(prefs->getInt(kModelContext).value_or(0),
                                                          0, std::numeric_limits<int>::max())));
    });
    readKey(tr("the answer figures"), [&] {
        _settings->setShowAnswerFigures(prefs->getBool(kShowAnswerFigures).value_or(false));
    });
    QString thinkMode;
    readKey(tr("the thinking choice"), [&] {
        thinkMode = prefs->getString(kThinkMode).value_or(QString());
        if (!Settings::isThinkMode(thinkMode)) {
            thinkMode.clear();
            throw PreferenceError("not one of the thinking choices");
        }
    });
    _settings->setThinkMode(thinkMode);
    readKey(tr("the attached files' choice"), [&] {
        _settings->setAttachmentsSent(prefs->getBool(kAttachmentsSent).value_or(false));
    });
    readKey(tr("the answer notices"), [&] {
        _settings->setNotifyWhenAnswered(prefs->getBool(kNotifyWhenAnswered).value_or(true));
    });
    readKey(tr("the code colours"),
            [&] { _settings->setColourCode(prefs->getBool(kColourCode).value_or(false)); });
    readKey(tr("the text size"), [&] {
        _settings->setTextScale(int(std::clamp<qint64>(prefs->getInt(kTextScale).value_or(100), 0,
                                                       std::numeric_limits<int>::max())));
    });

    QList<ChatSession> sessions;
    bool sessionsRestored = false;
    readKey(tr("the conversations"), [&] {
        prefs->getUtf8(kChatSessions); // a value of another type
        if (!read.present)
            return;
        if (!read.sessions)
            throw PreferenceError("the saved conversations cannot be read");
        sessions = std::move(*read.sessions);
        sessionsRestored = true;
    });
    if (sessions.isEmpty())
        sessions.append(_conversations->newSession(u"Chat 1"_s));

    QString activeId = sessions.first().id;
    readKey(tr("the open conversation"),
            [&] { activeId = prefs->getString(kActiveSessionId).value_or(sessions.first().id); });
    const auto active = std::find_if(sessions.cbegin(), sessions.cend(),
                                     [&](const ChatSession &s) { return s.id == activeId; });
    if (active == sessions.cend())
        activeId = sessions.first().id;

    if (sessionsRestored) {
        // The conversations read stand for the saved text: the store need not keep both.
        prefs->holdInMemory(kChatSessions, QVariant::fromValue(sessionsText(sessions, _fragments)));
    }
    _conversations->restore(std::move(sessions), activeId);
    if (const QString aside = prefs->movedAside(); !aside.isEmpty())
        showNotice(keptNotice(aside, {}), false, aside);

    // What was not taken in is kept as the file is now, before anything replaces it. Where the
    // copy cannot be made now, the first save tries again and replaces nothing without it.
    _resetAtRestore = reset;
    if (!reset.isEmpty())
        prefs->keepCopyBeforeReplacing();
    const StoreWrite kept = co_await prefs->keepCopyNow();
    if (self && !kept.keptCopy.isEmpty())
        showNotice(keptNotice(kept.keptCopy, reset), false, kept.keptCopy);
}

int StateStore::saveSettings(QString endpointText, int contextWindow, bool dark) {
    const int request = ++_settingsSaves;
    saveSettingsThenAnnounce(request, std::move(endpointText), contextWindow, dark);
    return request;
}

QCoro::Task<> StateStore::saveSettingsThenAnnounce(int request, QString endpointText,
                                                   int contextWindow, bool dark) {
    QPointer<StateStore> self(this);
    _settings->apply(endpointText, contextWindow, dark);
    co_await save();
    if (self)
        Q_EMIT settingsSaved(request);
}

void StateStore::removeKeptFilesOf(const QList<ChatMessage> &gone) {
    const QSet<QString> candidates = keptFileHashes({}, gone);
    if (candidates.isEmpty())
        return;
    // Counted now, on the window's thread, where the messages are; a question being kept
    // meanwhile holds its files (KeptFilesHold).
    const quint64 mark = KeptFilesHold::mark();
    const QSet<QString> inUse =
        keptFileHashes(_conversations->sessions(), _conversations->messages());
    workers().start([folder = keptFilesFolder(_prefsPath), candidates, inUse, mark] {
        removeUnusedKeptFiles(folder, candidates, inUse, mark);
    });
}
