#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>

// Suspends a coroutine until a network reply reaches a point, or a time limit passes. The
// coroutine resumes from the event loop, never inside the reply's own signal, so the code after
// the wait may close or delete the reply. The wait lives in a local; what is co_awaited is a
// plain handle to it (g++ 12 copies and destroys co_await operands more than once):
//     ReplyWait head(reply, ReplyWait::Head, limit);
//     const bool inTime = co_await head.reached();
class ReplyWait {
public:
    enum Until {
        Head,     // the status line and headers are there, or the reply has ended
        Data,     // body bytes can be read, or the reply has ended
        Finished, // the reply has ended, body and all
    };
    static constexpr std::chrono::milliseconds noLimit{-1};

    ReplyWait(QNetworkReply *reply, Until until, std::chrono::milliseconds limit = noLimit);
    ~ReplyWait();
    ReplyWait(const ReplyWait &) = delete;
    ReplyWait &operator=(const ReplyWait &) = delete;

    struct Awaiter {
        ReplyWait *wait;
        bool await_ready() const { return wait->isReached(); }
        void await_suspend(std::coroutine_handle<> awaiting) { wait->suspend(awaiting); }
        // False when the time limit passed first.
        bool await_resume() const { return !wait->_timedOut; }
    };
    Awaiter reached() { return Awaiter{this}; }

private:
    bool isReached() const;
    void suspend(std::coroutine_handle<> awaiting);
    void wake();

    QPointer<QNetworkReply> _reply;
    Until _until;
    std::chrono::milliseconds _limit;
    std::unique_ptr<QObject> _listener;
    QPointer<QTimer> _timer;
    std::coroutine_handle<> _awaiting;
    bool _timedOut = false;
};
