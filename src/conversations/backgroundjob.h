#pragma once

#include <QCoreApplication>
#include <QThreadPool>

#include <coroutine>
#include <optional>
#include <type_traits>

// Runs fn on a thread of `pool` and resumes the awaiting coroutine on the application's thread
// with fn's result. Keep the job in a local and co_await that: g++ 12 destroys an awaitable
// temporary that holds a lambda twice.
//     auto job = onWorker(&pool, [] { return work(); });
//     auto result = co_await job;
template <typename Fn>
class WorkerJob {
public:
    using Result = std::invoke_result_t<Fn>;

    WorkerJob(QThreadPool *pool, Fn fn)
        : _pool(pool)
        , _fn(std::move(fn)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        _pool->start([this, awaiting] {
            if constexpr (std::is_void_v<Result>)
                _fn();
            else
                _result.emplace(_fn());
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [awaiting] { awaiting.resume(); },
                Qt::QueuedConnection);
        });
    }

    Result await_resume() {
        if constexpr (!std::is_void_v<Result>)
            return std::move(*_result);
    }

private:
    struct Nothing {};
    using Stored = std::conditional_t<std::is_void_v<Result>, Nothing, Result>;

    QThreadPool *_pool;
    Fn _fn;
    std::optional<Stored> _result;
};

template <typename Fn>
WorkerJob<Fn> onWorker(QThreadPool *pool, Fn fn) {
    return WorkerJob<Fn>(pool, std::move(fn));
}
