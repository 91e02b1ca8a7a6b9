#include "headwait.h"

#include <QCoreApplication>

namespace {

bool isFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

HeadWait::HeadWait(QNetworkReply *reply, std::chrono::milliseconds limit)
    : _reply(reply)
    , _limit(limit) {}

HeadWait::~HeadWait() = default;

bool HeadWait::isReached() const {
    if (!_reply || _reply->isFinished())
        return true;
    // The head of a redirect that is being followed is not the answer's.
    const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && !isFollowedRedirect(status.toInt());
}

void HeadWait::suspend(std::coroutine_handle<> awaiting) {
    _awaiting = awaiting;
    _listener = std::make_unique<QObject>();
    QObject *listener = _listener.get();
    const auto onProgress = [this] { check(); };
    QObject::connect(_reply, &QNetworkReply::metaDataChanged, listener, onProgress);
    QObject::connect(_reply, &QNetworkReply::readyRead, listener, onProgress);
    QObject::connect(_reply, &QNetworkReply::finished, listener, onProgress);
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

void HeadWait::check() {
    if (isReached())
        wake();
}

void HeadWait::wake() {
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
