#include "preferencestore.h"

#include "backgroundjob.h"
#include "settingsfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Loaded {
    bool ok = false;
    QHash<QString, QVariant> values;
};

QString stamp() {
    return QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
}

std::optional<QHash<QString, QVariant>> parseStore(const QByteArray &bytes) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(bytes.constData(), bytes.size());
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    QHash<QString, QVariant> values;
    // `<` rather than the range loop: RapidJSON's iterator `!=` is ambiguous under C++20.
    for (auto m = doc.MemberBegin(), end = doc.MemberEnd(); m < end; ++m) {
        const QString key = QString::fromUtf8(m->name.GetString(), m->name.GetStringLength());
        const rapidjson::Value &v = m->value;
        if (v.IsString())
            values.insert(key, QString::fromUtf8(v.GetString(), v.GetStringLength()));
        else if (v.IsBool())
            values.insert(key, v.GetBool());
        else if (v.IsInt64())
            values.insert(key, static_cast<qint64>(v.GetInt64()));
        else
            return std::nullopt;
    }
    return values;
}

QByteArray serialize(const QHash<QString, QVariant> &values) {
    // Sorted keys keep the file stable from one write to the next.
    QStringList keys = values.keys();
    keys.sort();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    for (const QString &key : keys) {
        const QByteArray k = key.toUtf8();
        w.Key(k.constData(), static_cast<rapidjson::SizeType>(k.size()));
        const QVariant &v = values[key];
        switch (v.typeId()) {
        case QMetaType::Bool:
            w.Bool(v.toBool());
            break;
        case QMetaType::LongLong:
            w.Int64(v.toLongLong());
            break;
        default: {
            const QByteArray s = v.toString().toUtf8();
            w.String(s.constData(), static_cast<rapidjson::SizeType>(s.size()));
        }
        }
    }
    w.EndObject();
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

bool saveAtomically(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

Loaded load(const QString &path) {
    QFileInfo info(path);
    if (!info.exists())
        return {true, {}};
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return {true, {}};
    if (auto values = parseStore(bytes))
        return {true, std::move(*values)};
    // Unreadable as a store: keep the file for the user and start empty.
    QFile::rename(path, path + u".unreadable-"_s + stamp());
    return {true, {}};
}

} // namespace

PreferenceStore::PreferenceStore(QString path, QHash<QString, QVariant> values)
    : _path(std::move(path))
    , _values(std::move(values)) {
    _writer.setMaxThreadCount(1);
}

PreferenceStore::~PreferenceStore() {
    _writer.waitForDone();
}

QString PreferenceStore::defaultPath() {
    return settingsFolder() + u"/preferences.json"_s;
}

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
        store->_writer.waitForDone();
    openStores().clear();
}

QCoro::Task<std::shared_ptr<PreferenceStore>> PreferenceStore::obtain(QString path) {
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
        if (auto it = open.constFind(path); it != open.constEnd())
            co_return *it;
        throw PreferenceError("the preference store cannot be read");
    }
    opening.insert(path, {});
    static QThreadPool readers;
    auto reading = onWorker(&readers, [path] { return load(path); });
    Loaded loaded = co_await reading;
    if (loaded.ok)
        open.insert(path, std::shared_ptr<PreferenceStore>(
                              new PreferenceStore(path, std::move(loaded.values))));
    const QList<std::coroutine_handle<>> waiting = opening.take(path);
    for (std::coroutine_handle<> h : waiting)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    if (!loaded.ok)
        throw PreferenceError("the preference store cannot be read");
    co_return open.value(path);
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
    return get<QString>(key, QMetaType::QString);
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const {
    return get<qint64>(key, QMetaType::LongLong);
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const {
    return get<bool>(key, QMetaType::Bool);
}

std::optional<QString> PreferenceStore::rawText(const QString &key) const {
    const auto it = _values.constFind(key);
    if (it == _values.constEnd())
        return std::nullopt;
    return it->toString();
}

QCoro::Task<> PreferenceStore::setString(const QString &key, const QString &value) {
    return write(key, value);
}

QCoro::Task<> PreferenceStore::setInt(const QString &key, qint64 value) {
    return write(key, QVariant::fromValue(value));
}

QCoro::Task<> PreferenceStore::setBool(const QString &key, bool value) {
    return write(key, value);
}

QCoro::Task<> PreferenceStore::write(const QString &key, QVariant value) {
    _values.insert(key, std::move(value));
    {
        std::lock_guard lock(_pending->mutex);
        _pending->latest = _values;
        _pending->latestGeneration = ++_generation;
    }
    co_await flushed();
}

QCoro::Task<> PreferenceStore::flushed() {
    // Runs after every job queued before it: by then the newest values are on disk.
    auto job = onWorker(&_writer, [pending = _pending, path = _path] {
        QHash<QString, QVariant> values;
        quint64 generation;
        {
            std::lock_guard lock(pending->mutex);
            if (pending->latestGeneration <= pending->writtenGeneration)
                return;
            values = pending->latest;
            generation = pending->latestGeneration;
        }
        saveAtomically(path, serialize(values));
        std::lock_guard lock(pending->mutex);
        pending->writtenGeneration = std::max(pending->writtenGeneration, generation);
    });
    co_await job;
}

QCoro::Task<QString> PreferenceStore::writeSideFile(const QString &baseName,
                                                    const QByteArray &content) {
    const QString dir = QFileInfo(_path).absolutePath();
    const QString file = dir + u'/' + baseName + u'-' + stamp() + u".json"_s;
    auto job = onWorker(&_writer, [file, content] { return saveAtomically(file, content); });
    const bool ok = co_await job;
    co_return ok ? file : QString();
}
