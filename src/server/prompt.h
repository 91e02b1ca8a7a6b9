#pragma once

#include "chatrecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The history text: the last `window` messages, one "User: " or "Assistant: " entry each, the
// whole trimmed. A reply counts by its answer alone, never its reasoning. An empty conversation
// says so; a window of zero or less gives no entries.
QString buildHistoryText(const QList<ChatMessage> &messages, int window);

// The prompt of a question asked without web search.
QString plainPrompt(int window, const QString &history, const QString &question);

// The prompt of a question asked with web search results.
QString webSearchPrompt(const QString &searchText, int window, const QString &history,
                        const QString &question);

// A file sent with a question: the name it goes by and its text.
struct AttachedText {
    QString name;
    QString text;
};

// A picture sent with a question: the name it goes by and the encoded bytes that go out.
struct AttachedImage {
    QString name;
    // "image/png" or "image/jpeg".
    QString mimeType;
    QByteArray bytes;
};

// What a question carries beside its words: the files' text, framed into the prompt before the
// question, and the pictures, sent in "images".
struct QuestionFiles {
    QList<AttachedText> texts;
    QList<AttachedImage> images;

    bool isEmpty() const { return texts.isEmpty() && images.isEmpty(); }
};

// A fence of backticks longer than any run of backticks in `text`, and never shorter than
// three: a line of `text` can never close it.
QString fenceAround(const QString &text);

// The question as the prompt carries it: with no files, the question alone; otherwise each
// file in turn, then the question. One file is framed as
//
//     File: <name>\n
//     <fence>\n
//     <text>\n          (the line feed only when the text does not already end with one)
//     <fence>\n
//     \n
//
// where <fence> is fenceAround(<text>) and <name> has its line breaks and other control
// characters made spaces, so the name stays on its one line.
QString questionWithFiles(const QList<AttachedText> &files, const QString &question);

// What the request asks beyond the prompt; each left at its default adds nothing to the body.
struct GenerateOptions {
    // "" for the model's default (no member), "off" for false, or a level ("low", "medium",
    // "high").
    QString think;
    // The model's context in tokens; 0 for the server's default (no "options" member).
    int contextTokens = 0;
    // The conversation's instructions, sent as "system" after "prompt"; none when empty.
    QString instructions;
    // Pictures, encoded, sent in "images" as plain base64 after "prompt"; none when empty.
    QList<QByteArray> images;
};

// The generation request's body: {"model":…,"prompt":…,"stream":true}, compact, UTF-8; with
// instructions, "system" follows "prompt"; with pictures, "images" follows those; then "think"
// and "options" when `options` set them.
QByteArray generateRequestBody(const QString &model, const QString &prompt,
                               const GenerateOptions &options = {});
// The body of a question with the conversation's `instructions` and every other option left.
QByteArray generateRequestBody(const QString &model, const QString &prompt,
                               const QString &instructions);
