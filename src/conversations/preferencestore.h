#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QThreadPool>
#include <QVariant>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

// A store read or written with the wrong type, or a store that cannot be opened.
class PreferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The persisted key-value store of typed values (string, integer, boolean): one JSON file,
// replaced atomically on every write. Values change in memory at once; the file is written on a
// worker thread, in order, and a burst of writes is folded into as few file writes as possible.
class PreferenceStore {
public:
    ~PreferenceStore();

    // The store kept in `path`, opened once per run; every caller gets the same handle. A file
    // that is not a readable store is moved aside (see README) and the store starts empty.
    static QCoro::Task<std::shared_ptr<PreferenceStore>> obtain(QString path);
    static QString defaultPath();
    // Waits for every write, then forgets the open stores: the next obtain() reads the file
    // again, as a new run of the application would.
    static void closeAll();

    // Absent keys give nullopt; a value of another type throws PreferenceError.
    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    // The stored value as text whatever its type, for keeping a copy of it.
    std::optional<QString> rawText(const QString &key) const;

    QCoro::Task<> setString(const QString &key, const QString &value);
    QCoro::Task<> setInt(const QString &key, qint64 value);
    QCoro::Task<> setBool(const QString &key, bool value);

    // Writes `content` to a new file beside the store; returns its path, empty on failure.
    QCoro::Task<QString> writeSideFile(const QString &baseName, const QByteArray &content);

    QString path() const { return _path; }
    // Completes when everything written so far is on disk.
    QCoro::Task<> flushed();

private:
    struct Pending {
        std::mutex mutex;
        QHash<QString, QVariant> latest;
        quint64 latestGeneration = 0;
        quint64 writtenGeneration = 0;
    };

    PreferenceStore(QString path, QHash<QString, QVariant> values);
    QCoro::Task<> write(const QString &key, QVariant value);
    template <typename T>
    std::optional<T> get(const QString &key, int typeId) const;

    QString _path;
    QHash<QString, QVariant> _values;
    quint64 _generation = 0;
    std::shared_ptr<Pending> _pending = std::make_shared<Pending>();
    QThreadPool _writer;
};
