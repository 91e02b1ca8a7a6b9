// Operations the screen controls start.
#include "chatscreenstate.h"

void ChatScreenState::_pickFiles() {}

void ChatScreenState::removeAttachedFile(int index) {
    Q_UNUSED(index);
}

QCoro::Task<> ChatScreenState::_saveSettings(QString endpointText, int contextWindow, bool dark) {
    Q_UNUSED(endpointText);
    Q_UNUSED(contextWindow);
    Q_UNUSED(dark);
    co_return;
}
