#include "replywait.h"

ReplyWait::ReplyWait(QNetworkReply *reply, Until until, std::chrono::milliseconds limit)
    : LimitedWait(limit)
    , _reply(reply)
    , _until(until) {}

ReplyWait::~ReplyWait() = default;

bool ReplyWait::isReached() const {
    if (!_reply || _reply->isFinished())
        return true;
    switch (_until) {
    case Head:
        return _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    case Data:
        return _reply->bytesAvailable() > 0;
    case Finished:
        return false;
    }
    return true;
}

void ReplyWait::watch(QObject *listener) {
    const auto check = [this] { LimitedWait::check(); };
    QObject::connect(_reply, &QNetworkReply::metaDataChanged, listener, check);
    QObject::connect(_reply, &QNetworkReply::readyRead, listener, check);
    QObject::connect(_reply, &QNetworkReply::finished, listener, check);
}
