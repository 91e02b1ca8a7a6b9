#pragma once

#include "timestamp.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

// What the model server reported with the last line of a reply, each figure absent when it sent
// none. Durations are in nanoseconds, as sent.
struct AnswerFigures {
    std::optional<qint64> evalCount;
    std::optional<qint64> evalDuration;
    std::optional<qint64> totalDuration;
    std::optional<qint64> promptEvalCount;

    bool isEmpty() const {
        return !evalCount && !evalDuration && !totalDuration && !promptEvalCount;
    }
    friend bool operator==(const AnswerFigures &, const AnswerFigures &) = default;
};

// The model saw only the end of the prompt: about `seen` of the `sent` tokens.
struct ContextCut {
    qint64 seen = 0;
    qint64 sent = 0;
    friend bool operator==(const ContextCut &, const ContextCut &) = default;
};

// What a reply carries besides its answer: the model's reasoning, how long it took, the server's
// figures and whether the prompt was cut. Shared between copies of the message: most messages
// have none, and a message list is copied often.
struct ReplyDetails {
    QString thinking;
    qint64 thinkingMillis = 0;
    AnswerFigures figures;
    std::optional<ContextCut> contextCut;

    bool isEmpty() const { return thinking.isEmpty() && figures.isEmpty() && !contextCut; }
    friend bool operator==(const ReplyDetails &, const ReplyDetails &) = default;
};

// A file a question was sent with. Its bytes as they were sent are kept beside the store, in a
// file named by `sha256` (see keptfiles.h).
struct MessageFile {
    // The name it went by.
    QString name;
    // The MIME type of the kept bytes: "text/plain" (UTF-8) for the text of a text file or a
    // PDF as it was framed into the prompt, "image/png" or "image/jpeg" for a picture.
    QString type;
    // The kept bytes' count and their SHA-256, 64 lowercase hex digits.
    qint64 size = 0;
    QString sha256;

    bool isImage() const { return type.startsWith(QStringView(u"image/")); }
    friend bool operator==(const MessageFile &, const MessageFile &) = default;
};

// One message of a conversation: what the user sent, or a reply or error text shown as a reply.
// A reply's `content` is its answer alone; the reasoning, when the model showed one, is in
// `details`. A question sent with files lists them in `files`, in the order they were sent.
struct ChatMessage {
    QString id;
    QString content;
    bool isUser = false;
    std::shared_ptr<const ReplyDetails> details = {};
    QList<MessageFile> files = {};

    const QString &thinking() const;
    friend bool operator==(const ChatMessage &a, const ChatMessage &b) {
        return a.id == b.id && a.content == b.content && a.isUser == b.isUser &&
               a.files == b.files &&
               (a.details == b.details || (a.details && b.details && *a.details == *b.details) ||
                (!a.details && b.details->isEmpty()) || (!b.details && a.details->isEmpty()));
    }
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
