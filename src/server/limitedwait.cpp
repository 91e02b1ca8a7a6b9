#include "limitedwait.h"

#include <QCoreApplication>

LimitedWait::~LimitedWait() = default;

void LimitedWait::suspend(std::coroutine_handle<> awaiting) {
    _awaiting = awaiting;
    _listener = std::make_unique<QObject>();
    QObject *listener = _listener.get();
    watch(listener);
    if (QObject *watched = source())
        QObject::connect(watched, &QObject::destroyed, listener, [this] { wake(); });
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

void LimitedWait::wake() {
    if (!_awaiting)
        return;
    const std::coroutine_handle<> awaiting = std::exchange(_awaiting, {});
    // Nothing may call back into this wait once the coroutine can go on and end it. The lambda
    // now running stays valid until it returns, and it touches nothing after this.
    QObject *listener = _listener.release();
    if (QObject *watched = source())
        QObject::disconnect(watched, nullptr, listener, nullptr);
    if (_timer) {
        _timer->stop();
        QObject::disconnect(_timer, nullptr, listener, nullptr);
    }
    listener->deleteLater();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
}
