#pragma once

#include <QNetworkReply>
#include <QString>

// Whether a reply's error is the transport's (the exchange did not complete) rather than the
// HTTP status the server chose to answer with.
bool isTransportFailure(const QNetworkReply &reply);
