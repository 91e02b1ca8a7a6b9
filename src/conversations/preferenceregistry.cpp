// The process-wide registry of open preference stores: each file is read once per run and every
// caller shares its one handle, callers that come while it is read included.
#include "preferenceopen.h"
#include "preferencestore.h"

#include "backgroundjob.h"

namespace {
// Callers waiting for a store that is being read.
QHash<QString, QList<std::coroutine_handle<>>> &openingStores() {
    static QHash<QString, QList<std::coroutine_handle<>>> opening;
    return opening;
}
QHash<QString, std::shared_ptr<PreferenceStore>> &openStores() {
    static QHash<QString, std::shared_ptr<PreferenceStore>> open;
    return open;
}
} // namespace

void PreferenceStore::closeAll() {
    for (const auto &store : std::as_const(openStores()))
        store->waitForWrites(-1);
    openStores().clear();
}

QCoro::Task<std::shared_ptr<PreferenceStore>> PreferenceStore::obtain(QString path,
                                                                      ReadHook onRead) {
    auto &opening = openingStores();
    auto &open = openStores();

    if (auto it = open.constFind(path); it != open.constEnd())
        co_return *it;
    if (opening.contains(path)) {
        // Another caller is reading the file: wait for it and share its handle.
        struct Wait {
            QList<std::coroutine_handle<>> &queue;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) { queue.append(h); }
            void await_resume() const noexcept {}
        };
        Wait wait{opening[path]};
        co_await wait;
        if (auto found = open.constFind(path); found != open.constEnd())
            co_return *found;
        throw PreferenceError("the preference store cannot be read");
    }
    opening.insert(path, {});
    static QThreadPool readers;
    auto reading = onWorker(&readers, [path, onRead = std::move(onRead)] {
        OpenedPreferenceFile opened = openPreferenceFile(path);
        if (opened.ok && onRead)
            onRead(opened.values);
        return opened;
    });
    OpenedPreferenceFile opened = co_await reading;
    if (opened.ok)
        open.insert(path, std::shared_ptr<PreferenceStore>(new PreferenceStore(
                              path, std::move(opened.values), opened.movedAside, opened.copyOwed)));
    const QList<std::coroutine_handle<>> waiting = opening.take(path);
    for (std::coroutine_handle<> h : waiting)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    if (!opened.ok)
        throw PreferenceError(opened.error.toStdString());
    co_return open.value(path);
}
