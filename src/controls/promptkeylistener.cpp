#include "promptkeylistener.h"

#include "composer.h"

#include <QKeyEvent>

PromptKeyListener::PromptKeyListener(QQuickItem *parent)
    : QQuickItem(parent) {
    setFlag(ItemIsFocusScope);
}

void PromptKeyListener::setComposer(Composer *composer) {
    if (_composer == composer)
        return;
    _composer = composer;
    Q_EMIT composerChanged();
}

bool PromptKeyListener::isSendChord(const QKeyEvent &event) {
    // The main Enter key is Key_Return; the keypad's is Key_Enter with the keypad modifier.
    // Shift, Alt and Meta are not looked at.
    return event.type() == QEvent::KeyPress && !event.isAutoRepeat() &&
           event.modifiers().testFlag(Qt::ControlModifier) &&
           !event.modifiers().testFlag(Qt::KeypadModifier) && event.key() == Qt::Key_Return;
}

void PromptKeyListener::keyPressEvent(QKeyEvent *event) {
    if (isSendChord(*event) && _composer && _composer->canSend())
        Q_EMIT sendRequested();
    // Esc leaves edit mode or stops the reply; when it did, it is used up.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && _composer &&
        _composer->leaveEditOrStop()) {
        event->accept();
        return;
    }
    event->ignore();
}

void PromptKeyListener::keyReleaseEvent(QKeyEvent *event) {
    event->ignore();
}
