/*
 * Makes short names for a screen reader out of messages and code blocks, and tells whether
 * accessibility is on. Message text and language tags go through cut(), which bounds the length; a
 * reply is first reduced from Markdown to plain text, and the speaker is added last.
 */
#include "spokentext.h"

#include "safemarkdown.h"
#include "segments.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QChar ellipsis(0x2026);
// White space that runs on is read past, but only so far: a name never reads a text whole.
constexpr qsizetype readLimit = 8 * SpokenText::nameLength;

// Told of every switch of accessibility from the start of the process (a platform's bridge, or a
// test, switches it on at any time), and never removed.
class Listening : public QAccessible::ActivationObserver {
public:
    Listening() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override { _active = active; }
    // The direct query also covers accessibility that was switched on before the observer was
    // installed.
    bool active() const { return _active || QAccessible::isActive(); }

private:
    bool _active = false;
};
const Listening *const listeningState = new Listening;

// The second test adds the byte-order mark, which QChar does not count as space.
bool isSpace(QChar c) {
    return c.isSpace() || isReplySpace(c.unicode());
}

} // namespace

bool SpokenText::listening() {
    return listeningState->active();
}

QString SpokenText::cut(QStringView text) {
    const QStringView read = text.first(std::min(text.size(), readLimit));
    QString name;
    name.reserve(nameLength + 1);
    bool pendingSpace = false;
    qsizetype i = 0;
    for (; i < read.size(); ++i) {
        const QChar c = read.at(i);
        if (isSpace(c)) {
            // A space is written only when a character follows it, so "  a \n b " becomes "a b".
            pendingSpace = !name.isEmpty();
            continue;
        }
        if (c.isHighSurrogate() && i + 1 == read.size())
            break; // never half a character
        const qsizetype width = c.isHighSurrogate() ? 2 : 1;
        // The waiting space counts too: at 299 units a single letter still fits, but a space and a
        // letter would make 301.
        if (name.size() + (pendingSpace ? 1 : 0) + width > nameLength)
            break;
        if (pendingSpace)
            name += u' ';
        pendingSpace = false;
        name += read.sliced(i, width);
        i += width - 1;
    }
    bool more = read.size() < text.size();
    // If the loop stopped early, i stands on a character that is not space, so the name counts as
    // cut. Trailing space within the read limit adds no ellipsis.
    for (qsizetype j = i; !more && j < read.size(); ++j)
        more = !isSpace(read.at(j));
    if (more)
        name += ellipsis;
    return name;
}

QString SpokenText::ofCodeBlock(QStringView language) {
    return language.isEmpty()
               ? QCoreApplication::translate("SpokenText", "Code")
               : QCoreApplication::translate("SpokenText", "Code, %1").arg(cut(language));
}

QString SpokenText::ofReply(QStringView markdown) {
    const QStringView head = markdown.first(std::min(markdown.size(), replyReadLength));
    QString spoken;
    // Only blocks closed within the head are named as code; one still open there is read as text.
    // The colours can stay unset because plain text drops all formats.
    for (const ContentSegment &segment : Reply::_parseMarkdownSegments(head)) {
        if (!spoken.isEmpty())
            spoken += u' ';
        if (segment.isCode)
            spoken += ofCodeBlock(segment.language.value_or(QString())) + u'.';
        else
            spoken += SafeMarkdown::toFragment(segment.body, {}).toPlainText();
    }
    QString name = cut(spoken);
    // cut() saw only the head and cannot know that more follows; the check avoids a second
    // ellipsis.
    if (head.size() < markdown.size() && !name.endsWith(ellipsis))
        name += ellipsis;
    return name;
}

QString SpokenText::ofMessage(QStringView content, bool isUser) {
    const QString text = isUser ? cut(content) : ofReply(content);
    const QString who = isUser ? QCoreApplication::translate("SpokenText", "You")
                               : QCoreApplication::translate("SpokenText", "Assistant");
    // One call fills both places, so a "%1" inside the message is not taken for a marker.
    return text.isEmpty() ? who
                          : QCoreApplication::translate("SpokenText", "%1: %2").arg(who, text);
}
