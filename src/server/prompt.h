#pragma once

#include "chatrecords.h"

#include <QList>
#include <QString>

// The history text: the last `window` messages, one "User: " or "Assistant: " entry each, the
// whole trimmed. An empty conversation says so; a window of zero or less gives no entries.
QString buildHistoryText(const QList<ChatMessage> &messages, int window);

// The prompt of a question asked without web search.
QString plainPrompt(int window, const QString &history, const QString &question);

// The prompt of a question asked with web search results.
QString webSearchPrompt(const QString &searchText, int window, const QString &history,
                        const QString &question);

// The generation request's body: {"model":…,"prompt":…,"stream":true}, compact, UTF-8; with
// instructions, "system" follows "prompt".
QByteArray generateRequestBody(const QString &model, const QString &prompt,
                               const QString &instructions = {});
