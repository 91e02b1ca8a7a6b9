// The texts the model server is given.
#include "prompt.h"

#include "inlinethinking.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// A stored window below zero reads as zero: no history, and 0 in the prompt.
int effectiveWindow(int window) {
    return std::max(window, 0);
}
} // namespace

// Joins the last `window` messages, oldest first, one "User: " or "Assistant: " entry each. The
// fixed sentence stands in for an empty list only: with messages present and a window of 0 or
// less, the result is an empty string.
QString buildHistoryText(const QList<ChatMessage> &messages, int window) {
    if (messages.isEmpty())
        return u"No previous messages."_s;
    // Capped at the list's size so that the start index cannot go below zero: 5 messages with a
    // window of 2 start at index 3, with a window of 10 at index 0.
    const qsizetype taken = std::min<qsizetype>(effectiveWindow(window), messages.size());
    QString text;
    for (qsizetype i = messages.size() - taken; i < messages.size(); ++i) {
        const ChatMessage &m = messages.at(i);
        text += m.isUser ? u"User: "_s : u"Assistant: "_s;
        // QString::trimmed() removes exactly the Unicode White_Space characters.
        // A reply saved before its reasoning was told apart still holds it inline.
        text += m.isUser || !m.thinking().isEmpty() ? m.content.trimmed()
                                                    : splitInlineThinking(m.content).answer;
        text += u'\n';
    }
    return text.trimmed();
}

// The number printed is the window, not how many messages `history` holds: a window of 10 over 3
// messages still reads "last 10 messages".
QString plainPrompt(int window, const QString &history, const QString &question) {
    return u"    You are Lumora AI, a helpful AI assistant.\n"
           u"Use the recent conversation to stay concise and on-topic.\n\n"
           u"Recent conversation (last "_s +
           QString::number(effectiveWindow(window)) + u" messages):\n"_s + history +
           u"\n\nUser: "_s + question + u"\n\nAnswer:\n"_s;
}

QString webSearchPrompt(const QString &searchText, int window, const QString &history,
                        const QString &question) {
    return u"You are Lumora AI, a helpful AI assistant.\n\n"
           u"CRITICAL INSTRUCTION: You MUST analyze and synthesize the web search results below "
           u"to provide a comprehensive answer.\n\n"
           u"WEB SEARCH RESULTS:\n"_s +
           searchText + u"\n\nRECENT CONVERSATION (last "_s +
           QString::number(effectiveWindow(window)) + u" messages):\n"_s + history +
           u"\n\nUSER'S QUESTION: "_s + question + u"\n\nANSWER:"_s;
}

// Returns a run of backticks one longer than the longest run in `text`, and at least 3, so that
// nothing inside can close the fence: text holding ``` gets 4 backticks, text with none or a
// single one gets 3.
QString fenceAround(const QString &text) {
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c == u'`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return QString(std::max<qsizetype>(3, longest + 1), u'`');
}

// Puts each file ahead of the question as a "File: " line, the fenced text and a blank line.
// Without files the question is passed on unchanged.
QString questionWithFiles(const QList<AttachedText> &files, const QString &question) {
    if (files.isEmpty())
        return question;
    QString out;
    for (const AttachedText &file : files) {
        QString name = file.name;
        // The name has to stay on its one line, or part of it would read as prompt text outside
        // the fence: a name "a", line feed, "b" becomes "a b".
        for (QChar &c : name) {
            if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                c = u' ';
        }
        const QString fence = fenceAround(file.text);
        out += u"File: "_s + name + u'\n' + fence + u'\n' + file.text;
        // The closing fence counts only at the start of a line. An empty file also gets this line
        // break, which leaves one blank line between its fences.
        if (!file.text.endsWith(u'\n'))
            out += u'\n';
        out += fence + u"\n\n"_s;
    }
    return out + question;
}

// Builds the JSON body in one pass. Optional members are left out when unset instead of being sent
// as null or empty, and the reply is always asked for as a stream.
QByteArray generateRequestBody(const QString &model, const QString &prompt,
                               const GenerateOptions &options) {
    const QByteArray modelUtf8 = model.toUtf8();
    const QByteArray promptUtf8 = prompt.toUtf8();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("model");
    // Lengths are passed explicitly, so a NUL inside the text is escaped by the writer instead of
    // ending the string early.
    w.String(modelUtf8.constData(), static_cast<rapidjson::SizeType>(modelUtf8.size()));
    w.Key("prompt");
    w.String(promptUtf8.constData(), static_cast<rapidjson::SizeType>(promptUtf8.size()));
    // Absent when there are none: the server then keeps the model's own system text.
    if (!options.instructions.isEmpty()) {
        const QByteArray systemUtf8 = options.instructions.toUtf8();
        w.Key("system");
        w.String(systemUtf8.constData(), static_cast<rapidjson::SizeType>(systemUtf8.size()));
    }
    if (!options.images.isEmpty()) {
        w.Key("images");
        w.StartArray();
        for (const QByteArray &image : options.images) {
            const QByteArray base64 = image.toBase64();
            w.String(base64.constData(), static_cast<rapidjson::SizeType>(base64.size()));
        }
        w.EndArray();
    }
    w.Key("stream");
    w.Bool(true);
    if (!options.think.isEmpty()) {
        w.Key("think");
        // "off" is the one value sent as a JSON boolean; any other non-empty value, such as
        // "high", goes out as a string, unchecked.
        if (options.think == u"off")
            w.Bool(false);
        else {
            const QByteArray level = options.think.toUtf8();
            w.String(level.constData(), static_cast<rapidjson::SizeType>(level.size()));
        }
    }
    // Zero or a negative count leaves out the whole "options" object, so no context size is
    // requested.
    if (options.contextTokens > 0) {
        w.Key("options");
        w.StartObject();
        w.Key("num_ctx");
        w.Int(options.contextTokens);
        w.EndObject();
    }
    w.EndObject();
    // The bytes are copied out, because the buffer's memory ends with this function.
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

QByteArray generateRequestBody(const QString &model, const QString &prompt,
                               const QString &instructions) {
    GenerateOptions options;
    options.instructions = instructions;
    return generateRequestBody(model, prompt, options);
}
