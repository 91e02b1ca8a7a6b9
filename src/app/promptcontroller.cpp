/*
 * Sets the prompt text; an equal text stores and signals nothing.
 */
#include "promptcontroller.h"

void PromptController::setText(const QString &text) {
    if (text == _text)
        return;
    _text = text;
    Q_EMIT textChanged();
}
