#pragma once

#include "chatrecords.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>

// Text folded for matching: full case folding (so "ß" and "ẞ" are "ss", "ﬁ" is "fi"), accents
// and other combining marks dropped, as UTF-8.
QByteArray foldForSearch(QStringView text);

// Where a conversation matched: the part (0 the title, n the n-th message counted from 1) and the
// byte offset in that part's folded text where the first word was found.
struct SearchHit {
    QString sessionId;
    qsizetype part = 0;
    qsizetype foldedOffset = 0;
};

// Each conversation's folded text, made once and again only when the conversation changed, so a
// keystroke costs a scan rather than a fold of the whole history. Any thread; one at a time.
class SessionSearchIndex {
public:
    // The conversations, in the order given, whose title or messages hold every word of `query`.
    QList<SearchHit> find(const QList<ChatSession> &sessions, const QString &query);

private:
    struct Entry {
        // What the text was made from: a changed conversation has a new message list or title.
        // The list is held, so that its storage cannot be reused by a later list.
        QList<ChatMessage> messages;
        QString title;
        QByteArray folded; // the parts one after another, each ended by a zero byte
        QList<qsizetype> starts;
    };
    std::mutex _mutex;
    QHash<QString, Entry> _entries;
};

// The line a matching row shows under its title: the message text around the match, on one line.
// None when the match is in the title: the row then shows its usual preview.
std::optional<QString> matchPreview(const ChatSession &session, const SearchHit &hit);

// The rows a search keeps, each with the text it shows (a null text: the usual preview). None
// when the query has no words: every conversation is listed.
std::optional<QHash<QString, QString>>
searchSessions(SessionSearchIndex &index, const QList<ChatSession> &sessions, const QString &query);
