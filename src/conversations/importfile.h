#pragma once

#include "chatrecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The largest file an import reads. A person's exported history is far smaller; anything larger
// is refused before it is read.
constexpr qint64 kLargestImport = qint64(512) * 1024 * 1024;

// What an import took from a file.
struct ImportedFile {
    // Why the file was refused or could not be read, in words for the user; empty otherwise.
    QString error;
    // The conversations; none when the file is not of a form that holds them.
    std::optional<QList<ChatSession>> sessions;
};

// The conversations of the file at `path`: an export of them (the saved form of chatjson.h), or
// a whole preference file, such as a copy the restore kept, whose "chat_sessions" holds them.
// Only a regular file (or a link to one) of at most kLargestImport bytes is read; a folder, a
// device, a pipe or a larger file is refused at once, without waiting on it. An export is read
// as it comes, so that only its records are held. Blocks: run it off the window's thread.
ImportedFile readImportFile(const QString &path);

// The "chat_sessions" text of a preference file's bytes, in the same buffer: the last such
// member, which must be a string; the other members may hold anything. None when the bytes are
// not a JSON object in UTF-8 with such a member.
std::optional<QByteArray> sessionsTextOfPreferenceFile(QByteArray bytes);
