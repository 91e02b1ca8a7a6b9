/*
 * Decides when a wait on a network reply may end, judging by the reply's present state each time
 * one of its signals prompts a check.
 */
#include "replywait.h"

namespace {

bool isFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

ReplyWait::ReplyWait(QNetworkReply *reply, Until until, std::chrono::milliseconds limit)
    : LimitedWait(limit)
    , _reply(reply)
    , _until(until) {}

ReplyWait::~ReplyWait() = default;

bool ReplyWait::isReached() const {
    // A reply destroyed meanwhile leaves the QPointer null and ends the wait; an ended reply
    // satisfies every kind of wait.
    if (!_reply || _reply->isFinished())
        return true;
    switch (_until) {
    case Head: {
        // The head of a redirect that is being followed is not the answer's.
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && !isFollowedRedirect(status.toInt());
    }
    case Data:
        return _reply->bytesAvailable() > 0;
    case Finished:
        return false;
    }
    return true;
}

void ReplyWait::watch(QObject *listener) {
    // The lambda captures this wait, so the listener, whose life bounds the connections, must not
    // outlive it.
    const auto check = [this] { LimitedWait::check(); };
    QObject::connect(_reply, &QNetworkReply::metaDataChanged, listener, check);
    QObject::connect(_reply, &QNetworkReply::readyRead, listener, check);
    QObject::connect(_reply, &QNetworkReply::finished, listener, check);
}
