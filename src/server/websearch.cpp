// Web search results for a question: the engine's HTML results page, then its instant-answer
// service, folded into one text for the web-search prompt.
#include "websearch.h"

#include "boundedbody.h"
#include "generationrequests.h"
#include "httpoutcome.h"
#include "searchsettings.h"
#include "searchtext.h"
#include "serverseam.h"

#include <QCoroNetworkReply>
#include <QDate>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <exception>
#include <optional>

namespace {

const QByteArray kUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36";
// Real pages and answers are tens of kilobytes. A body far beyond that is not one of them, and
// holding and scanning it whole would cost memory and time on the screen's thread.
constexpr qint64 kLargestBody = 4 * 1024 * 1024;

struct WholeAnswer {
    int status = 0;
    QByteArray contentType;
    QByteArray body; // read for status 200 only
};

// A GET whose whole exchange, body included, must end within `limit`. Empty when no complete
// HTTP answer came in time, or when the asker was stopped. While it runs it is the asker's reply,
// so that stopping the asker closes it.
QCoro::Task<std::optional<WholeAnswer>> getWhole(QNetworkRequest request,
                                                 std::chrono::milliseconds limit,
                                                 std::shared_ptr<GenerationRequest> asker) {
    // A redirect names another resource; the status is the answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QPointer<QNetworkReply> reply = ServerSeam::instance().network()->get(request);
    if (asker)
        asker->reply = reply;
    const BoundedBody body(reply, kLargestBody, kLargestBody);
    // In a local: g++ 12 may destroy a temporary awaited here twice. It resumes from the event
    // loop, not inside the reply's own signal, so the reply may be closed below.
    QCoro::Task<bool> done = qCoro(reply.data()).waitForFinished(limit);
    const bool inTime = co_await done;

    std::optional<WholeAnswer> answer;
    const bool stopped = asker && (asker->stopText || asker->abandoned);
    if (reply && inTime && !stopped && !isTransportFailure(*reply)) {
        answer = WholeAnswer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             reply->rawHeader("Content-Type"),
                             {}};
        if (answer->status == 200)
            answer->body = body.bytes();
    }
    if (reply) {
        reply->abort();
        reply->deleteLater();
    }
    co_return answer;
}

QNetworkRequest searchRequest(const QString &origin, const QByteArray &pathAndQuery) {
    return QNetworkRequest(QUrl::fromEncoded(origin.toUtf8() + pathAndQuery, QUrl::StrictMode));
}

} // namespace

QCoro::Task<QString> searchTheWeb(QString question, std::shared_ptr<GenerationRequest> asker) {
    // Reads and changes no state, so the screen may go away while this waits.
    const auto stopped = [&asker] { return asker && (asker->stopText || asker->abandoned); };
    try {
        const SearchEngineSettings settings = searchEngineSettings();
        const QByteArray query = encodeSearchQuery(question);
        QString text;

        QNetworkRequest pageRequest =
            searchRequest(settings.resultsPageOrigin, "/html/?q=" + query);
        pageRequest.setRawHeader("User-Agent", kUserAgent);
        const std::optional<WholeAnswer> page =
            co_await getWhole(pageRequest, settings.resultsPageLimit, asker);
        if (stopped())
            co_return searchResult({});
        if (page && page->status == 200)
            appendResultsPage(text, QDate::currentDate(), page->body, page->contentType);

        const QNetworkRequest answerRequest =
            searchRequest(settings.instantAnswerOrigin,
                          "/?q=" + query + "&format=json&no_html=1&skip_disambig=1");
        const std::optional<WholeAnswer> answer =
            co_await getWhole(answerRequest, settings.instantAnswerLimit, asker);
        if (answer && answer->status == 200)
            appendInstantAnswer(text, answer->body, answer->contentType);

        co_return searchResult(text);
    } catch (const std::exception &) {
        co_return searchtext::searchFailed;
    }
}
