// Putting text on the clipboard.
#include "chatscreenstate.h"

void ChatScreenState::_copyToClipboard(const QString &text) {
    Q_UNUSED(text);
}
