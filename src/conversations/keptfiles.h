#pragma once

#include "chatrecords.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// The bytes of the files questions were sent with, kept so that asking again sends the same
// bytes: one file per content in the folder `attachments` beside the store, named by the
// SHA-256 of its bytes in lowercase hex, with no extension. A file is written once (atomically)
// and never changed; it is removed when no message of any conversation names it any more, once a
// deleted conversation can no longer be put back.

// The folder of the kept files for the store at `storePath`.
QString keptFilesFolder(const QString &storePath);

// A file's bytes as they were sent, with the name and type its record gives.
struct FileBytes {
    QString name;
    QString type;
    QByteArray bytes;
};

// What keeping a question's files gave: the records of the message, in order, and why a file
// could not be written (empty when all were).
struct KeptFiles {
    QList<MessageFile> records;
    QString error;
};

// Hashes each file and writes those not kept yet. Each hash stays held (see KeptFilesHold) until
// released: a removal running meanwhile leaves it. Blocks: run it on a worker.
KeptFiles keepFiles(const QString &folder, const QList<FileBytes> &files);

// The kept bytes of `records`; none with the first that is missing, unreadable, of another
// size or whose bytes no longer have its hash: `problem` says which, `name` names it. Blocks:
// run it on a worker.
struct RecalledFiles {
    enum class Problem { None, Missing, Changed, Unreadable };
    QList<FileBytes> files;
    Problem problem = Problem::None;
    QString name;
    // Why it cannot be read, as the system says.
    QString detail;
};
RecalledFiles recallFiles(const QString &folder, const QList<MessageFile> &records);

// The hashes the messages of `sessions` and `messages` name.
QSet<QString> keptFileHashes(const QList<ChatSession> &sessions,
                             const QList<ChatMessage> &messages = {});

// Guards the kept files a question is being saved with against a removal that counted the
// messages before that question joined them. Every function is safe on any thread.
namespace KeptFilesHold {
// A removal counts the messages now: the mark it passes to removeUnusedKeptFiles().
quint64 mark();
// The question that keepFiles() gave `records` for has joined its conversation (or was
// dropped).
void release(const QList<MessageFile> &records);
} // namespace KeptFilesHold

// Removes the kept files of `candidates` that `inUse` does not name, nor a question kept since
// `mark` was taken. Blocks: run it on a worker.
void removeUnusedKeptFiles(const QString &folder, const QSet<QString> &candidates,
                           const QSet<QString> &inUse, quint64 mark);

// A file's size in binary units: "512 KiB" with no decimals, "5.0 KiB" with one; "21 bytes".
// The chips and the limits give it, the bubble and the Markdown export with one decimal.
QString fileSizeText(qint64 bytes, int decimals);
