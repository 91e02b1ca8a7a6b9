#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class ConversationList;
class Generation;
class Settings;

// Where a notice goes: the desktop's notifications (the notification service over D-Bus on
// Linux, the tray's balloon elsewhere); tests give their own.
class NoticeSender : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows a notice; a click on it says clicked() with `sessionId`.
    virtual void send(const QString &title, const QString &text, const QString &sessionId) = 0;
    static NoticeSender *ofDesktop(QObject *parent = nullptr);

Q_SIGNALS:
    void clicked(const QString &sessionId);
};

// A reply that ends (or fails) while the window is not the active one is told by a desktop
// notice: the conversation's title and the start of the answer. A click on it brings the window
// forward on that conversation. The setting notifyWhenAnswered turns it off.
class AnswerNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")
    // The window whose being active makes a notice needless, and that a click brings forward.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    AnswerNotice(Generation *generation, ConversationList *conversations, Settings *settings,
                 NoticeSender *sender, QObject *parent = nullptr);

    QWindow *window() const { return _window; }
    void setWindow(QWindow *window);
    NoticeSender *sender() const { return _sender; }

    // The start of an answer as a notice shows it: white space run together, at most `length`
    // characters, an ellipsis where it was cut (never inside a surrogate pair).
    static QString opening(const QString &answer, qsizetype length = 140);

Q_SIGNALS:
    void windowChanged();

private:
    void replyEnded(const QString &sessionId);
    void bringForward(const QString &sessionId);

    QPointer<ConversationList> _conversations;
    QPointer<Settings> _settings;
    QPointer<NoticeSender> _sender;
    QPointer<QWindow> _window;
};
