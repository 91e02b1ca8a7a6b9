// The copy controls of the message rendering and the clipboard write behind them.
#include "copyactions.h"

#include "generation.h"
#include "segments.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

CopyActions::CopyActions(Generation *generation, QObject *parent)
    : QObject(parent)
    , _generation(generation) {}

void CopyActions::copy(const QString &text, const QString &notice) {
    // The write's outcome is not looked at: the notice is shown all the same.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    Q_EMIT copied(notice);
}

void CopyActions::copyReplyText(const QString &content) {
    // A finished reply of code only copies nothing.
    const QString text = Reply::_extractNonCodeText(content);
    if (!text.isEmpty())
        copy(text, tr("Text copied"));
}

void CopyActions::copyReplyMarkdown(const QString &content) {
    if (!content.isEmpty())
        copy(content, tr("Markdown copied"));
}

void CopyActions::copyStreamingText() {
    const QString streamingText = _generation->streamingText();
    const QString text = Reply::_extractNonCodeText(streamingText);
    if (!text.isEmpty())
        copy(text, tr("Text copied"));
    else if (!streamingText.isEmpty())
        copy(streamingText, tr("Copied")); // code only so far: all of it, fences too
}

void CopyActions::copyCode(const QString &code) {
    copy(code, tr("Code copied"));
}
