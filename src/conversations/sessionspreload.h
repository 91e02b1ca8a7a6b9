#pragma once

#include "chatrecords.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// The saved conversations read while the window is still being made: main() begins opening the
// store and parsing its conversations on worker threads before it loads the window, and the
// restore takes that parse instead of parsing the same text again.
void beginSessionsPreload(const QString &storePath);

// The parse begun for `storePath` if it was of these very bytes, handed over once; an invalid
// future when none was begun, it was of another text, or it was taken already.
QFuture<std::optional<QList<ChatSession>>> takePreloadedSessions(const QString &storePath,
                                                                 const QByteArray &text);
