#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>

// Suspends a coroutine until a network reply's head is there (the status line and headers of the
// answer, not of a redirect being followed) or the reply has ended, or a time limit passes.
// Kept rather than QCoro's waits: QCoro 0.8 waits for one signal, not for the head or the end,
// whichever comes first. The coroutine resumes from the event loop, never inside the reply's own
// signal, so the code after the wait may close or delete the reply; a reply deleted meanwhile
// ends the wait too. The wait lives in a local; what is co_awaited is a plain handle to it
// (g++ 12 copies and destroys co_await operands more than once):
//     HeadWait head(reply, limit);
//     const bool inTime = co_await head.reached();
class HeadWait {
public:
    static constexpr std::chrono::milliseconds noLimit{-1};

    explicit HeadWait(QNetworkReply *reply, std::chrono::milliseconds limit = noLimit);
    ~HeadWait();
    HeadWait(const HeadWait &) = delete;
    HeadWait &operator=(const HeadWait &) = delete;

    struct Awaiter {
        HeadWait *wait;
        bool await_ready() const { return wait->isReached(); }
        void await_suspend(std::coroutine_handle<> awaiting) { wait->suspend(awaiting); }
        // False when the time limit passed first.
        bool await_resume() const { return !wait->_timedOut; }
    };
    Awaiter reached() { return Awaiter{this}; }

private:
    // True once the head is there, or the reply is gone or finished.
    bool isReached() const;
    void suspend(std::coroutine_handle<> awaiting);
    void check();
    void wake();

    QPointer<QNetworkReply> _reply;
    std::chrono::milliseconds _limit;
    std::unique_ptr<QObject> _listener;
    QPointer<QTimer> _timer;
    std::coroutine_handle<> _awaiting;
    bool _timedOut = false;
};
