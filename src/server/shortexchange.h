#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QString>

#include <chrono>
#include <optional>

// How a short exchange with the model server ended: its status and body, or why there was none.
struct ShortAnswer {
    // 0 when no answer came (see `failure`).
    int status = 0;
    // The body of a 200 answer, whole.
    QByteArray body;
    // With another status: the server's own reason, when its body gave one.
    std::optional<QString> reason;
    // Without an answer: what went wrong, in words that may be shown (no secrets in them).
    QString failure;

    bool ok() const { return status == 200; }
};

// Sends `request` (made by modelServerRequest; a GET, a POST of `body`, or the verb it names)
// through exchangeWithModelServer and takes its whole answer within `limit`: the body of a 200
// answer up to `cap` bytes, of another status up to a short reason's length. A body past its cap
// is a failure.
QCoro::Task<ShortAnswer> askModelServer(QNetworkRequest request, std::optional<QByteArray> body,
                                        std::chrono::milliseconds limit, qint64 cap);

// "the model server sent no answer within 15 seconds" (or "300 ms").
QString noAnswerWithinText(std::chrono::milliseconds limit);

// Why an answer did not come ("could not reach the model server: …", "the model server sent no
// answer within 15 seconds"), or "the model server answered 500: reason" for one that was not
// expected.
QString unexpectedAnswerText(const ShortAnswer &answer);
