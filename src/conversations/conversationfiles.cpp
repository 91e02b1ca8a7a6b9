// Conversations to and from files: one as Markdown, all in the saved form, and an import that
// only adds. Files are read and written on the workers: exports one after another, imports one
// after another, and neither waits for the other.
#include "conversationfiles.h"

#include "chatjson.h"
#include "conversationlist.h"
#include "exportnames.h"
#include "importfile.h"
#include "sessiontransfer.h"
#include "statestore.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Empty when written; else why not.
QString writeWhole(const QString &path, const QByteArray &bytes) {
    // QSaveFile writes to a temporary file and puts it in place of `path` only in commit(). When
    // opening, writing or committing fails, a file already at `path` keeps its old content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

QString fileName(const QString &path) {
    return QFileInfo(path).fileName();
}

} // namespace

ConversationFiles::ConversationFiles(ConversationList *conversations, StateStore *store,
                                     QObject *parent)
    : QObject(parent)
    , _conversations(conversations)
    , _store(store) {}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references could dangle by then.
QCoro::Task<bool> ConversationFiles::writeMarkdown(QString id, QString path) {
    // This object can be destroyed while the coroutine waits. The guarded pointer turns null then,
    // so members are touched after a co_await only once it has been checked.
    QPointer<ConversationFiles> self(this);
    const ChatSession *found = _conversations->sessionById(id);
    if (!found)
        co_return false;
    // The job gets its own copy of the conversation: `found` points into the list's data, which
    // may change while the worker writes.
    QFuture<QString> writing = _exports.run(
        [session = *found, path] { return writeWhole(path, sessionToMarkdown(session).toUtf8()); });
    const QString error = co_await writing;
    if (self)
        _conversations->showNotice(error.isEmpty() ? tr("Exported to %1").arg(fileName(path))
                                                   : tr("Could not export: %1").arg(error));
    // Uses only a local of the coroutine, so the answer is right even when this object is gone.
    co_return error.isEmpty();
}

QCoro::Task<bool> ConversationFiles::writeAll(QString path) {
    QPointer<ConversationFiles> self(this);
    // Counted together with the copy handed to the job, so the notice gives the number written
    // even if the list changes meanwhile.
    const qsizetype count = _conversations->sessions().size();
    // The saved form, made by the store's own writer.
    QFuture<QString> writing = _exports.run([sessions = _conversations->sessions(), path] {
        return writeWhole(path, sessionsToJson(sessions));
    });
    const QString error = co_await writing;
    if (self)
        _conversations->showNotice(
            error.isEmpty()
                ? tr("Exported %n conversations to %1", nullptr, int(count)).arg(fileName(path))
                : tr("Could not export: %1").arg(error));
    co_return error.isEmpty();
}

// True when the file was read and its new conversations were saved, or when it held none that are
// new; false when reading or saving failed, or this object went away meanwhile.
QCoro::Task<bool> ConversationFiles::readSessions(QString path) {
    QPointer<ConversationFiles> self(this);
    // Closing the window waits until what is imported is on disk.
    StateStore::Work working(_store);
    _conversations->showNotice(tr("Importing %1…").arg(fileName(path)), true);
    QFuture<ImportedFile> reading = _imports.run([path] { return readImportFile(path); });
    // Taken out of the future, so that the records freed below are not held there as well.
    QCoro::Task<> readingDone = qCoro(QFuture<void>(reading)).waitForFinished();
    // Waiting through a QFuture<void> only signals the end and fetches no result, which leaves it
    // in `reading` for takeResult() to move out.
    co_await readingDone;
    ImportedFile read = reading.takeResult();
    if (!self)
        co_return false;
    // Tested before `sessions`: an error means the file could not be read, while no error and no
    // sessions means its content is not an export.
    if (!read.error.isEmpty()) {
        _conversations->showNotice(tr("Could not import: %1").arg(read.error));
        co_return false;
    }
    if (!read.sessions) {
        _conversations->showNotice(
            tr("Nothing imported: %1 is not a file of exported conversations").arg(fileName(path)));
        co_return false;
    }
    // Compared with the list as it is now, after the wait, so conversations that were added during
    // the reading are taken into account.
    ImportResult result = newSessionsOf(_conversations->sessions(), *read.sessions);
    // The new conversations are already in `result`; the rest of the file's records need not stay
    // in memory during the save.
    read.sessions.reset();
    // Taken before `result.added` is moved away below, since the later notices still need the
    // number.
    const int added = int(result.added.size());
    // Nothing new is a success: the list is unchanged, so no save is needed.
    if (added == 0) {
        _conversations->showNotice(importSummary(0, result.skipped));
        co_return true;
    }
    _conversations->addSessions(std::move(result.added));
    // Said to be imported only once the save that holds them is on disk.
    _conversations->showNotice(added == 1 ? tr("Saving the imported conversation…")
                                          : tr("Saving %n imported conversations…", nullptr, added),
                               true);
    // The conversations must be in the list before this call. If it fails they stay there, which
    // is why the notice says that they are imported but not saved.
    const bool saved = co_await _store->save();
    // Checked again, as the save was a second wait during which this object could go away.
    if (!self)
        co_return false;
    _conversations->showNotice(
        saved ? importSummary(added, result.skipped)
        : added == 1
            ? tr("Imported 1 conversation but could not save them; they are saved again at "
                 "the next change")
            : tr("Imported %n conversations but could not save them; they are saved "
                 "again at the next change",
                 nullptr, added));
    co_return saved;
}

// The returned task is dropped: the coroutine runs on by itself, and the user learns the outcome
// from its notice.
void ConversationFiles::exportMarkdown(QString id, const QUrl &file, const QUrl &folder) {
    if (const QString path = savePathFor(file, folder, u"md"_s); !path.isEmpty())
        writeMarkdown(std::move(id), path);
    else
        _conversations->showNotice(tr("Could not export: no file name was given"));
}

void ConversationFiles::exportAll(const QUrl &file, const QUrl &folder) {
    if (const QString path = savePathFor(file, folder, u"json"_s); !path.isEmpty())
        writeAll(path);
    else
        _conversations->showNotice(tr("Could not export: no file name was given"));
}

// An empty id stands for the export of all conversations. An id that is not found still gets a
// Markdown name, made from an empty title.
QUrl ConversationFiles::suggestedExportFile(const QString &id, const QUrl &folder) const {
    QString name = exportAllFileName();
    if (!id.isEmpty()) {
        const ChatSession *found = _conversations->sessionById(id);
        name = markdownFileName(found ? found->title : QString());
    }
    // A folder that is not on the local file system has no usable path here, so the current
    // directory takes its place.
    const QString dir = folder.isLocalFile() ? folder.toLocalFile() : QDir::currentPath();
    return QUrl::fromLocalFile(QDir(dir).filePath(name));
}

// The result is not awaited; readSessions reports progress, failure and success through notices.
void ConversationFiles::importSessions(const QUrl &file) {
    readSessions(file.toLocalFile());
}
