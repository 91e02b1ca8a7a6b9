#include "safemarkdowndocument.h"

#include "safemarkdown.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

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

void SafeMarkdownDocument::setLinkColor(const QColor &color) {
    if (_link == color)
        return;
    _link = color;
    show();
    Q_EMIT linkColorChanged();
}

void SafeMarkdownDocument::setRuleColor(const QColor &color) {
    if (_rule == color)
        return;
    _rule = color;
    show();
    Q_EMIT ruleColorChanged();
}

void SafeMarkdownDocument::componentComplete() {
    _complete = true;
    show();
}

void SafeMarkdownDocument::show() {
    if (!_complete || !_target)
        return;
    QTextDocument *shown = _target->textDocument();
    shown->setUndoRedoEnabled(false);
    const QTextDocumentFragment safe = SafeMarkdown::toFragment(_markdown, {_link, _rule});
    QTextCursor cursor(shown);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat({});
    cursor.setCharFormat({});
    cursor.insertFragment(safe);
    cursor.endEditBlock();
}
