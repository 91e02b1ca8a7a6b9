// Saving and restoring the state that survives a restart.
#include "backgroundjob.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "largebuffer.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "sessionfragments.h"
#include "sessionspreload.h"

#include <QCoroFuture>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcPersistence, "lumora.persistence", QtFatalMsg)

namespace {
const QString kChatSessions = u"chat_sessions"_s;
const QString kActiveSessionId = u"active_session_id"_s;
const QString kContextWindow = u"context_window"_s;
const QString kEndpoint = u"ollama_endpoint"_s;
const QString kDarkTheme = u"is_dark_theme"_s;

// `reset` names what the restore could not read and set to its default.
QString keptNotice(const QString &path, const QStringList &reset) {
    const QString where = QDir::toNativeSeparators(path);
    if (reset.isEmpty())
        return u"Some saved data could not be read; a copy was kept in %1"_s.arg(where);
    return u"Some saved data could not be read and was reset: %1. A copy was kept in %2"_s.arg(
        reset.join(u", "_s), where);
}

QString saveFailedNotice(QString reason) {
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return u"Could not save: %1. Your conversations stay open and are saved again at the next "
           "change."_s.arg(reason);
}

// The saved conversations read off the window's thread: absent when the key is absent or not
// a string (the restore's own read of it then decides), failed when the text is not of the
// saved form.
struct ReadSessions {
    bool present = false;
    std::optional<QList<ChatSession>> sessions;
};
} // namespace

QCoro::Task<std::shared_ptr<PreferenceStore>> ChatScreenState::_getPrefs() {
    if (_prefs) {
        // A copy: g++ 12 moves from a member named in co_return.
        std::shared_ptr<PreferenceStore> kept = _prefs;
        co_return kept;
    }
    QPointer<ChatScreenState> self(this);
    auto store = co_await PreferenceStore::obtain(_prefsPath);
    if (self)
        _prefs = store;
    co_return store;
}

QCoro::Task<> ChatScreenState::_persistState() {
    co_await saveState();
}

QCoro::Task<bool> ChatScreenState::saveState() {
    QPointer<ChatScreenState> self(this);
    StoreWork working(this);
    std::shared_ptr<PreferenceStore> prefs;
    try {
        prefs = co_await _getPrefs();
    } catch (const std::exception &e) {
        if (self)
            takeSaveOutcome({false, QString::fromStdString(e.what()), {}});
        co_return false;
    }
    if (!self)
        co_return false;
    if (_storeUnreadAtStart) {
        // The store could not be opened at start: what it holds now was never taken in.
        prefs->keepCopyBeforeReplacing();
        _storeUnreadAtStart = false;
    }
    // Every key in one replace of the file, each value as the state holds it now.
    QList<std::pair<QString, QVariant>> values;
    values.append({kChatSessions, QVariant::fromValue(sessionsText(_sessions, _fragments))});
    if (_activeSessionId)
        values.append({kActiveSessionId, *_activeSessionId});
    values.append({kContextWindow, QVariant::fromValue(qint64(_contextWindow))});
    values.append({kEndpoint, _endpoint});
    values.append({kDarkTheme, _isDarkTheme});
    const StoreWrite outcome = co_await prefs->setValues(std::move(values));
    if (self)
        takeSaveOutcome(outcome);
    co_return outcome.ok;
}

void ChatScreenState::takeSaveOutcome(const StoreWrite &outcome) {
    if (!outcome.keptCopy.isEmpty())
        showStoreNotice(keptNotice(outcome.keptCopy, _resetAtRestore), false, outcome.keptCopy);
    if (!outcome.ok) {
        qCDebug(lcPersistence) << "save failed:" << outcome.error;
        showStoreNotice(saveFailedNotice(outcome.error), true);
    } else if (_storeNoticeIsSaveFailure) {
        // Saved again: the failure no longer holds.
        showStoreNotice({}, false);
    }
}

void ChatScreenState::showStoreNotice(const QString &text, bool saveFailure, const QString &copy) {
    _storeNoticeIsSaveFailure = saveFailure;
    if (_storeNotice == text && _storeNoticeCopy == copy)
        return;
    _storeNotice = text;
    _storeNoticeCopy = copy;
    Q_EMIT storeNoticeChanged();
}

void ChatScreenState::dismissStoreNotice() {
    showStoreNotice({}, false);
}

QString ChatScreenState::storeNoticeFolder() const {
    return _storeNoticeCopy.isEmpty()
               ? QString()
               : QDir::toNativeSeparators(QFileInfo(_storeNoticeCopy).absolutePath());
}

void ChatScreenState::openStoreNoticeFolder() {
    if (!_storeNoticeCopy.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(_storeNoticeCopy).absolutePath()));
}

ChatScreenState::StoreWork::StoreWork(ChatScreenState *state)
    : _state(state) {
    ++_state->_storeWork;
}

ChatScreenState::StoreWork::~StoreWork() {
    if (!_state || --_state->_storeWork > 0)
        return;
    // Told on the next turn of the event loop, not from inside the work that ends.
    QTimer::singleShot(0, _state, [state = _state] {
        if (state && state->_storeWork == 0)
            state->storeWorkEnded();
    });
}

bool ChatScreenState::finishSaves() {
    if (_closing == Closing::Leaving)
        return false;
    return !_prefs || _prefs->waitForWrites(-1);
}

bool ChatScreenState::mayClose() {
    if (_closing == Closing::Leaving || _storeWork == 0)
        return true;
    if (_closing == Closing::No) {
        _closing = Closing::Waiting; // storeWorkEnded() goes on
    } else {
        // Closed again while saving: the user decides.
        _closing = Closing::Asking;
    }
    Q_EMIT closeStateChanged();
    return false;
}

void ChatScreenState::leaveNow() {
    _closing = Closing::Leaving;
    Q_EMIT closeStateChanged();
    Q_EMIT readyToClose();
}

void ChatScreenState::keepWaiting() {
    if (_closing != Closing::Asking)
        return;
    _closing = Closing::Waiting;
    Q_EMIT closeStateChanged();
}

void ChatScreenState::storeWorkEnded() {
    if (_closing != Closing::Waiting && _closing != Closing::Asking)
        return;
    if (_storeNoticeIsSaveFailure) {
        // The change is not on disk: the window stays, with the reason, until closed again.
        _closing = Closing::No;
        Q_EMIT closeStateChanged();
        return;
    }
    Q_EMIT readyToClose();
}

QCoro::Task<> ChatScreenState::_restoreState() {
    QPointer<ChatScreenState> self(this);
    std::shared_ptr<PreferenceStore> prefs;
    try {
        prefs = co_await _getPrefs();
    } catch (const std::exception &e) {
        qCDebug(lcPersistence) << "restore ended:" << e.what();
        if (!self)
            co_return;
        _storeUnreadAtStart = true;
        rebuild(SettingsChange);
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
        if (preloaded.isValid()) {
            preferLargePagesForThisThreadsHeap(); // for the screen made from them
            // In locals: g++ 12 may destroy a temporary awaited here twice.
            QCoro::Task<> finished = qCoro(QFuture<void>(preloaded)).waitForFinished();
            co_await finished;
            read.sessions = preloaded.takeResult();
        } else {
            static QThreadPool parsers;
            auto parsing = onWorker(
                &parsers, [text = std::move(*savedText)] { return sessionsFromJson(text); });
            read.sessions = co_await parsing;
        }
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
    _endpoint = defaultEndpoint();
    readKey(u"the Ollama base URL"_s,
            [&] { _endpoint = prefs->getString(kEndpoint).value_or(defaultEndpoint()); });
    readKey(u"the context window"_s, [&] {
        if (const auto window = prefs->getInt(kContextWindow))
            _contextWindow = static_cast<int>(std::clamp<qint64>(
                *window, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    });
    _isDarkTheme = false;
    readKey(u"the theme"_s, [&] { _isDarkTheme = prefs->getBool(kDarkTheme).value_or(false); });
    PremiumTheme::setPalette(_isDarkTheme ? PremiumThemePalette::dark : PremiumThemePalette::light);

    QList<ChatSession> sessions;
    bool sessionsRestored = false;
    readKey(u"the conversations"_s, [&] {
        prefs->getUtf8(kChatSessions); // a value of another type
        if (!read.present)
            return;
        if (!read.sessions)
            throw PreferenceError("the saved conversations cannot be read");
        sessions = std::move(*read.sessions);
        sessionsRestored = true;
    });
    if (sessions.isEmpty())
        sessions.append(_newSession(u"Chat 1"_s));

    QString activeId = sessions.first().id;
    readKey(u"the open conversation"_s,
            [&] { activeId = prefs->getString(kActiveSessionId).value_or(sessions.first().id); });
    const auto active = std::find_if(sessions.cbegin(), sessions.cend(),
                                     [&](const ChatSession &s) { return s.id == activeId; });
    if (active == sessions.cend())
        activeId = sessions.first().id;
    const QList<ChatMessage> messages =
        std::find_if(sessions.cbegin(), sessions.cend(), [&](const ChatSession &s) {
            return s.id == activeId;
        })->messages;

    if (sessionsRestored) {
        // The conversations read stand for the saved text: the store need not keep both.
        prefs->holdInMemory(kChatSessions, QVariant::fromValue(sessionsText(sessions, _fragments)));
    }
    _sessions = std::move(sessions);
    _activeSessionId = activeId;
    setMessages(messages);
    rebuild(SessionsChange | MessagesChange | SettingsChange);
    if (const QString aside = prefs->movedAside(); !aside.isEmpty())
        showStoreNotice(keptNotice(aside, {}), false, aside);

    // What was not taken in is kept as the file is now, before anything replaces it. Where the
    // copy cannot be made now, the first save tries again and replaces nothing without it.
    _resetAtRestore = reset;
    if (!reset.isEmpty())
        prefs->keepCopyBeforeReplacing();
    const StoreWrite kept = co_await prefs->keepCopyNow();
    if (self && !kept.keptCopy.isEmpty())
        showStoreNotice(keptNotice(kept.keptCopy, reset), false, kept.keptCopy);
}
