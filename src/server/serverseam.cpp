/*
 * Builds the shared network access on first use and resets the time limits from a freshly made
 * object.
 */
#include "serverseam.h"

#include "networkproxies.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

ServerSeam &ServerSeam::instance() {
    static ServerSeam seam;
    return seam;
}

QNetworkAccessManager *ServerSeam::network() {
    if (!_network) {
        _network = new QNetworkAccessManager(QCoreApplication::instance());
        _network->setProxyFactory(new SystemProxiesExceptLoopback);
    }
    return _network;
}

void ServerSeam::resetLimits() {
    // The member initialisers hold the shipped values; a limit added to the class needs its own
    // line here.
    const ServerSeam shipped;
    _modelListLimit = shipped._modelListLimit;
    _generationHeadLimit = shipped._generationHeadLimit;
    _errorBodyLimit = shipped._errorBodyLimit;
    _managementLimit = shipped._managementLimit;
    _pullHeadLimit = shipped._pullHeadLimit;
}
