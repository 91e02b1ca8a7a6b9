#pragma once

#include "chatrecords.h"
#include "preferencestore.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>
#include <mutex>

// Each conversation's saved JSON, made once and made again only when that conversation changed,
// so that a save costs what changed rather than the whole history. Up to kKeptBytes of such
// text is kept; a history larger than that has the rest made again at each save (on the writer
// thread), so that what it holds in memory stays about the size of its records.
class SessionFragments {
public:
    static constexpr qsizetype kKeptBytes = qsizetype(64) * 1024 * 1024;

    // The saved JSON array of `sessions` (the bytes sessionsToJson() gives) as it stands
    // between the quotes in the store file (jsonStringContent() of it), handed to `put` in
    // pieces as they are made; false when `put` said so. Any thread.
    bool writeJson(const QList<ChatSession> &sessions, const DeferredText::PieceSink &put);

private:
    struct Entry {
        // The record the text was made from: a record is a value, so a changed conversation is
        // a record whose message list, title or time differs from this one.
        ChatSession record;
        // Its element of the array, escaped as in the store file.
        QByteArray json;
    };
    std::mutex _mutex;
    QHash<QString, Entry> _entries;
};

// The "chat_sessions" text of `sessions` as they are now, assembled when the store writes it.
std::shared_ptr<const DeferredText> sessionsText(QList<ChatSession> sessions,
                                                 std::shared_ptr<SessionFragments> fragments);
