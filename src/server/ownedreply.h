#pragma once

#include <QNetworkReply>
#include <QPointer>

// A network reply that belongs to one request: when the request is done, however it ends, the
// reply is stopped (a connection still streaming is closed) and deleted.
class OwnedReply {
public:
    explicit OwnedReply(QNetworkReply *reply)
        : _reply(reply) {}
    ~OwnedReply() {
        if (_reply) {
            _reply->abort();
            _reply->deleteLater();
        }
    }
    OwnedReply(const OwnedReply &) = delete;
    OwnedReply &operator=(const OwnedReply &) = delete;

    QNetworkReply *get() const { return _reply; }
    QNetworkReply *operator->() const { return _reply; }

private:
    QPointer<QNetworkReply> _reply;
};
