#pragma once

#include "preferencefile.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

// A store read or written with the wrong type, or a store that cannot be opened.
class PreferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one write of the file came to.
struct StoreWrite {
    bool ok = true;
    // Why the file could not be written, in words for the user.
    QString error;
    // Where the file as it was on disk was kept before this write replaced it, if it was.
    QString keptCopy;
};

// The persisted key-value store of typed values (string, integer, boolean): one JSON file,
// replaced atomically on every write. Values change in memory at once; the file is written on a
// worker thread, in order, and a burst of writes is folded into as few file writes as possible.
class PreferenceStore {
public:
    ~PreferenceStore();

    // The store kept in `path`, opened once per run; every caller gets the same handle. A file
    // that is not a readable store is moved aside (see README) and the store starts empty.
    // `onRead`, when given to the call that reads the file, is called on the reading thread with
    // the values as read, before the store is handed out: a caller can begin work on a large
    // value without waiting for the window's thread.
    // The registry of open stores behind obtain() and closeAll() is in preferenceregistry.cpp.
    using ReadHook = std::function<void(const QHash<QString, QVariant> &values)>;
    static QCoro::Task<std::shared_ptr<PreferenceStore>> obtain(QString path, ReadHook onRead = {});
    static QString defaultPath();
    // Waits for every write, then forgets the open stores: the next obtain() reads the file
    // again, as a new run of the application would.
    static void closeAll();

    // Absent keys give nullopt; a value of another type throws PreferenceError.
    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    // Whether the store has a value for `key`, of whatever type.
    bool holds(const QString &key) const { return _values.contains(key); }
    // A string value in UTF-8, without a detour through QString.
    std::optional<QByteArray> getUtf8(const QString &key) const;

    // Several keys in one replace of the file. Values are QString, qint64, bool or a
    // std::shared_ptr<const DeferredText>.
    QCoro::Task<StoreWrite> setValues(QList<std::pair<QString, QVariant>> values);

    // Holds `value` for `key` in memory without writing it: for a value that stands for what is
    // held already in a lighter form, such as a text made again from what was read from it.
    void holdInMemory(const QString &key, QVariant value);

    // The file held something the program could not take in: before the file is next replaced,
    // a copy of it as it is on disk is kept beside it (see README); without that copy nothing is
    // replaced.
    void keepCopyBeforeReplacing();
    // Keeps that copy now if one is still owed; keptCopy names it.
    QCoro::Task<StoreWrite> keepCopyNow();
    // Where an unreadable file was moved at opening; empty when none was.
    QString movedAside() const { return _movedAside; }

    QString path() const { return _path; }
    // Blocks until the writes queued so far are on disk, at most `timeoutMs`; false on timeout.
    bool waitForWrites(int timeoutMs);

private:
    struct Pending {
        std::mutex mutex;
        QHash<QString, QVariant> latest;
        quint64 latestGeneration = 0;
        quint64 attemptedGeneration = 0;
        StoreWrite lastWrite;
        bool copyOwed = false;
    };

    PreferenceStore(QString path, QHash<QString, QVariant> values, QString movedAside,
                    bool copyOwed);
    QCoro::Task<StoreWrite> write();
    template <typename T>
    std::optional<T> get(const QString &key, int typeId) const;

    QString _path;
    QString _movedAside;
    QHash<QString, QVariant> _values;
    quint64 _generation = 0;
    std::shared_ptr<Pending> _pending = std::make_shared<Pending>();
    // A thread of its own, not the workers': the writes run in the order made, and waitForWrites
    // waits for them alone.
    QThreadPool _writer;
};
