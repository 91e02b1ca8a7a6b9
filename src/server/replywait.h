#pragma once

#include "limitedwait.h"

#include <QNetworkReply>
#include <QPointer>

#include <chrono>

// Waits for a network reply to reach a point, or for a time limit (see LimitedWait).
class ReplyWait : public LimitedWait {
public:
    enum Until {
        Head,     // the status line and headers are there, or the reply has ended
        Data,     // body bytes can be read, or the reply has ended
        Finished, // the reply has ended, body and all
    };

    ReplyWait(QNetworkReply *reply, Until until, std::chrono::milliseconds limit = noLimit);
    ~ReplyWait() override;

private:
    bool isReached() const override;
    QObject *source() const override { return _reply; }
    void watch(QObject *listener) override;

    QPointer<QNetworkReply> _reply;
    Until _until;
};
