/*
 * Parses a link's text once for display and again for opening, so open() decides from the link
 * itself and needs no earlier ask().
 */
#include "linkactions.h"

#include <QDesktopServices>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

LinkDescription describeLink(const QString &link) {
    const QUrl url(link.trimmed());
    if (!url.isValid())
        return {link, {}, {}, false};
    LinkDescription d;
    d.address = QString::fromLatin1(url.toEncoded());
    d.host = url.host(QUrl::EncodeUnicode);
    const QString written = url.host(QUrl::FullyDecoded);
    if (written != d.host)
        d.writtenHost = written;
    const QString scheme = url.scheme();
    d.canOpen = ((scheme == u"http"_s || scheme == u"https"_s) && !d.host.isEmpty()) ||
                (scheme == u"mailto"_s && !url.path().isEmpty());
    return d;
}

void LinkActions::ask(const QString &link) {
    const LinkDescription d = describeLink(link);
    Q_EMIT asked(link, d.address, d.host, d.writtenHost, d.canOpen);
}

bool LinkActions::open(const QString &link) {
    const LinkDescription d = describeLink(link);
    if (!d.canOpen)
        return false;
    // The encoded form: exactly the address the confirmation showed.
    return QDesktopServices::openUrl(QUrl::fromEncoded(d.address.toLatin1()));
}
