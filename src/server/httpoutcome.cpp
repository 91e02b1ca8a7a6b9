#include "httpoutcome.h"

using namespace Qt::Literals::StringLiterals;

bool isTransportFailure(const QNetworkReply &reply) {
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return true;
    // With a status line read, Qt also reports statuses of 400 and up as errors; those are
    // answers. What remains is the connection or the framing giving way.
    // (407 comes back as the proxy-authentication error.)
    const bool connectionOrProxy = error <= QNetworkReply::UnknownProxyError &&
                                   error != QNetworkReply::ProxyAuthenticationRequiredError;
    return connectionOrProxy || error == QNetworkReply::ProtocolUnknownError ||
           error == QNetworkReply::ProtocolFailure;
}
