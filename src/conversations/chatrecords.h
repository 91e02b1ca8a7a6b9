#pragma once

#include "timestamp.h"

#include <QList>
#include <QString>
#include <QStringView>

// One message of a conversation: what the user sent, or a reply or error text shown as a reply.
struct ChatMessage {
    QString id;
    QString content;
    bool isUser = false;

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};

// One saved conversation. A value: a change makes a new record with copyWith().
struct ChatSession {
    QString id;
    QString title;
    QList<ChatMessage> messages;
    Timestamp updatedAt;
    // The user named it: the title is no longer taken from the first question.
    bool renamed = false;
    // What the model is told for this conversation's questions, before the prompt; empty: nothing.
    QString instructions{};

    ChatSession copyWith(QList<ChatMessage> newMessages, QString newTitle,
                         Timestamp newUpdatedAt) const;
};

// The longest name a conversation takes, in UTF-16 code units.
inline constexpr qsizetype kLongestName = 200;

// A conversation's name on one line: each line break (LF, CR, CR LF, VT, FF, NEL, U+2028, U+2029)
// and each tab becomes a space; every other control character (Unicode Cc) and the
// bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069) are
// removed; the result is cut to kLongestName code units, never between the two halves of a
// surrogate pair. A text with none of these and no longer than that comes back unchanged.
// Nothing is trimmed: callers trim as their rule says.
QString oneLineName(QStringView text);
