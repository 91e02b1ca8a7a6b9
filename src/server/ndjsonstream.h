#pragma once

#include "chatrecords.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <functional>
#include <optional>

// The lines of a streamed body, as its bytes arrive. Bytes are decoded as UTF-8 (a character
// split between two chunks is joined) and lines end at LF, CR LF or a lone CR, also when the CR
// ends one chunk and the LF begins the next. Work per chunk is in proportion to the chunk.
// A line longer than the cap (in bytes) ends the stream: no answer has a piece that long, and
// holding an endless line would hold all memory.
class NdjsonLineReader {
public:
    using LineSink = std::function<void(QStringView line)>;
    enum class Result { Ok, NotUtf8, LineTooLong };
    static constexpr qsizetype kLongestLine = 16 * 1024 * 1024;

    explicit NdjsonLineReader(qsizetype longestLine = kLongestLine)
        : _longestLine(longestLine) {}

    // Hands each line that `bytes` completes to `sink`, without its terminator. Stops at the
    // first line that is not UTF-8 or is longer than the cap; the rest of the body is then
    // unusable. A line longer than the cap is NotUtf8 when its bytes within the cap are.
    Result feed(QByteArrayView bytes, const LineSink &sink);
    // The body has ended: a last line without terminator counts. NotUtf8 when it stopped inside
    // a character.
    Result finish(const LineSink &sink);

private:
    // A line that `rest` (the bytes of the line not yet decoded) takes past the cap.
    Result overlong(const char *rest);

    // Tells whether the bytes fed so far end inside a character.
    class Utf8Decoder : public QStringDecoder {
    public:
        Utf8Decoder()
            : QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom) {}
        bool insideCharacter() const { return state.remainingChars != 0; }
    };

    Utf8Decoder _decoder;
    QString _partial;
    qsizetype _partialBytes = 0;
    qsizetype _longestLine;
    bool _lastWasCr = false;
};

// What one body line carries: the piece of the answer in its "response" text and of the model's
// reasoning in its "thinking" text, or the server's report that generation failed, in its
// "error" member; the last line also says "done" and brings the figures of the reply.
struct StreamLine {
    // Empty when the line has none (absent or null) and when the line is to be skipped: not
    // JSON (nesting of any depth is read without recursion), not an object, or a "response"
    // that is not text. A repeated member counts by its last occurrence.
    QString response;
    // Empty when absent, null or not text.
    QString thinking;
    bool done = false;
    // Whole non-negative numbers only; anything else leaves the figure absent.
    AnswerFigures figures;
    // The server's reason, cut to a few hundred characters, when the object has an "error"
    // member that is not null (its text, or a general reason when it is no text).
    std::optional<QString> error;
};
StreamLine readStreamLine(QStringView line);
