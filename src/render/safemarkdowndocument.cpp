#include "safemarkdowndocument.h"

#include "premiumtheme.h"
#include "safemarkdown.h"
#include "spokentext.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

SafeMarkdownDocument::SafeMarkdownDocument(QObject *parent)
    : QObject(parent) {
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
    shown->setUndoRedoEnabled(false);
    const PremiumTheme *theme = PremiumTheme::instance();
    const QTextDocumentFragment safe =
        SafeMarkdown::toFragment(_markdown, {theme->accent(), theme->border()}, theme->textScale());
    QTextCursor cursor(shown);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat({});
    cursor.setCharFormat({});
    cursor.insertFragment(safe);
    cursor.endEditBlock();
    // Read from the start of the document only: a run of text is never long, but a name
    // should not cost more than its length.
    QTextCursor head(shown);
    head.setPosition(std::min(shown->characterCount() - 1, int(8 * SpokenText::nameLength)),
                     QTextCursor::KeepAnchor);
    if (QString spoken = SpokenText::cut(head.selectedText()); spoken != _spokenText) {
        _spokenText = std::move(spoken);
        Q_EMIT spokenTextChanged();
    }
}
