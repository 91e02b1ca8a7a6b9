#pragma once

#include "chatrecords.h"

#include <QList>
#include <QString>

// A conversation as Markdown for people: the title as a heading, each message under "**You**"
// or "**Assistant**", its text as written (code fences included); after a question sent with
// files, a line per file: "- Attached file: <name> (<size>)".
QString sessionToMarkdown(const ChatSession &session);

// What an import does to the list of conversations.
struct ImportResult {
    QList<ChatSession> added; // in the file's order
    int skipped = 0;          // already present (or twice in the file)
};
// The conversations of `incoming` whose ids are not in `existing`; none is ever replaced.
ImportResult newSessionsOf(const QList<ChatSession> &existing, const QList<ChatSession> &incoming);

// What the user is told after an import.
QString importSummary(int added, int skipped);
