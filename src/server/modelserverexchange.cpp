#include "modelserverexchange.h"

#include "headwait.h"
#include "sentoncebody.h"
#include "serverseam.h"

#include <QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A redirect to another origin, met on one reply.
struct Elsewhere {
    QUrl target;
    int status = 0;
};

// What the handler of one reply's redirects tells the loop that sent it.
struct Redirects {
    int followed = 0;
    std::optional<Elsewhere> elsewhere;
};

int defaultPort(const QUrl &url) {
    return url.scheme() == u"https"_s ? 443 : 80;
}

// Whether `a` and `b` are of one origin: the same scheme, host and port.
bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

QNetworkReply *send(const QNetworkRequest &request, const std::optional<QByteArray> &body,
                    QPointer<SentOnceBody> &sentBody) {
    QNetworkAccessManager *network = ServerSeam::instance().network();
    if (!body) {
        sentBody = nullptr;
        return network->get(request);
    }
    auto *device = new SentOnceBody(*body);
    // A request that names its own verb (a DELETE with a body) goes out with it.
    const QByteArray verb = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    QNetworkReply *reply = verb.isEmpty() ? network->post(request, device)
                                          : network->sendCustomRequest(request, verb, device);
    device->watch(reply);
    sentBody = device;
    return reply;
}

// Redirects of a request that carries credentials wait for a word from here: within the origin
// they are followed, elsewhere the reply ends and the loop asks again without the credentials.
void judgeRedirects(QNetworkReply *reply, const QUrl &origin,
                    const std::shared_ptr<Redirects> &redirects) {
    QObject::connect(
        reply, &QNetworkReply::redirected, reply, [reply, origin, redirects](const QUrl &target) {
            ++redirects->followed;
            if (sameOrigin(target, origin)) {
                Q_EMIT reply->redirectAllowed();
                return;
            }
            redirects->elsewhere = Elsewhere{
                target, reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()};
            reply->abort();
        });
}

// `request` asked again at the redirect's target, without the credentials. A 301, 302 or 303
// turns a POST into a GET without a body, as the network layer does when it follows one.
QNetworkRequest askedAnew(QNetworkRequest request, const Elsewhere &to, int redirectsLeft,
                          std::optional<QByteArray> &body) {
    request.setUrl(to.target);
    request.setRawHeader("Authorization", QByteArray());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, to.target.scheme() == u"https"_s);
    request.setMaximumRedirectsAllowed(redirectsLeft);
    if (body && to.status != 307 && to.status != 308) {
        body.reset();
        request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        request.setAttribute(QNetworkRequest::CustomVerbAttribute, QVariant());
    }
    return request;
}

std::chrono::milliseconds timeLeft(const QDeadlineTimer &deadline) {
    if (deadline.isForever())
        return std::chrono::milliseconds(-1); // no limit, for either wait
    return std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

QCoro::Task<ModelServerExchange>
exchangeWithModelServer(QNetworkRequest request, std::optional<QByteArray> body, ExchangeWait until,
                        std::chrono::milliseconds limit, std::function<void(QNetworkReply *)> began,
                        std::function<bool()> goOn) {
    const QUrl origin = request.url();
    const QDeadlineTimer deadline = limit < std::chrono::milliseconds(0)
                                        ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(limit);
    int redirectsLeft = request.maximumRedirectsAllowed();
    ModelServerExchange exchange;
    for (;;) {
        const bool judged = request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt() ==
                            QNetworkRequest::UserVerifiedRedirectPolicy;
        exchange.reply = send(request, body, exchange.body);
        if (began)
            began(exchange.reply);
        const auto redirects = std::make_shared<Redirects>();
        if (judged)
            judgeRedirects(exchange.reply, origin, redirects);
        // In locals: g++ 12 may destroy a temporary awaited here twice.
        if (until == ExchangeWait::Finished) {
            QCoro::Task<bool> finished = qCoro(exchange.reply).waitForFinished(timeLeft(deadline));
            exchange.inTime = co_await finished;
        } else {
            HeadWait head(exchange.reply, timeLeft(deadline));
            exchange.inTime = co_await head.reached();
        }
        if (!redirects->elsewhere)
            co_return exchange;

        const Elsewhere to = *redirects->elsewhere;
        if (origin.scheme() == u"https"_s && to.target.scheme() == u"http"_s) {
            // Qt's own wording, in English as every reason that ends up in a saved reply.
            exchange.refusedRedirect = u"Insecure redirect"_s;
            co_return exchange;
        }
        if (goOn && !goOn())
            co_return exchange;
        redirectsLeft -= redirects->followed;
        exchange.reply->deleteLater();
        request = askedAnew(std::move(request), to, redirectsLeft, body);
    }
}
