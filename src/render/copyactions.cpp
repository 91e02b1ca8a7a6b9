// The copy controls of the message rendering and the clipboard write behind them.
#include "chatscreenstate.h"
#include "segments.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

void ChatScreenState::_copyToClipboard(const QString &text, const QString &notice) {
    // The write's outcome is not looked at: the notice is shown all the same.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    Q_EMIT copyNotice(notice);
}

void ChatScreenState::copyReplyText(const QString &content) {
    // A finished reply of code only copies nothing.
    const QString text = Reply::_extractNonCodeText(content);
    if (!text.isEmpty())
        _copyToClipboard(text, u"Text copied"_s);
}

void ChatScreenState::copyStreamingText() {
    const QString text = Reply::_extractNonCodeText(_streamingText);
    if (!text.isEmpty())
        _copyToClipboard(text, u"Text copied"_s);
    else if (!_streamingText.isEmpty())
        _copyToClipboard(_streamingText, u"Copied"_s); // code only so far: all of it, fences too
}

void ChatScreenState::copyCode(const QString &code) {
    _copyToClipboard(code, u"Code copied"_s);
}
