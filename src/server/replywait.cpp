#include "replywait.h"

#include <QCoreApplication>
#include <QTimer>

ReplyWait::ReplyWait(QNetworkReply *reply, Until until, std::chrono::milliseconds limit)
    : _reply(reply)
    , _until(until)
    , _limit(limit) {}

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

void ReplyWait::suspend(std::coroutine_handle<> awaiting) {
    _awaiting = awaiting;
    _listener = std::make_unique<QObject>();
    QObject *listener = _listener.get();
    const auto check = [this] {
        if (isReached())
            wake();
    };
    QObject::connect(_reply, &QNetworkReply::metaDataChanged, listener, check);
    QObject::connect(_reply, &QNetworkReply::readyRead, listener, check);
    QObject::connect(_reply, &QNetworkReply::finished, listener, check);
    QObject::connect(_reply, &QObject::destroyed, listener, [this] { wake(); });
    if (_limit >= std::chrono::milliseconds::zero()) {
        _timer = new QTimer(listener);
        _timer->setSingleShot(true);
        QObject::connect(_timer, &QTimer::timeout, listener, [this] {
            _timedOut = true;
            wake();
        });
        _timer->start(_limit);
    }
}

void ReplyWait::wake() {
    if (!_awaiting)
        return;
    const std::coroutine_handle<> awaiting = std::exchange(_awaiting, {});
    // Nothing may call back into this wait once the coroutine can go on and end it. The lambda
    // now running stays valid until it returns, and it touches nothing after this.
    QObject *listener = _listener.release();
    if (_reply)
        QObject::disconnect(_reply, nullptr, listener, nullptr);
    if (_timer) {
        _timer->stop();
        QObject::disconnect(_timer, nullptr, listener, nullptr);
    }
    listener->deleteLater();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
}
