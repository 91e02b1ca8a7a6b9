#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <functional>

// The lines of a streamed body, as its bytes arrive. Bytes are decoded as UTF-8 (a character
// split between two chunks is joined) and lines end at LF, CR LF or a lone CR, also when the CR
// ends one chunk and the LF begins the next. Work per chunk is in proportion to the chunk.
class NdjsonLineReader {
public:
    using LineSink = std::function<void(QStringView line)>;

    // Hands each line that `bytes` completes to `sink`, without its terminator. False at the
    // first line that is not UTF-8; the rest of the body is then unusable.
    bool feed(QByteArrayView bytes, const LineSink &sink);
    // The body has ended: a last line without terminator counts. False when it stopped inside a
    // character.
    bool finish(const LineSink &sink);

private:
    // Tells whether the bytes fed so far end inside a character.
    class Utf8Decoder : public QStringDecoder {
    public:
        Utf8Decoder()
            : QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom) {}
        bool insideCharacter() const { return state.remainingChars != 0; }
    };

    Utf8Decoder _decoder;
    QString _partial;
    bool _lastWasCr = false;
};

// The piece of the answer one body line carries: its "response" text. Empty when the line has
// none (absent or null) and when the line is to be skipped: not JSON, not an object, or a
// "response" that is not text. A repeated member counts by its last occurrence.
QString responsePiece(QStringView line);
