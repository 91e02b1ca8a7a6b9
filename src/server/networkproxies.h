#pragma once

#include <QNetworkProxyFactory>

// The system's proxy settings (on Linux the http_proxy, https_proxy and no_proxy variables),
// except for the loopback host, which is always reached directly: a model server on this
// machine must never go through a proxy that cannot see it.
class SystemProxiesExceptLoopback : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;
};
