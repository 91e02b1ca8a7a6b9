#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

// Shows a reply's Markdown in a TextEdit's document, made safe by SafeMarkdown. The text is
// parsed and styled in a document that loads nothing and is never laid out, then copied into
// the shown document in one edit, so the shown text is laid out once per change.
class SafeMarkdownDocument : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickTextDocument *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY linkColorChanged)
    Q_PROPERTY(QColor ruleColor READ ruleColor WRITE setRuleColor NOTIFY ruleColorChanged)

public:
    using QObject::QObject;

    QQuickTextDocument *target() const { return _target; }
    void setTarget(QQuickTextDocument *target);
    QString markdown() const { return _markdown; }
    void setMarkdown(const QString &markdown);
    QColor linkColor() const { return _link; }
    void setLinkColor(const QColor &color);
    QColor ruleColor() const { return _rule; }
    void setRuleColor(const QColor &color);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void targetChanged();
    void markdownChanged();
    void linkColorChanged();
    void ruleColorChanged();

private:
    void show();

    QPointer<QQuickTextDocument> _target;
    QString _markdown;
    QColor _link;
    QColor _rule;
    bool _complete = false;
};
