#pragma once

#include <QByteArray>
#include <QNetworkReply>

#include <memory>

// How much of an answer the network layer may hold before this thread has read it. A sender
// faster than the window's thread then waits on its socket instead of filling memory, and every
// cap on an answer counts what has really arrived.
inline constexpr qint64 kReadBufferBytes = 1024 * 1024;

// Bounds what the network layer buffers for `reply`; call it before the event loop runs again
// after the request was made.
void boundReadBuffer(QNetworkReply *reply);

// A reply's body taken into memory as it arrives, at most `cap` bytes, or `refusalCap` for the
// body of an answer whose status is not 200: a longer body aborts the reply. The reply's read
// buffer is bounded too. Lives as long as the caller holds it, whatever becomes of the reply.
class BoundedBody {
public:
    BoundedBody(QNetworkReply *reply, qint64 cap, qint64 refusalCap);

    // The body so far; everything the reply brought once it has finished.
    const QByteArray &bytes() const;
    // The body went past the cap and the reply was aborted.
    bool overCap() const;

private:
    struct Taken {
        QByteArray bytes;
        bool overCap = false;
    };
    std::shared_ptr<Taken> _taken = std::make_shared<Taken>();
};
