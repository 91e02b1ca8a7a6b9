#pragma once

#include <QColor>
#include <QString>

class QTextDocumentFragment;

// Markdown of a reply as rich text that is safe to show. A reply is outside input: whatever it
// names is never fetched. It is parsed here, in a document that loads no resources and is never
// laid out, as GitHub Markdown with raw HTML taken as text; images become their alt text; then
// the text styles are applied. The result holds no images or references to load.
namespace SafeMarkdown {

struct Colors {
    QColor link;
    QColor rule; // table grid and horizontal rules
};

// A piece of document to copy into a shown one; its sizes of text are the designed ones times
// `textScale`.
QTextDocumentFragment toFragment(const QString &markdown, const Colors &colors,
                                 qreal textScale = 1);

} // namespace SafeMarkdown
