#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class SentOnceBody;

// How far an exchange waits: for the answer's head (or its end, if it ends first), or for its end,
// body and all.
enum class ExchangeWait { Head, Finished };

// Where a request to the model server stands once its wait is over.
struct ModelServerExchange {
    // The reply that answers, past every redirect; the caller owns it (see OwnedReply).
    QNetworkReply *reply = nullptr;
    // With a POST: the body that reply sends.
    QPointer<SentOnceBody> body;
    // False when the time limit passed first.
    bool inTime = true;
    // A redirect that was not followed, in the network layer's words: `reply` has been aborted.
    std::optional<QString> refusedRedirect;
};

// Sends `request` (made by modelServerRequest), a GET, or a POST of `body` (or, when the
// request's CustomVerbAttribute names one, that verb with `body`), and waits until its
// answer reaches `until` or `limit` passes. Its credentials, the API key and the base URL's user
// and password, stay with the origin (scheme, host and port) of the request's URL: a redirect
// within it is followed with them, a redirect to another origin is asked anew without them, and
// one from https to http is refused. `began` is given every reply as soon as it is made (the
// first and each one asked anew), before any of its answer can be read; `goOn`, when given, is
// asked before a redirect is asked anew.
QCoro::Task<ModelServerExchange>
exchangeWithModelServer(QNetworkRequest request, std::optional<QByteArray> body, ExchangeWait until,
                        std::chrono::milliseconds limit, std::function<void(QNetworkReply *)> began,
                        std::function<bool()> goOn = {});
