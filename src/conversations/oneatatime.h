#pragma once

#include "workers.h"

#include <QFuture>

#include <type_traits>

// Jobs that run on the workers one after another, in the order given: each begins once the one
// before it has ended. Used from one thread.
//     QFuture<Result> job = queue.run([] { return work(); });
class OneAtATime {
public:
    template <typename Fn>
    QFuture<std::invoke_result_t<Fn>> run(Fn fn) {
        QFuture<std::invoke_result_t<Fn>> job = _last.then(&workers(), std::move(fn));
        // A future of its own: the job's result stays with the job's future alone.
        _last = job.then([](QFuture<std::invoke_result_t<Fn>>) {});
        return job;
    }

private:
    QFuture<void> _last = QtFuture::makeReadyFuture();
};
