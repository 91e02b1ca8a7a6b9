#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Shows a reply's Markdown in a TextEdit's document, made safe by SafeMarkdown. The text is
// parsed and styled in a document that loads nothing and is never laid out, then copied into
// the shown document in one edit, so the shown text is laid out once per change. Links and rules
// take the theme's colours, the text its scale, and a change of either shows the text again,
// once. Nothing is shown
// before `target` is set: set it once the TextEdit is complete (completing lays it out again).
class SafeMarkdownDocument : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    // The start of the shown text as a screen reader announces it; the whole text stays
    // readable through the document.
    Q_PROPERTY(QString spokenText READ spokenText NOTIFY spokenTextChanged)

public:
    explicit SafeMarkdownDocument(QObject *parent = nullptr);

    QQuickTextDocument *target() const { return _target; }
    void setTarget(QQuickTextDocument *target);
    QString markdown() const { return _markdown; }
    void setMarkdown(const QString &markdown);
    QString spokenText() const { return _spokenText; }
    // The links of the shown text in reading order, each {"start", "end", "href"}: the range of
    // its text in the shown document and where it leads. A link broken over lines or styles is
    // one entry.
    Q_INVOKABLE QVariantList links() const;

Q_SIGNALS:
    void targetChanged();
    void markdownChanged();
    void spokenTextChanged();

private:
    void show();

    QPointer<QQuickTextDocument> _target;
    QString _markdown;
    QString _spokenText;
};
