#include "preferencestore.h"
#include "preferencefile.h"

#include "backgroundjob.h"
#include "largebuffer.h"
#include "settingsfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

using namespace Qt::Literals::StringLiterals;

namespace {

using Deferred = std::shared_ptr<const DeferredText>;

struct Loaded {
    bool ok = false;
    QString error;
    QHash<QString, QVariant> values;
    QString movedAside;
    bool copyOwed = false;
};

// A free name beside `path` for keeping a copy of it: path.unread-YYYYMMDD-HHMMSS[-N].
QString asideName(const QString &path) {
    const QString base =
        path + u".unread-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

bool isString(const QVariant &v) {
    const int type = v.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray ||
           type == qMetaTypeId<Deferred>();
}

QByteArray utf8Of(const QVariant &v) {
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (v.typeId() == qMetaTypeId<Deferred>())
        return v.value<Deferred>()->utf8();
    return v.toString().toUtf8();
}

// Whether the JSON text has an escape that may stand for a low surrogate (\uDC00-\uDFFF): the
// only way its parsed texts can be other than UTF-8 when the file itself is. Our own writer
// never writes one.
bool mayEscapeLowSurrogate(QByteArrayView json) {
    return json.contains("\\uD") || json.contains("\\ud");
}

bool textsAreUtf8(const rapidjson::Value &object) {
    for (auto m = object.MemberBegin(), end = object.MemberEnd(); m < end; ++m) {
        if (!QByteArrayView(m->name.GetString(), m->name.GetStringLength()).isValidUtf8())
            return false;
        if (m->value.IsString() &&
            !QByteArrayView(m->value.GetString(), m->value.GetStringLength()).isValidUtf8())
            return false;
    }
    return true;
}

std::optional<QHash<QString, QVariant>> parseStore(QByteArray bytes) {
    // The encoding is checked once up front (Qt's check is vectorised), then the text is parsed
    // in place: no allocation per string while parsing.
    if (!bytes.isValidUtf8())
        return std::nullopt;
    const bool mayHoldLoneSurrogate = mayEscapeLowSurrogate(bytes);
    rapidjson::Document doc;
    doc.ParseInsitu<rapidjson::kParseIterativeFlag>(bytes.data());
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    // The parser refuses a lone high surrogate escape but turns a lone low one into bytes that
    // are not UTF-8; such a text is refused alike, or it would be written back as a file that
    // no longer reads.
    if (mayHoldLoneSurrogate && !textsAreUtf8(doc))
        return std::nullopt;
    // The longest string (the conversations) is not copied: it is moved to the front of the
    // file's own buffer once everything else has been read out of it, and that buffer is kept.
    const rapidjson::Value *longest = nullptr;
    QString longestKey;
    for (auto m = doc.MemberBegin(), end = doc.MemberEnd(); m < end; ++m) {
        if (m->value.IsString() &&
            (!longest || m->value.GetStringLength() > longest->GetStringLength())) {
            longest = &m->value;
            longestKey = QString::fromUtf8(m->name.GetString(), m->name.GetStringLength());
        }
    }
    QHash<QString, QVariant> values;
    // `<` rather than the range loop: RapidJSON's iterator `!=` is ambiguous under C++20.
    for (auto m = doc.MemberBegin(), end = doc.MemberEnd(); m < end; ++m) {
        const QString key = QString::fromUtf8(m->name.GetString(), m->name.GetStringLength());
        const rapidjson::Value &v = m->value;
        // Strings stay in UTF-8 until asked for: the conversations are read from it directly.
        // A key given twice keeps its last value, the longest string included.
        if (&v == longest) {
            values.remove(key);
            continue;
        }
        if (longest && &v > longest && key == longestKey)
            longest = nullptr;
        if (v.IsString())
            values.insert(key, QByteArray(v.GetString(), v.GetStringLength()));
        else if (v.IsBool())
            values.insert(key, v.GetBool());
        else if (v.IsInt64())
            values.insert(key, static_cast<qint64>(v.GetInt64()));
        else
            return std::nullopt;
    }
    if (longest) {
        const qsizetype length = longest->GetStringLength();
        std::memmove(bytes.data(), longest->GetString(), size_t(length));
        bytes.truncate(length);
        values.insert(longestKey, std::move(bytes));
    }
    return values;
}

// The file's text, handed to `put` in pieces one after another: compact, sorted keys keep the
// file stable from one write to the next. A deferred text goes in as the pieces it gives,
// uncopied and never held whole. False when `put` said so.
bool writeFileText(const QHash<QString, QVariant> &values, const DeferredText::PieceSink &put) {
    QStringList keys = values.keys();
    keys.sort();
    rapidjson::StringBuffer buffer;
    const auto putBuffer = [&] {
        const bool ok = put(QByteArrayView(buffer.GetString(), qsizetype(buffer.GetSize())));
        buffer.Clear();
        return ok;
    };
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
        default:
            if (v.typeId() == qMetaTypeId<Deferred>()) {
                // The writer places the separator and the opening quote; the text follows as
                // the value gives it, then the closing quote.
                w.RawValue("\"", 1, rapidjson::kStringType);
                if (!putBuffer() || !v.value<Deferred>()->writeJson(put))
                    return false;
                buffer.Put('"');
            } else {
                const QByteArray s = utf8Of(v);
                w.String(s.constData(), static_cast<rapidjson::SizeType>(s.size()));
            }
        }
    }
    w.EndObject();
    return putBuffer();
}

// Where a new text of the store at `path` is finished before it takes the store's name.
// QSaveFile links a finished file in over an existing one through a name it makes up
// ("<name>.XXXXXX") and a rename, and a process killed between the two leaves that file behind
// for good. Committed under this name, which no save leaves in place, the link is direct; the
// file then takes the store's name in one rename. A kill between the two leaves only this name,
// which the next opening removes.
QString nextName(const QString &path) {
    return path + u".next"_s;
}

// Replaces `path` with the file's text for `values` in one step, the data on disk before the
// file takes the name; the reason on failure.
std::optional<QString> saveAtomically(const QString &path, const QHash<QString, QVariant> &values) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString next = nextName(path);
    QFile::remove(next);
    QSaveFile file(next);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Small pieces are gathered into writes of about a megabyte; large ones go as they are.
    constexpr qsizetype kGathered = 1024 * 1024;
    QByteArray gathered;
    gathered.reserve(kGathered);
    const auto write = [&file](QByteArrayView bytes) {
        return file.write(bytes.data(), bytes.size()) == bytes.size();
    };
    const auto put = [&](QByteArrayView piece) {
        if (gathered.size() + piece.size() > kGathered) {
            if (!write(gathered))
                return false;
            gathered.clear();
        }
        if (piece.size() >= kGathered)
            return write(piece);
        gathered.append(piece);
        return true;
    };
    bool written = writeFileText(values, put);
    if (written && !gathered.isEmpty())
        written = write(gathered);
    if (!written) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // Flushes and syncs the data to disk, then links it in as `next`; then over `path`.
    if (!file.commit())
        return file.errorString();
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(next).toStdString(),
                            QFile::encodeName(path).toStdString(), failed);
    if (failed) {
        QFile::remove(next);
        return u"%1 could not be replaced: %2"_s.arg(QDir::toNativeSeparators(path),
                                                     QString::fromStdString(failed.message()));
    }
    return std::nullopt;
}

// Keeps a copy of the file at `path` as it is on disk; ok with no copy when there is no file.
StoreWrite keepCopy(const QString &path) {
    if (!QFileInfo::exists(path))
        return {};
    const QString aside = asideName(path);
    QFile file(path);
    if (!file.copy(aside))
        return {false,
                u"a copy of the saved data that could not be read could not be kept (%1)"_s.arg(
                    file.errorString()),
                {}};
    return {true, {}, aside};
}

Loaded load(const QString &path) {
    QFile::remove(nextName(path)); // a save cut short before its last step
    QFileInfo info(path);
    if (!info.exists())
        return {true, {}, {}, {}, false};
    QFile file(path);
    if (!info.isFile())
        return {false, u"%1 is not a file"_s.arg(QDir::toNativeSeparators(path)), {}, {}, false};
    if (!file.open(QIODevice::ReadOnly))
        return {false, file.errorString(), {}, {}, false};
    QByteArray bytes = largeBuffer(file.size());
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return {false, file.errorString(), {}, {}, false};
    bytes.truncate(got);
    file.close();
    if (bytes.isEmpty())
        return {true, {}, {}, {}, false};
    if (auto values = parseStore(std::move(bytes)))
        return {true, {}, std::move(*values), {}, false};
    // Unreadable as a store: keep the file for the user and start empty. Where it cannot be
    // moved, a copy is owed before the file is replaced.
    const QString aside = asideName(path);
    if (QFile::rename(path, aside))
        return {true, {}, {}, aside, false};
    return {true, {}, {}, {}, true};
}

} // namespace

bool DeferredText::writeJson(const PieceSink &put) const {
    return put(jsonStringContent(utf8()));
}

QByteArray jsonStringContent(QByteArrayView utf8) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
    // Without the quotes the writer put around it.
    return QByteArray(buffer.GetString() + 1, qsizetype(buffer.GetSize()) - 2);
}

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
        if (auto it = open.constFind(path); it != open.constEnd())
            co_return *it;
        throw PreferenceError("the preference store cannot be read");
    }
    opening.insert(path, {});
    static QThreadPool readers;
    auto reading = onWorker(&readers, [path, onRead = std::move(onRead)] {
        Loaded loaded = load(path);
        if (loaded.ok && onRead)
            onRead(loaded.values);
        return loaded;
    });
    Loaded loaded = co_await reading;
    if (loaded.ok) {
        std::shared_ptr<PreferenceStore> store(new PreferenceStore(path, std::move(loaded.values)));
        store->_movedAside = loaded.movedAside;
        store->_pending->copyOwed = loaded.copyOwed;
        open.insert(path, std::move(store));
    }
    const QList<std::coroutine_handle<>> waiting = opening.take(path);
    for (std::coroutine_handle<> h : waiting)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    if (!loaded.ok)
        throw PreferenceError(loaded.error.toStdString());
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
    if (!isString(*it))
        throw PreferenceError("a stored value has another type than the one asked for");
    return utf8Of(*it);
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
    return isString(*it) ? QString::fromUtf8(utf8Of(*it)) : it->toString();
}

namespace {
QCoro::Task<> ignoreOutcome(QCoro::Task<StoreWrite> write) {
    co_await write;
}

QList<std::pair<QString, QVariant>> oneValue(const QString &key, QVariant value) {
    QList<std::pair<QString, QVariant>> values;
    values.append(std::pair(key, std::move(value)));
    return values;
}
} // namespace

QCoro::Task<> PreferenceStore::setString(const QString &key, const QString &value) {
    return ignoreOutcome(setValues(oneValue(key, value)));
}

QCoro::Task<> PreferenceStore::setInt(const QString &key, qint64 value) {
    return ignoreOutcome(setValues(oneValue(key, QVariant::fromValue(value))));
}

QCoro::Task<> PreferenceStore::setBool(const QString &key, bool value) {
    return ignoreOutcome(setValues(oneValue(key, value)));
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
    auto job = onWorker(&_writer, [pending = _pending, path = _path] {
        {
            std::lock_guard lock(pending->mutex);
            if (!pending->copyOwed)
                return StoreWrite{};
        }
        StoreWrite kept = keepCopy(path);
        std::lock_guard lock(pending->mutex);
        if (kept.ok)
            pending->copyOwed = false;
        return kept;
    });
    co_return co_await job;
}

QCoro::Task<> PreferenceStore::flushed() {
    return ignoreOutcome(write());
}

QCoro::Task<StoreWrite> PreferenceStore::write() {
    // Runs after every job queued before it: by then the newest values are on disk.
    auto job = onWorker(&_writer, [pending = _pending, path = _path] {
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
            outcome = keepCopy(path);
        const bool copyKept = copyOwed && outcome.ok;
        if (outcome.ok) {
            if (const auto error = saveAtomically(path, values))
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

std::optional<QHash<QString, QVariant>> readPreferenceFile(QByteArray bytes) {
    return parseStore(std::move(bytes));
}

QByteArray writePreferenceFile(const QHash<QString, QVariant> &values) {
    QByteArray file;
    writeFileText(values, [&file](QByteArrayView piece) {
        file += piece;
        return true;
    });
    return file;
}
