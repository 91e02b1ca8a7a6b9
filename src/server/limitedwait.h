#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>

// Suspends a coroutine until a watched object reaches a point, or a time limit passes. The
// coroutine resumes from the event loop, never inside the object's own signal, so the code after
// the wait may close or delete the object. The wait lives in a local; what is co_awaited is a
// plain handle to it (g++ 12 copies and destroys co_await operands more than once):
//     ReplyWait head(reply, ReplyWait::Head, limit);
//     const bool inTime = co_await head.reached();
class LimitedWait {
public:
    static constexpr std::chrono::milliseconds noLimit{-1};

    LimitedWait(const LimitedWait &) = delete;
    LimitedWait &operator=(const LimitedWait &) = delete;

    struct Awaiter {
        LimitedWait *wait;
        bool await_ready() const { return wait->isReached(); }
        void await_suspend(std::coroutine_handle<> awaiting) { wait->suspend(awaiting); }
        // False when the time limit passed first.
        bool await_resume() const { return !wait->_timedOut; }
    };
    Awaiter reached() { return Awaiter{this}; }

protected:
    explicit LimitedWait(std::chrono::milliseconds limit)
        : _limit(limit) {}
    virtual ~LimitedWait();

    // True once the point is reached, or the watched object is gone or finished.
    virtual bool isReached() const = 0;
    // The watched object, or null once it is gone.
    virtual QObject *source() const = 0;
    // Connects the source's progress signals, in the context of `listener`, to check().
    virtual void watch(QObject *listener) = 0;

    void check() {
        if (isReached())
            wake();
    }

private:
    void suspend(std::coroutine_handle<> awaiting);
    void wake();

    std::chrono::milliseconds _limit;
    std::unique_ptr<QObject> _listener;
    QPointer<QTimer> _timer;
    std::coroutine_handle<> _awaiting;
    bool _timedOut = false;
};
