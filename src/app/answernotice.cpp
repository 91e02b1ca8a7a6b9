/*
 * Turns the end of a reply into a desktop notice, and a click on it into a return to that
 * conversation. The session id goes out with send() and comes back through clicked(), so no notice
 * is remembered here. Until setWindow() gives a window, nothing is sent.
 */
#include "answernotice.h"

#include "conversationlist.h"
#include "generation.h"
#include "settings.h"

using namespace Qt::Literals::StringLiterals;

AnswerNotice::AnswerNotice(Generation *generation, ConversationList *conversations,
                           Settings *settings, NoticeSender *sender, QObject *parent)
    : QObject(parent)
    , _conversations(conversations)
    , _settings(settings)
    , _sender(sender) {
    connect(generation, &Generation::answered, this, &AnswerNotice::replyEnded);
    if (_sender)
        connect(_sender, &NoticeSender::clicked, this, &AnswerNotice::bringForward);
}

void AnswerNotice::setWindow(QWindow *window) {
    if (_window == window)
        return;
    _window = window;
    Q_EMIT windowChanged();
}

QString AnswerNotice::opening(const QString &answer, qsizetype length) {
    const QString plain = answer.simplified();
    if (plain.size() <= length)
        return plain;
    // Leaves room for the ellipsis: with length 140, at most 139 characters are kept.
    qsizetype cut = length - 1;
    // If index 138 holds a high surrogate, its other half at 139 would be lost, so cut drops to
    // 138.
    if (cut > 0 && plain.at(cut - 1).isHighSurrogate())
        --cut;
    return plain.left(cut).trimmed() + u'…';
}

void AnswerNotice::replyEnded(const QString &sessionId) {
    if (!_sender || !_settings || !_settings->notifyWhenAnswered() || !_window ||
        _window->isActive())
        return;
    // The conversation may have been deleted meanwhile, and a request that ended with nothing
    // to add (stopped before any text) leaves the question last.
    const ChatSession *session = _conversations ? _conversations->sessionById(sessionId) : nullptr;
    if (!session || session->messages.isEmpty() || session->messages.constLast().isUser)
        return;
    _sender->send(session->title, opening(session->messages.constLast().content), sessionId);
}

void AnswerNotice::bringForward(const QString &sessionId) {
    // A conversation deleted since the notice is not opened, but the window still comes forward.
    if (_conversations && _conversations->sessionById(sessionId) &&
        _conversations->activeSessionId() != sessionId)
        _conversations->openSession(sessionId);
    if (!_window)
        return;
    // Clears only the minimized flag, so a maximized window stays maximized.
    _window->setWindowStates(_window->windowStates() & ~Qt::WindowMinimized);
    _window->show();
    _window->raise();
    _window->requestActivate();
}
