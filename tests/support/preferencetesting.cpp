// Single-value writes and reads of a preference store, as the tests use them.
#include "preferencetesting.h"

#include "workers.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QCoro::Task<> setOne(std::shared_ptr<PreferenceStore> store, QString key, QVariant value) {
    QList<std::pair<QString, QVariant>> values;
    values.append(std::pair(std::move(key), std::move(value)));
    co_await store->setValues(std::move(values));
}
} // namespace

QCoro::Task<> setString(std::shared_ptr<PreferenceStore> store, QString key, QString value) {
    return setOne(std::move(store), std::move(key), std::move(value));
}

QCoro::Task<> setInt(std::shared_ptr<PreferenceStore> store, QString key, qint64 value) {
    return setOne(std::move(store), std::move(key), QVariant::fromValue(value));
}

QCoro::Task<> setBool(std::shared_ptr<PreferenceStore> store, QString key, bool value) {
    return setOne(std::move(store), std::move(key), value);
}

std::optional<QString> rawText(const PreferenceStore &store, const QString &key) {
    // Each typed read throws for a value of another type: the one that does not says the type.
    try {
        if (const auto utf8 = store.getUtf8(key))
            return QString::fromUtf8(*utf8);
        return std::nullopt;
    } catch (const PreferenceError &) {
    }
    try {
        return QVariant(*store.getBool(key)).toString();
    } catch (const PreferenceError &) {
    }
    return QString::number(*store.getInt(key));
}

QCoro::Task<> flushed(std::shared_ptr<PreferenceStore> store) {
    // The store's writes run one after another on its own thread; waiting for that thread to be
    // idle is done off the caller's thread, so that the caller's event loop goes on.
    QFuture<void> idle = QtConcurrent::run(&workers(), [store] { store->waitForWrites(-1); });
    co_await idle;
}
