/*
 * Runs one request to the model server to its end and sorts the outcome into a ShortAnswer, then
 * puts that outcome into words. The checks go from the least to the most complete exchange: no
 * reply, a refused redirect, a timeout, an overlong body, a broken transport, and last a real
 * status. Each early return leaves `status` at 0, which unexpectedAnswerText takes as the sign
 * that `failure` holds the text.
 */
#include "shortexchange.h"

#include "apikeystore.h"
#include "boundedbody.h"
#include "errorbody.h"
#include "httpoutcome.h"
#include "modelserverexchange.h"
#include "modelserverrequest.h"
#include "ownedreply.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shown in the Models sheet and the settings; never saved.
QString unreachable(const QString &why) {
    return QCoreApplication::translate("ModelServerAnswer", "could not reach the model server: %1")
        .arg(why);
}

} // namespace

QCoro::Task<ShortAnswer> askModelServer(QNetworkRequest request, std::optional<QByteArray> body,
                                        std::chrono::milliseconds limit, qint64 cap) {
    // Kept before the request is moved away; the error text below is cleaned with it.
    const QString base = request.url().toString();
    std::optional<BoundedBody> taken;
    // Puts the caps on the reply from within the exchange. `taken` lives in the coroutine's frame,
    // so the reference holds across the wait.
    const auto began = [&taken, cap](QNetworkReply *r) { taken.emplace(r, cap, kErrorBodyBytes); };
    const ModelServerExchange exchange = co_await exchangeWithModelServer(
        std::move(request), std::move(body), ExchangeWait::Finished, limit, began);
    const OwnedReply reply(exchange.reply);
    ShortAnswer answer;
    if (!reply.get()) {
        answer.failure =
            QCoreApplication::translate("ModelServerAnswer", "the request could not be sent");
        co_return answer;
    }
    if (exchange.refusedRedirect) {
        answer.failure = unreachable(*exchange.refusedRedirect);
        co_return answer;
    }
    if (!exchange.inTime) {
        answer.failure = noAnswerWithinText(limit);
        co_return answer;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // `taken` is used unchecked from here on, so the exchange must have called `began` for a reply
    // that gets this far. With a status such as 500, an overlong body does not fail here: the
    // status can still be reported, without a reason.
    if (taken->overCap() && (!status.isValid() || status.toInt() == 200)) {
        answer.failure = QCoreApplication::translate(
            "ModelServerAnswer", "the answer is longer than any answer to this request");
        co_return answer;
    }
    if (isTransportFailure(*reply.get()) || !status.isValid()) {
        answer.failure =
            unreachable(withoutSecrets(reply->errorString(), base, ApiKeyStore::instance()->key()));
        co_return answer;
    }
    answer.status = status.toInt();
    if (answer.status == 200)
        answer.body = taken->bytes();
    else if (!taken->overCap())
        answer.reason = serverErrorText(taken->bytes());
    co_return answer;
}

QString noAnswerWithinText(std::chrono::milliseconds limit) {
    // Whole seconds are used only when nothing is lost: 15000 gives "15 seconds", while 1500 gives
    // "1500 ms", not one second.
    const int seconds = int(limit.count() / 1000);
    const QString span =
        limit.count() % 1000 == 0
            ? QCoreApplication::translate("ModelServerAnswer", "%n seconds", nullptr, seconds)
            : QCoreApplication::translate("ModelServerAnswer", "%1 ms").arg(limit.count());
    return QCoreApplication::translate("ModelServerAnswer",
                                       "the model server sent no answer within %1")
        .arg(span);
}

QString unexpectedAnswerText(const ShortAnswer &answer) {
    if (answer.status == 0)
        return answer.failure;
    return answer.reason
               ? QCoreApplication::translate("ModelServerAnswer",
                                             "the model server answered %1: %2")
                     .arg(answer.status)
                     .arg(*answer.reason)
               : QCoreApplication::translate("ModelServerAnswer", "the model server answered %1")
                     .arg(answer.status);
}
