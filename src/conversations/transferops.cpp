// Conversations to and from files: one as Markdown, all in the saved form, and an import that
// only adds. Files are read and written on a worker.
#include "backgroundjob.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "exportnames.h"
#include "sessiontransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file of conversations larger than this is not one this program wrote for a person's history.
constexpr qint64 kLargestImport = qint64(1) << 30;

// With one thread the pool's jobs run one at a time, so an import begun during an export waits
// until that file is written.
QThreadPool &fileWorkers() {
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}

// Empty when written; else why not.
QString writeWhole(const QString &path, const QByteArray &bytes) {
    // QSaveFile writes to a temporary file and puts it in place of `path` only at commit. The
    // tests stop at the first that fails, so after a failed open or a short write nothing is
    // committed and a file already there keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

// Success is told by `bytes` having a value, not by its size: an empty file reads as an empty
// array with no error.
struct ReadFile {
    std::optional<QByteArray> bytes;
    QString error;
};

ReadFile readWhole(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    // The size is tested before reading, so a huge file is refused without being held in memory.
    if (file.size() > kLargestImport)
        return {std::nullopt, u"the file is too large"_s};
    return {file.readAll(), {}};
}

QString fileName(const QString &path) {
    return QFileInfo(path).fileName();
}

} // namespace

// The arguments are taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<bool> ChatScreenState::_exportMarkdown(QString id, QString path) {
    QPointer<ChatScreenState> self(this);
    const auto it = std::find_if(_sessions.cbegin(), _sessions.cend(),
                                 [&](const ChatSession &s) { return s.id == id; });
    if (it == _sessions.cend())
        co_return false;
    // The job holds its own copy of the conversation. `_sessions` may change while the worker
    // writes, which would leave `it` dangling, so the iterator is not used after the wait.
    auto job = onWorker(&fileWorkers(), [session = *it, path] {
        return writeWhole(path, sessionToMarkdown(session).toUtf8());
    });
    const QString error = co_await job;
    // The screen may be destroyed during the wait. Only the notice needs it; the result comes from
    // the local `error`.
    if (self)
        showNotice(error.isEmpty() ? u"Exported to %1"_s.arg(fileName(path))
                                   : u"Could not export: %1"_s.arg(error));
    co_return error.isEmpty();
}

QCoro::Task<bool> ChatScreenState::_exportAll(QString path) {
    QPointer<ChatScreenState> self(this);
    // Counted before the wait, so the notice gives the number in the copy being written, even if
    // conversations come or go meanwhile.
    const qsizetype count = _sessions.size();
    // The saved form, made by the store's own writer.
    auto job = onWorker(&fileWorkers(), [sessions = _sessions, path] {
        return writeWhole(path, sessionsToJson(sessions));
    });
    const QString error = co_await job;
    if (self)
        showNotice(error.isEmpty()
                       ? u"Exported %1 conversations to %2"_s.arg(count).arg(fileName(path))
                       : u"Could not export: %1"_s.arg(error));
    co_return error.isEmpty();
}

QCoro::Task<bool> ChatScreenState::_importSessions(QString path) {
    QPointer<ChatScreenState> self(this);
    auto job =
        onWorker(&fileWorkers(), [path]() -> std::pair<QString, std::optional<QList<ChatSession>>> {
            ReadFile read = readWhole(path);
            if (!read.bytes)
                return {read.error, std::nullopt};
            // Parsing also stays on the worker. An empty error with no list means the file was
            // read but its content was not accepted, which gets a notice of its own below.
            return {QString(), sessionsFromJson(*read.bytes)};
        });
    auto [error, incoming] = co_await job;
    if (!self)
        co_return false;
    if (!error.isEmpty()) {
        showNotice(u"Could not import: %1"_s.arg(error));
        co_return false;
    }
    if (!incoming) {
        showNotice(
            u"Nothing imported: %1 is not a file of exported conversations"_s.arg(fileName(path)));
        co_return false;
    }
    // Compared with `_sessions` as it is after the wait, so conversations added while the file was
    // being read are taken into account.
    ImportResult result = newSessionsOf(_sessions, *incoming);
    showNotice(importSummary(int(result.added.size()), result.skipped));
    // Nothing new still counts as success, but without a rebuild or a save.
    if (result.added.isEmpty())
        co_return true;
    _sessions.append(std::move(result.added));
    rebuild(SessionsChange);
    // No member is touched after this wait, so `self` needs no second check.
    co_await _persistState();
    co_return true;
}

void ChatScreenState::exportMarkdown(QString id, const QUrl &file, const QUrl &folder) {
    const QString path = savePathFor(file, folder, u"md"_s);
    if (path.isEmpty()) {
        showNotice(u"Could not export: no file name was given"_s);
        return;
    }
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle,
    // reporting through notices.
    _exportMarkdown(std::move(id), path);
}

void ChatScreenState::exportAll(const QUrl &file, const QUrl &folder) {
    const QString path = savePathFor(file, folder, u"json"_s);
    if (path.isEmpty()) {
        showNotice(u"Could not export: no file name was given"_s);
        return;
    }
    _exportAll(path);
}

QUrl ChatScreenState::suggestedExportFile(const QString &id, const QUrl &folder) const {
    QString name = exportAllFileName();
    if (!id.isEmpty()) {
        const auto it = std::find_if(_sessions.cbegin(), _sessions.cend(),
                                     [&](const ChatSession &s) { return s.id == id; });
        // An id that is no longer in the list still gets a suggestion, made from an empty title.
        name = markdownFileName(it == _sessions.cend() ? QString() : it->title);
    }
    const QString dir = folder.isLocalFile() ? folder.toLocalFile() : QDir::currentPath();
    return QUrl::fromLocalFile(QDir(dir).filePath(name));
}

void ChatScreenState::importSessions(const QUrl &file) {
    // A URL that is not a local file gives an empty path, which fails to open and ends in the
    // import's error notice.
    _importSessions(file.toLocalFile());
}
