// The preference store: typed values held in memory, and their writes to the file on a worker
// thread, a burst of them folded into as few replaces of the file as possible.
#include "preferencestore.h"
#include "preferencecopies.h"
#include "preferencereplace.h"

#include "settingsfolder.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

PreferenceStore::PreferenceStore(QString path, QHash<QString, QVariant> values, QString movedAside,
                                 bool copyOwed)
    : _path(std::move(path))
    , _movedAside(std::move(movedAside))
    , _values(std::move(values)) {
    _pending->copyOwed = copyOwed;
    _writer.setMaxThreadCount(1);
}

PreferenceStore::~PreferenceStore() {
    _writer.waitForDone();
}

QString PreferenceStore::defaultPath() {
    return settingsFolder() + u"/preferences.json"_s;
}

template <typename T>
std::optional<T> PreferenceStore::get(const QString &key, int typeId) const {
    const auto it = _values.constFind(key);
    if (it == _values.constEnd())
        return std::nullopt;
    if (it->typeId() != typeId)
        throw PreferenceError("a stored value has another type than the one asked for");
    return it->value<T>();
}

std::optional<QString> PreferenceStore::getString(const QString &key) const {
    if (const auto utf8 = getUtf8(key)) {
        const auto it = _values.constFind(key);
        return it->typeId() == QMetaType::QString ? it->toString() : QString::fromUtf8(*utf8);
    }
    return std::nullopt;
}

std::optional<QByteArray> PreferenceStore::getUtf8(const QString &key) const {
    const auto it = _values.constFind(key);
    if (it == _values.constEnd())
        return std::nullopt;
    if (!isPreferenceString(*it))
        throw PreferenceError("a stored value has another type than the one asked for");
    return preferenceUtf8(*it);
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const {
    return get<qint64>(key, QMetaType::LongLong);
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const {
    return get<bool>(key, QMetaType::Bool);
}

QCoro::Task<StoreWrite> PreferenceStore::setValues(QList<std::pair<QString, QVariant>> values) {
    for (auto &[key, value] : values)
        _values.insert(key, std::move(value));
    {
        std::lock_guard lock(_pending->mutex);
        _pending->latest = _values;
        _pending->latestGeneration = ++_generation;
    }
    co_return co_await write();
}

void PreferenceStore::holdInMemory(const QString &key, QVariant value) {
    _values.insert(key, std::move(value));
}

void PreferenceStore::keepCopyBeforeReplacing() {
    std::lock_guard lock(_pending->mutex);
    _pending->copyOwed = true;
}

QCoro::Task<StoreWrite> PreferenceStore::keepCopyNow() {
    QFuture<StoreWrite> job = QtConcurrent::run(&_writer, [pending = _pending, path = _path] {
        {
            std::lock_guard lock(pending->mutex);
            if (!pending->copyOwed)
                return StoreWrite{};
        }
        StoreWrite kept = keepPreferenceCopy(path);
        std::lock_guard lock(pending->mutex);
        if (kept.ok)
            pending->copyOwed = false;
        return kept;
    });
    co_return co_await job;
}

QCoro::Task<StoreWrite> PreferenceStore::write() {
    // Runs after every job queued before it: by then the newest values are on disk.
    QFuture<StoreWrite> job = QtConcurrent::run(&_writer, [pending = _pending, path = _path] {
        QHash<QString, QVariant> values;
        quint64 generation;
        bool copyOwed;
        {
            std::lock_guard lock(pending->mutex);
            if (pending->latestGeneration <= pending->attemptedGeneration)
                return pending->lastWrite;
            values = pending->latest;
            generation = pending->latestGeneration;
            copyOwed = pending->copyOwed;
        }
        StoreWrite outcome;
        if (copyOwed)
            outcome = keepPreferenceCopy(path);
        const bool copyKept = copyOwed && outcome.ok;
        if (outcome.ok) {
            if (const auto error = replacePreferenceFile(path, values))
                outcome = {false, *error, outcome.keptCopy};
        }
        std::lock_guard lock(pending->mutex);
        if (copyKept)
            pending->copyOwed = false;
        pending->attemptedGeneration = std::max(pending->attemptedGeneration, generation);
        pending->lastWrite = outcome;
        // The copy is reported once, by the write that made it.
        pending->lastWrite.keptCopy.clear();
        return outcome;
    });
    co_return co_await job;
}

bool PreferenceStore::waitForWrites(int timeoutMs) {
    return _writer.waitForDone(timeoutMs);
}
