#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Composer;
Q_MOC_INCLUDE("composer.h")
class QKeyEvent;

// The focus handle around the input bar. It sees the key presses made while the focus is on it
// or on a control inside it that lets them through, and asks for a send on Ctrl+Enter. It
// consumes no key but Esc, which leaves edit mode or stops the reply under way: Enter without
// Ctrl still reaches the prompt field as a line break.
class PromptKeyListener : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Composer *composer READ composer WRITE setComposer NOTIFY composerChanged)

public:
    explicit PromptKeyListener(QQuickItem *parent = nullptr);

    Composer *composer() const { return _composer; }
    void setComposer(Composer *composer);

    // Whether a key press asks for a send, before looking at the prompt and the request.
    static bool isSendChord(const QKeyEvent &event);

Q_SIGNALS:
    void composerChanged();
    // Ctrl+Enter with something to send and no reply under way.
    void sendRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QPointer<Composer> _composer;
};
