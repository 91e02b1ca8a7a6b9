// Saving and restoring the state that survives a restart.
#include "chatjson.h"
#include "chatscreenstate.h"
#include "preferencestore.h"
#include "premiumtheme.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcPersistence, "lumora.persistence", QtFatalMsg)

namespace {
const QString kChatSessions = u"chat_sessions"_s;
const QString kActiveSessionId = u"active_session_id"_s;
const QString kContextWindow = u"context_window"_s;
const QString kEndpoint = u"ollama_endpoint"_s;
const QString kDarkTheme = u"is_dark_theme"_s;
} // namespace

QCoro::Task<std::shared_ptr<PreferenceStore>> ChatScreenState::_getPrefs() {
    if (_prefs)
        co_return _prefs;
    QPointer<ChatScreenState> self(this);
    auto store = co_await PreferenceStore::obtain(_prefsPath);
    if (self)
        _prefs = store;
    co_return store;
}

QCoro::Task<> ChatScreenState::_persistState() {
    QPointer<ChatScreenState> self(this);
    try {
        auto prefs = co_await _getPrefs();
        if (!self)
            co_return;
        if (_unreadableSessions) {
            // Conversations that could not be read at start-up are kept beside the store
            // before this save replaces them.
            // Without that copy the save does not go on.
            const QString text = *_unreadableSessions;
            const QString kept =
                co_await prefs->writeSideFile(u"chat_sessions-unreadable"_s, text.toUtf8());
            if (!self)
                co_return;
            if (kept.isEmpty())
                throw PreferenceError("the unreadable conversations could not be kept");
            if (_unreadableSessions == text)
                _unreadableSessions.reset();
        }
        co_await prefs->setString(kChatSessions, QString::fromUtf8(sessionsToJson(_sessions)));
        if (!self)
            co_return;
        if (_activeSessionId) {
            co_await prefs->setString(kActiveSessionId, *_activeSessionId);
            if (!self)
                co_return;
        }
        co_await prefs->setInt(kContextWindow, _contextWindow);
        if (!self)
            co_return;
        co_await prefs->setString(kEndpoint, _endpoint);
        if (!self)
            co_return;
        co_await prefs->setBool(kDarkTheme, _isDarkTheme);
    } catch (const std::exception &e) {
        qCDebug(lcPersistence) << "save ended:" << e.what();
    }
}

QCoro::Task<> ChatScreenState::_restoreState() {
    QPointer<ChatScreenState> self(this);
    try {
        auto prefs = co_await _getPrefs();
        if (!self)
            co_return;

        _endpoint = prefs->getString(kEndpoint).value_or(defaultEndpoint());
        if (const auto window = prefs->getInt(kContextWindow))
            _contextWindow = static_cast<int>(std::clamp<qint64>(
                *window, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        _isDarkTheme = prefs->getBool(kDarkTheme).value_or(false);
        PremiumTheme::setPalette(_isDarkTheme ? PremiumThemePalette::dark
                                              : PremiumThemePalette::light);

        QList<ChatSession> sessions;
        std::optional<QString> saved;
        try {
            saved = prefs->getString(kChatSessions);
        } catch (const PreferenceError &) {
            _unreadableSessions = prefs->rawText(kChatSessions);
            throw;
        }
        if (saved) {
            auto parsed = sessionsFromJson(saved->toUtf8());
            if (!parsed) {
                _unreadableSessions = *saved;
                throw PreferenceError("the saved conversations cannot be read");
            }
            sessions = std::move(*parsed);
        }
        if (sessions.isEmpty())
            sessions.append(_newSession(u"Chat 1"_s));

        QString activeId = prefs->getString(kActiveSessionId).value_or(sessions.first().id);
        const auto active = std::find_if(sessions.cbegin(), sessions.cend(),
                                         [&](const ChatSession &s) { return s.id == activeId; });
        if (active == sessions.cend())
            activeId = sessions.first().id;
        const QList<ChatMessage> messages =
            std::find_if(sessions.cbegin(), sessions.cend(), [&](const ChatSession &s) {
                return s.id == activeId;
            })->messages;

        _sessions = std::move(sessions);
        _activeSessionId = activeId;
        setMessages(messages);
        rebuild(SessionsChange | MessagesChange | SettingsChange);
    } catch (const std::exception &e) {
        qCDebug(lcPersistence) << "restore ended:" << e.what();
        if (self)
            rebuild(SettingsChange);
    }
}
