// Creating, opening, titling, emptying and deleting conversations, and the messages on screen.
#include "conversationlist.h"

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

ConversationList::ConversationList(QObject *parent)
    : QObject(parent)
    , _sessionModel(new SessionListModel(this)) {
    connect(this, &ConversationList::sessionsChanged, this, &ConversationList::refreshSessionModel);
    connect(this, &ConversationList::sessionsChanged, this, &ConversationList::instructionsChanged);
    connect(this, &ConversationList::activeSessionIdChanged, this,
            &ConversationList::instructionsChanged);
}

ConversationList::~ConversationList() = default;

void ConversationList::refreshSessionModel() {
    _sessionModel->refreshFrom(_sessions, activeSessionId());
}

const ChatSession *ConversationList::sessionById(const QString &id) const {
    const auto it = std::find_if(_sessions.cbegin(), _sessions.cend(),
                                 [&](const ChatSession &s) { return s.id == id; });
    return it == _sessions.cend() ? nullptr : &*it;
}

ChatSession *ConversationList::editableSession(const QString &id) {
    const auto it = std::find_if(_sessions.begin(), _sessions.end(),
                                 [&](const ChatSession &s) { return s.id == id; });
    return it == _sessions.end() ? nullptr : &*it;
}

QList<ChatMessage> ConversationList::sessionMessages(const QString &sessionId) const {
    const ChatSession *session = sessionById(sessionId);
    return session ? session->messages : QList<ChatMessage>();
}

int ConversationList::regenerateIndex() const {
    const auto last = _messages.size() - 1;
    if (last < 1 || _messages.at(last).isUser)
        return -1;
    const bool answersAQuestion = std::any_of(_messages.cbegin(), _messages.cend() - 1,
                                              [](const ChatMessage &m) { return m.isUser; });
    return answersAQuestion ? int(last) : -1;
}

ChatSession ConversationList::newSession(std::optional<QString> title) const {
    const Timestamp now = Timestamp::now();
    return ChatSession{
        QString::number(now.millisSinceEpoch()),
        title.value_or(u"Chat %1"_s.arg(_sessions.size() + 1)),
        {},
        now,
    };
}

void ConversationList::show(const QString &id, QList<ChatMessage> messages) {
    // Both change before either is announced: whoever follows one finds the other in step.
    const std::optional<QString> previous = std::exchange(_activeSessionId, id);
    _messages = std::move(messages);
    Q_EMIT messagesReplaced();
    Q_EMIT messagesChanged();
    if (previous != id)
        Q_EMIT activeSessionIdChanged(previous.value_or(QString()));
}

void ConversationList::ensureSession() {
    if (!_sessions.isEmpty()) {
        const bool activeExists =
            _activeSessionId &&
            std::any_of(_sessions.cbegin(), _sessions.cend(),
                        [&](const ChatSession &s) { return s.id == *_activeSessionId; });
        if (activeExists)
            return;
        show(_sessions.first().id, _sessions.first().messages);
        Q_EMIT sessionsChanged();
        return;
    }
    ChatSession session = newSession(u"Chat 1"_s);
    const QString id = session.id;
    _sessions = {std::move(session)};
    show(id, {});
    Q_EMIT sessionsChanged();
}

void ConversationList::syncMessagesToSession(bool refreshTitle) {
    if (!_activeSessionId)
        return;
    ChatSession *it = editableSession(*_activeSessionId);
    if (!it)
        return;
    QString title = it->title;
    if (refreshTitle && !it->renamed && !_messages.isEmpty()) {
        const auto firstUser = std::find_if(_messages.cbegin(), _messages.cend(),
                                            [](const ChatMessage &m) { return m.isUser; });
        if (firstUser != _messages.cend() && (title.isEmpty() || title.startsWith(u"Chat"_s)))
            title = titleFromQuestion(firstUser->content);
    }
    *it = it->copyWith(_messages, title, Timestamp::now());
    Q_EMIT sessionsChanged();
}

bool ConversationList::appendToSession(const QString &sessionId, const QList<ChatMessage> &answer) {
    ChatSession *it = editableSession(sessionId);
    if (!it)
        return false;
    *it = it->copyWith(it->messages + answer, it->title, Timestamp::now());
    Q_EMIT sessionsChanged();
    return true;
}

void ConversationList::openSession(QString id) {
    ChatSession session;
    if (const ChatSession *found = sessionById(id))
        session = *found;
    else if (!_sessions.isEmpty())
        session = _sessions.first();
    else
        _sessions.append(session = newSession(u"Chat 1"_s));
    show(session.id, session.messages);
    Q_EMIT sessionsChanged();
    Q_EMIT saveWanted();
}

void ConversationList::createNewChat() {
    ChatSession session = newSession();
    const QString id = session.id;
    _sessions.append(std::move(session));
    // A new conversation has no request: it can ask at once.
    show(id, {});
    syncMessagesToSession(true);
    Q_EMIT saveWanted();
}

void ConversationList::deleteChat(QString id) {
    // `id` is a copy: callers may pass the id of a record this removes.
    rememberDeleted(id);
    if (_sessions.size() <= 1) {
        // Emptied rather than removed: what it held waits for the undo as a removal does.
        emptyActive(false);
        return;
    }
    Q_EMIT sessionDeleting(id);
    _sessions.removeIf([&](const ChatSession &s) { return s.id == id; });
    if (_activeSessionId == id && !_sessions.isEmpty()) {
        show(_sessions.first().id, _sessions.first().messages);
    }
    Q_EMIT sessionsChanged();
    Q_EMIT saveWanted();
}

void ConversationList::clearHistory() {
    emptyActive(true);
}

void ConversationList::emptyActive(bool forGood) {
    if (!_activeSessionId)
        return;
    ChatSession emptied;
    emptied.id = *_activeSessionId;
    emptied.messages = _messages;
    setMessages({});
    Q_EMIT historyCleared();
    syncMessagesToSession(false);
    Q_EMIT saveWanted();
    if (forGood)
        Q_EMIT deletedForGood(emptied);
}

bool ConversationList::renameSession(QString id, QString name) {
    // One line, without control or bidirectional formatting characters, at most kLongestName.
    name = oneLineName(name.trimmed()).trimmed();
    if (name.isEmpty())
        return false;
    ChatSession *it = editableSession(id);
    if (!it)
        return false;
    if (it->title == name && it->renamed)
        return true;
    // The time stays: a rename does not move the conversation in the list.
    ChatSession renamed = it->copyWith(it->messages, name, it->updatedAt);
    renamed.renamed = true;
    *it = std::move(renamed);
    Q_EMIT sessionsChanged();
    Q_EMIT saveWanted();
    return true;
}

QString ConversationList::instructionsOf(const QString &id) const {
    const ChatSession *session = sessionById(id);
    return session ? session->instructions : QString();
}

void ConversationList::setInstructions(const QString &id, const QString &text) {
    ChatSession *it = editableSession(id);
    const QString trimmed = text.trimmed();
    if (!it || it->instructions == trimmed)
        return;
    // Like a rename, it neither moves the conversation in the list nor touches its title.
    it->instructions = trimmed;
    Q_EMIT sessionsChanged();
    Q_EMIT saveWanted();
}

void ConversationList::setMessages(QList<ChatMessage> messages) {
    _messages = std::move(messages);
    Q_EMIT messagesReplaced();
    Q_EMIT messagesChanged();
}

void ConversationList::appendMessage(ChatMessage message) {
    _messages.append(std::move(message));
    Q_EMIT messageAppended();
    Q_EMIT messagesChanged();
}

void ConversationList::restore(QList<ChatSession> sessions, const QString &activeId) {
    _sessions = std::move(sessions);
    show(activeId, sessionMessages(activeId));
    Q_EMIT sessionsChanged();
}

void ConversationList::addSessions(QList<ChatSession> sessions) {
    _sessions.append(std::move(sessions));
    Q_EMIT sessionsChanged();
}
