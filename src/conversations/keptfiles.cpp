#include "keptfiles.h"

#include "messagefilesjson.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>

#include <limits>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

// The largest kept file read back: far above what a question sends (2 MiB of text, pictures
// scaled down), so a file swapped for a huge one is refused before it is read.
constexpr qint64 kLargestKept = qint64(64) * 1024 * 1024;

// Keeping, releasing and removing take turns: a removal never runs between a keep's look at a
// file and the release of its question.
struct Holds {
    std::mutex mutex;
    // Each held hash: the turn at which its question joined the messages, or "never yet"
    // (the largest turn) while it is being kept.
    QHash<QString, quint64> turns;
    quint64 turn = 0;
};

Holds &holds() {
    static Holds h;
    return h;
}

constexpr quint64 kBeingKept = std::numeric_limits<quint64>::max();

QString hexSha256(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

QString keptFilesFolder(const QString &storePath) {
    return QFileInfo(storePath).absoluteDir().filePath(u"attachments"_s);
}

KeptFiles keepFiles(const QString &folder, const QList<FileBytes> &files) {
    KeptFiles out;
    out.records.reserve(files.size());
    QList<std::pair<QString, const QByteArray *>> hashed;
    for (const FileBytes &f : files) {
        const QString sha256 = hexSha256(f.bytes);
        out.records.append(MessageFile{f.name, f.type, f.bytes.size(), sha256});
        hashed.append({sha256, &f.bytes});
    }
    Holds &h = holds();
    const std::lock_guard lock(h.mutex);
    if (!QDir().mkpath(folder))
        out.error = u"the folder %1 cannot be made"_s.arg(QDir::toNativeSeparators(folder));
    for (const auto &[sha256, bytes] : std::as_const(hashed)) {
        h.turns.insert(sha256, kBeingKept);
        if (!out.error.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(sha256);
        // Named by its content: a file of the right size is these bytes already. One of
        // another size (a write cut short by another program) is written again.
        if (QFileInfo(path).size() == bytes->size() && QFileInfo::exists(path))
            continue;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() ||
            !file.commit())
            out.error = u"%1 cannot be written: %2"_s.arg(QDir::toNativeSeparators(path),
                                                          file.errorString());
    }
    return out;
}

void KeptFilesHold::release(const QList<MessageFile> &records) {
    Holds &h = holds();
    const std::lock_guard lock(h.mutex);
    ++h.turn;
    for (const MessageFile &f : records)
        h.turns.insert(f.sha256, h.turn);
}

quint64 KeptFilesHold::mark() {
    Holds &h = holds();
    const std::lock_guard lock(h.mutex);
    // What was released up to now is in the messages the removal counts. The holds are few (one
    // per file sent in this run) and stay: a removal that began earlier may still need them.
    return h.turn;
}

RecalledFiles recallFiles(const QString &folder, const QList<MessageFile> &records) {
    RecalledFiles out;
    out.files.reserve(records.size());
    for (const MessageFile &r : records) {
        const auto problem = [&](RecalledFiles::Problem kind, const QString &detail = {}) {
            out.files.clear();
            out.problem = kind;
            out.name = r.name;
            out.detail = detail;
            return out;
        };
        // The record's hash was checked when it was read: it names a file in the folder.
        QFile file(QDir(folder).filePath(r.sha256));
        if (!isSha256Hex(r.sha256) || !file.exists())
            return problem(RecalledFiles::Problem::Missing);
        if (!file.open(QIODevice::ReadOnly))
            return problem(RecalledFiles::Problem::Unreadable, file.errorString());
        if (file.size() != r.size || r.size > kLargestKept)
            return problem(RecalledFiles::Problem::Changed);
        const QByteArray bytes = file.read(r.size);
        if (bytes.size() != r.size || hexSha256(bytes) != r.sha256)
            return problem(RecalledFiles::Problem::Changed);
        out.files.append(FileBytes{r.name, r.type, bytes});
    }
    return out;
}

QSet<QString> keptFileHashes(const QList<ChatSession> &sessions,
                             const QList<ChatMessage> &messages) {
    QSet<QString> hashes;
    const auto add = [&hashes](const QList<ChatMessage> &list) {
        for (const ChatMessage &m : list) {
            for (const MessageFile &f : m.files)
                hashes.insert(f.sha256);
        }
    };
    for (const ChatSession &s : sessions)
        add(s.messages);
    add(messages);
    return hashes;
}

void removeUnusedKeptFiles(const QString &folder, const QSet<QString> &candidates,
                           const QSet<QString> &inUse, quint64 mark) {
    Holds &h = holds();
    const std::lock_guard lock(h.mutex);
    for (const QString &sha256 : candidates) {
        if (!isSha256Hex(sha256) || inUse.contains(sha256))
            continue;
        // Kept for a question that joined the messages after they were counted, or is joining.
        if (const auto held = h.turns.constFind(sha256);
            held != h.turns.constEnd() && held.value() > mark)
            continue;
        QFile::remove(QDir(folder).filePath(sha256));
    }
}

QString fileSizeText(qint64 bytes, int decimals) {
    return QLocale::c().formattedDataSize(bytes, decimals);
}
