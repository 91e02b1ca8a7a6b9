/*
 * Chooses the proxy for each connection by its host name: none for loopback names and addresses,
 * the system's choice otherwise.
 */
#include "networkproxies.h"

#include <QHostAddress>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isLoopbackHost(const QString &host) {
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 ||
        host.endsWith(u".localhost"_s, Qt::CaseInsensitive))
        return true;
    // No name is looked up here: a host that is not an IP literal gives a null address.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QList<QNetworkProxy> SystemProxiesExceptLoopback::queryProxy(const QNetworkProxyQuery &query) {
    if (isLoopbackHost(query.peerHostName()))
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(query);
}
