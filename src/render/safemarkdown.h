#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// Markdown of a reply as rich text that is safe to show. A reply is outside input: whatever it
// names is never fetched. It is parsed here, in a document that loads no resources, as GitHub
// Markdown with raw HTML taken as text; images become their alt text; then the text styles are
// applied. The result is HTML without images or references to load, for a Text item to show.
class SafeMarkdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Colors {
        QColor link;
        QColor rule; // table grid and horizontal rules
    };

    using QObject::QObject;

    Q_INVOKABLE static QString toHtml(const QString &markdown, const QColor &link,
                                      const QColor &rule);

    // The steps of toHtml(), for tests.
    static void parseInto(QTextDocument &document, const QString &markdown);
    static void replaceImagesWithAltText(QTextDocument &document);
    static void applyStyles(QTextDocument &document, const Colors &colors);
};
