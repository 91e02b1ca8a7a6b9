#include "serverseam.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

ServerSeam &ServerSeam::instance() {
    static ServerSeam seam;
    return seam;
}

QNetworkAccessManager *ServerSeam::network() {
    if (!_network)
        _network = new QNetworkAccessManager(QCoreApplication::instance());
    return _network;
}

void ServerSeam::resetLimits() {
    const ServerSeam shipped;
    _modelListLimit = shipped._modelListLimit;
    _generationHeadLimit = shipped._generationHeadLimit;
}
