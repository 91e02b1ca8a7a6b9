#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a link of a reply leads to, as its confirmation shows it.
struct LinkDescription {
    // The whole address, every character that is not plain ASCII percent-encoded and the host
    // in its ASCII form: what it shows is what it leads to. For an address that cannot be read,
    // the text of the link as it stands.
    QString address;
    // The host the address really reaches, in its ASCII (punycode) form; empty when it names
    // none (mailto:, a relative link).
    QString host;
    // The host as the reply wrote it, when that differs from `host` (a non-ASCII name); else empty.
    QString writtenHost;
    // Only web and mail addresses are handed to the desktop; everything else can only be copied.
    bool canOpen = false;

    friend bool operator==(const LinkDescription &, const LinkDescription &) = default;
};

LinkDescription describeLink(const QString &link);

// A link of a reply was activated: nothing is opened until the user says so in the confirmation
// (asked), and then only by the desktop's default handler. The app itself loads nothing.
class LinkActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Asks for the confirmation of `link`.
    Q_INVOKABLE void ask(const QString &link);
    // Hands `link` to the desktop when it may be opened; false otherwise.
    Q_INVOKABLE bool open(const QString &link);

Q_SIGNALS:
    void asked(const QString &link, const QString &address, const QString &host,
               const QString &writtenHost, bool canOpen);
};
