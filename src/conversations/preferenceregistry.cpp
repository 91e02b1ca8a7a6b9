// The process-wide registry of open preference stores: each file is read once per run and every
// caller shares its one handle, callers that come while it is read included.
#include "preferenceopen.h"
#include "preferencestore.h"

#include "workers.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Stores being read, each with what finishes once its reading has.
QHash<QString, QFuture<void>> &openingStores() {
    static QHash<QString, QFuture<void>> opening;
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
    if (auto it = opening.constFind(path); it != opening.constEnd()) {
        // Another caller is reading the file: wait for it and share its handle.
        const QFuture<void> read = *it;
        co_await read;
        if (auto found = open.constFind(path); found != open.constEnd())
            co_return *found;
        throw PreferenceError("the preference store cannot be read");
    }
    QPromise<void> read;
    read.start();
    opening.insert(path, read.future());
    QFuture<OpenedPreferenceFile> reading =
        QtConcurrent::run(&workers(), [path, onRead = std::move(onRead)] {
            OpenedPreferenceFile opened = openPreferenceFile(path);
            if (opened.ok && onRead)
                onRead(opened.values);
            return opened;
        });
    // Taken out of the future: the store's values, its whole text among them, are held once.
    QCoro::Task<> readingDone = qCoro(QFuture<void>(reading)).waitForFinished();
    co_await readingDone;
    OpenedPreferenceFile opened = reading.takeResult();
    if (opened.ok)
        open.insert(path, std::shared_ptr<PreferenceStore>(new PreferenceStore(
                              path, std::move(opened.values), opened.movedAside, opened.copyOwed)));
    opening.remove(path);
    read.finish();
    if (!opened.ok)
        throw PreferenceError(opened.error.toStdString());
    co_return open.value(path);
}
