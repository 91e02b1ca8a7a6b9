#include "shortexchange.h"

#include "apikeystore.h"
#include "boundedbody.h"
#include "errorbody.h"
#include "httpoutcome.h"
#include "modelserverexchange.h"
#include "modelserverrequest.h"
#include "ownedreply.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUnreachable = u"could not reach the model server: "_s;

} // namespace

QCoro::Task<ShortAnswer> askModelServer(QNetworkRequest request, std::optional<QByteArray> body,
                                        std::chrono::milliseconds limit, qint64 cap) {
    const QString base = request.url().toString();
    std::optional<BoundedBody> taken;
    const auto began = [&taken, cap](QNetworkReply *r) { taken.emplace(r, cap, kErrorBodyBytes); };
    const ModelServerExchange exchange = co_await exchangeWithModelServer(
        std::move(request), std::move(body), ExchangeWait::Finished, limit, began);
    const OwnedReply reply(exchange.reply);
    ShortAnswer answer;
    if (!reply.get()) {
        answer.failure = u"the request could not be sent"_s;
        co_return answer;
    }
    if (exchange.refusedRedirect) {
        answer.failure = kUnreachable + *exchange.refusedRedirect;
        co_return answer;
    }
    if (!exchange.inTime) {
        answer.failure = noAnswerWithinText(limit);
        co_return answer;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (taken->overCap() && (!status.isValid() || status.toInt() == 200)) {
        answer.failure = u"the answer is longer than any answer to this request"_s;
        co_return answer;
    }
    if (isTransportFailure(*reply.get()) || !status.isValid()) {
        answer.failure = kUnreachable +
                         withoutSecrets(reply->errorString(), base, ApiKeyStore::instance()->key());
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
    const QString span = limit.count() % 1000 == 0 ? u"%1 seconds"_s.arg(limit.count() / 1000)
                                                   : u"%1 ms"_s.arg(limit.count());
    return u"the model server sent no answer within %1"_s.arg(span);
}

QString unexpectedAnswerText(const ShortAnswer &answer) {
    if (answer.status == 0)
        return answer.failure;
    return answer.reason
               ? u"the model server answered %1: %2"_s.arg(answer.status).arg(*answer.reason)
               : u"the model server answered %1"_s.arg(answer.status);
}
