/*
 * Keeps a shown document in step with a Markdown string, and derives from it a spoken name and a
 * list of links. A new target, new Markdown or a theme change all lead to show(), which rebuilds
 * the whole text from the stored string. The links are not stored but read from the shown document
 * on request.
 */
#include "safemarkdowndocument.h"

#include "premiumtheme.h"
#include "safemarkdown.h"
#include "spokentext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

SafeMarkdownDocument::SafeMarkdownDocument(QObject *parent)
    : QObject(parent) {
    // Colours and sizes are written into the text's formats, so a theme change needs a full
    // rebuild.
    connect(PremiumTheme::instance(), &PremiumTheme::paletteChanged, this,
            &SafeMarkdownDocument::show);
    connect(PremiumTheme::instance(), &PremiumTheme::textScaleChanged, this,
            &SafeMarkdownDocument::show);
}

void SafeMarkdownDocument::setTarget(QQuickTextDocument *target) {
    if (_target == target)
        return;
    _target = target;
    show();
    Q_EMIT targetChanged();
}

// Without a target the string is only stored; setTarget shows it later.
void SafeMarkdownDocument::setMarkdown(const QString &markdown) {
    if (_markdown == markdown)
        return;
    _markdown = markdown;
    show();
    Q_EMIT markdownChanged();
}

void SafeMarkdownDocument::show() {
    if (!_target)
        return;
    QTextDocument *shown = _target->textDocument();
    // Otherwise the undo history would hold the text replaced by each rebuild.
    shown->setUndoRedoEnabled(false);
    const PremiumTheme *theme = PremiumTheme::instance();
    const QTextDocumentFragment safe =
        SafeMarkdown::toFragment(_markdown, {theme->accent(), theme->border()}, theme->textScale());
    QTextCursor cursor(shown);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // The emptied document still has one block, whose old formats the new text could otherwise
    // take on.
    cursor.setBlockFormat({});
    cursor.setCharFormat({});
    cursor.insertFragment(safe);
    cursor.endEditBlock();
    // Read from the start of the document only: a run of text is never long, but a name
    // should not cost more than its length.
    QTextCursor head(shown);
    // The character count includes the final block separator, so the last valid position is one
    // less: 0 in an empty document.
    head.setPosition(std::min(shown->characterCount() - 1, int(8 * SpokenText::nameLength)),
                     QTextCursor::KeepAnchor);
    if (QString spoken = SpokenText::cut(head.selectedText()); spoken != _spokenText) {
        _spokenText = std::move(spoken);
        Q_EMIT spokenTextChanged();
    }
}

QVariantList SafeMarkdownDocument::links() const {
    QVariantList out;
    if (!_target)
        return out;
    int start = -1;
    int end = -1;
    QString href;
    // Ends the open range, if there is one; a start of -1 means none is open. For a link "bc" at
    // position 2 with a bold "c", the fragments 2-3 and 3-4 share an address and give one entry,
    // start 2 and end 4.
    const auto close = [&] {
        if (start >= 0)
            out.append(QVariantMap{{u"start"_s, start}, {u"end"_s, end}, {u"href"_s, href}});
        start = -1;
    };
    const QTextDocument *shown = _target->textDocument();
    for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString anchor = format.isAnchor() ? format.anchorHref() : QString();
            // Fragments of one link follow each other, also across a line break inside it.
            if (anchor.isEmpty() || anchor != href || fragment.position() > end + 1)
                close();
            if (anchor.isEmpty())
                continue;
            if (start < 0) {
                start = fragment.position();
                href = anchor;
            }
            end = fragment.position() + fragment.length();
        }
    }
    // A link that runs to the end of the text has no later fragment to close it.
    close();
    return out;
}
