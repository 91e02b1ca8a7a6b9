#include "promptkeylistener.h"

#include "chatscreenstate.h"

#include <QKeyEvent>

PromptKeyListener::PromptKeyListener(QQuickItem *parent)
    : QQuickItem(parent) {
    setFlag(ItemIsFocusScope);
}

void PromptKeyListener::setChatState(ChatScreenState *state) {
    if (_chatState == state)
        return;
    _chatState = state;
    Q_EMIT chatStateChanged();
}

bool PromptKeyListener::isSendChord(const QKeyEvent &event) {
    // The main Enter key is Key_Return; the keypad's is Key_Enter with the keypad modifier.
    // Shift, Alt and Meta are not looked at.
    return event.type() == QEvent::KeyPress && !event.isAutoRepeat() &&
           event.modifiers().testFlag(Qt::ControlModifier) &&
           !event.modifiers().testFlag(Qt::KeypadModifier) && event.key() == Qt::Key_Return;
}

void PromptKeyListener::keyPressEvent(QKeyEvent *event) {
    if (isSendChord(*event) && _chatState && _chatState->canSend())
        Q_EMIT sendRequested();
    // Esc leaves edit mode or stops the reply; when it did, it is used up.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && _chatState &&
        _chatState->leaveEditOrStop()) {
        event->accept();
        return;
    }
    event->ignore();
}

void PromptKeyListener::keyReleaseEvent(QKeyEvent *event) {
    event->ignore();
}
