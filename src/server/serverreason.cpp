/*
 * Waits for a failed reply to finish, its body capped meanwhile, then turns the bytes into the
 * server's reason or into nothing.
 */
#include "serverreason.h"

#include "boundedbody.h"
#include "errorbody.h"
#include "httpoutcome.h"
#include "serverseam.h"

#include <QCoroNetworkReply>
#include <QPointer>

QCoro::Task<std::optional<QString>> readServerReason(QNetworkReply *reply) {
    QPointer<QNetworkReply> watched(reply);
    const BoundedBody body(reply, kErrorBodyBytes, kErrorBodyBytes);
    // In a local: g++ 12 may destroy a temporary awaited here twice.
    QCoro::Task<bool> done = qCoro(reply).waitForFinished(ServerSeam::instance().errorBodyLimit());
    co_await done;
    // The reply may be deleted during the wait, so `watched` is tested before the reply itself.
    if (!watched || !watched->isFinished() || isTransportFailure(*watched) || body.overCap())
        co_return std::nullopt;
    co_return serverErrorText(body.bytes());
}
