#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Generation;

// The copy controls of the messages: a reply's "Copy text" and "Copy as Markdown", the streaming
// reply's "Copy text" (read at the moment of the tap), a code block's "Copy", a question's copy.
// Each puts plain text on the clipboard and says so for one second (copied).
class CopyActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")

public:
    explicit CopyActions(Generation *generation, QObject *parent = nullptr);

    // Puts `text` on the clipboard as plain text and says `notice`.
    Q_INVOKABLE void copy(const QString &text, const QString &notice);
    Q_INVOKABLE void copyReplyText(const QString &content);
    // The reply as it was received, Markdown and fences included; an empty one copies nothing.
    Q_INVOKABLE void copyReplyMarkdown(const QString &content);
    Q_INVOKABLE void copyStreamingText();
    Q_INVOKABLE void copyCode(const QString &code);

Q_SIGNALS:
    // The screen shows `notice` for one second.
    void copied(const QString &notice);

private:
    QPointer<Generation> _generation;
};
