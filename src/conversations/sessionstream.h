#pragma once

#include "chatrecords.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

// The saved form of all conversations (chatjson.h) read from a device as it comes, a piece at a
// time: what is held is the records made so far, never the whole text. It takes and makes what
// sessionsFromJson() takes and makes of the same bytes.
struct StreamedSessions {
    // None when the bytes are not of the saved form (or could not all be read).
    std::optional<QList<ChatSession>> sessions;
    // The text is a JSON object rather than an array: reading stopped at its first byte.
    bool isObject = false;
    // The device gave more than the bytes allowed.
    bool tooLarge = false;
    // Why the device could not be read.
    QString readError;
};

// Reads at most `maxBytes` (all when negative), `pieceSize` bytes at a time.
StreamedSessions sessionsFromDevice(QIODevice &device, qint64 maxBytes = -1,
                                    qsizetype pieceSize = qsizetype(1) << 20);
