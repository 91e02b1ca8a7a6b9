// Creating, switching, clearing, deleting and titling conversations.
#include "chatscreenstate.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kTitleLength = 36;

// The first `length` UTF-16 code units of `text`, one fewer where the cut would split a
// surrogate pair.
QString cutTitle(const QString &text) {
    if (text.size() <= kTitleLength)
        return text;
    qsizetype cut = kTitleLength;
    if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return text.left(cut) + u'…';
}

// The title a first question gives: on one line (oneLineName), then cut. A question with no line
// break and no character the rule removes is cut exactly as it is.
QString titleFromQuestion(const QString &question) {
    QString line = oneLineName(question);
    // Something was replaced or removed, not only cut: a space it left at an end goes too.
    if (QStringView(line) != QStringView(question).first(std::min(question.size(), line.size())))
        line = line.trimmed();
    return cutTitle(line);
}

} // namespace

ChatSession ChatScreenState::_newSession(std::optional<QString> title) const {
    const Timestamp now = Timestamp::now();
    return ChatSession{
        QString::number(now.millisSinceEpoch()),
        title.value_or(u"Chat %1"_s.arg(_sessions.size() + 1)),
        {},
        now,
    };
}

void ChatScreenState::_ensureSession() {
    if (!_sessions.isEmpty()) {
        const bool activeExists =
            _activeSessionId &&
            std::any_of(_sessions.cbegin(), _sessions.cend(),
                        [&](const ChatSession &s) { return s.id == *_activeSessionId; });
        if (activeExists)
            return;
        _activeSessionId = _sessions.first().id;
        setMessages(_sessions.first().messages);
        rebuild(SessionsChange | MessagesChange);
        return;
    }
    ChatSession session = _newSession(u"Chat 1"_s);
    _activeSessionId = session.id;
    _sessions = {std::move(session)};
    setMessages({});
    rebuild(SessionsChange | MessagesChange);
}

void ChatScreenState::_syncMessagesToSession(bool refreshTitle) {
    if (!_activeSessionId)
        return;
    const auto it = std::find_if(_sessions.begin(), _sessions.end(),
                                 [&](const ChatSession &s) { return s.id == *_activeSessionId; });
    if (it == _sessions.end())
        return;
    QString title = it->title;
    if (refreshTitle && !it->renamed && !_messages.isEmpty()) {
        const auto firstUser = std::find_if(_messages.cbegin(), _messages.cend(),
                                            [](const ChatMessage &m) { return m.isUser; });
        if (firstUser != _messages.cend() && (title.isEmpty() || title.startsWith(u"Chat"_s)))
            title = titleFromQuestion(firstUser->content);
    }
    *it = it->copyWith(_messages, title, Timestamp::now());
}

void ChatScreenState::_setActiveSession(QString id) {
    auto it = std::find_if(_sessions.cbegin(), _sessions.cend(),
                           [&](const ChatSession &s) { return s.id == id; });
    ChatSession session;
    if (it != _sessions.cend())
        session = *it;
    else if (!_sessions.isEmpty())
        session = _sessions.first();
    else
        _sessions.append(session = _newSession(u"Chat 1"_s));
    const std::optional<QString> previous = _activeSessionId;
    _activeSessionId = session.id;
    setMessages(session.messages);
    // The request fields show the request of the conversation now on screen, if any.
    moveRequestView(previous);
    rebuild(SessionsChange | MessagesChange | RequestChange | StreamingChange);
}

void ChatScreenState::_createNewChat() {
    ChatSession session = _newSession();
    const std::optional<QString> previous = _activeSessionId;
    _activeSessionId = session.id;
    _sessions.append(std::move(session));
    setMessages({});
    // A new conversation has no request: it can ask at once.
    moveRequestView(previous);
    rebuild(SessionsChange | MessagesChange | RequestChange | StreamingChange);
    _syncMessagesToSession(true);
    _persistState();
}

void ChatScreenState::_deleteChat(QString id) {
    // `id` is a copy: callers may pass the id of a record this removes.
    rememberDeleted(id);
    if (_sessions.size() <= 1) {
        _clearHistory();
        return;
    }
    abortRequestsOf(id);
    _sessions.removeIf([&](const ChatSession &s) { return s.id == id; });
    unsigned changes = SessionsChange;
    if (_activeSessionId == id && !_sessions.isEmpty()) {
        const std::optional<QString> previous = _activeSessionId;
        _activeSessionId = _sessions.first().id;
        setMessages(_sessions.first().messages);
        moveRequestView(previous);
        changes |= MessagesChange | RequestChange | StreamingChange;
    }
    rebuild(changes);
    _persistState();
}

QCoro::Task<> ChatScreenState::_clearHistory() {
    if (!_activeSessionId)
        co_return;
    setMessages({});
    _streamingText.clear();
    _lastError.reset();
    _syncMessagesToSession(false);
    rebuild(MessagesChange | SessionsChange | RequestChange | StreamingChange);
    co_await _persistState();
}

QCoro::Task<> ChatScreenState::_commitMessages(std::function<void()> change) {
    QPointer<ChatScreenState> self(this);
    change();
    _syncMessagesToSession(true);
    rebuild(MessagesChange | SessionsChange | RequestChange | StreamingChange);
    co_await _persistState();
    if (self)
        _scrollToBottom();
}
