#include "ndjsonstream.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstring>
#include <optional>

bool NdjsonLineReader::feed(QByteArrayView bytes, const LineSink &sink) {
    // Terminators are single bytes that never occur inside a UTF-8 sequence, so the bytes are
    // cut into lines first and each line is decoded as it completes: the lines before a
    // malformed one count however the body was cut into chunks.
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r') {
            _lastWasCr = false;
            continue;
        }
        if (c == '\n' && _lastWasCr) {
            // The LF of a CR LF: the line already ended at the CR.
            _lastWasCr = false;
            start = i + 1;
            continue;
        }
        _partial += _decoder.decode(QByteArrayView(data + start, i - start));
        if (_decoder.hasError() || _decoder.insideCharacter())
            return false;
        sink(_partial);
        _partial.clear();
        start = i + 1;
        _lastWasCr = c == '\r';
    }
    _partial += _decoder.decode(QByteArrayView(data + start, size - start));
    return !_decoder.hasError();
}

bool NdjsonLineReader::finish(const LineSink &sink) {
    if (_decoder.insideCharacter())
        return false;
    if (!_partial.isEmpty()) {
        sink(_partial);
        _partial.clear();
    }
    return true;
}

namespace {

// Reads one line's JSON as events and keeps only what "response" holds at the top level.
struct ResponseFinder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ResponseFinder> {
    int depth = 0;
    bool rootIsObject = false;
    bool atResponse = false;
    bool wrongType = false;
    QString value;

    bool takeValue() {
        if (depth == 1 && atResponse)
            wrongType = true;
        atResponse = false;
        return true;
    }
    bool Default() { return takeValue(); }
    bool Null() {
        if (depth == 1 && atResponse) {
            value.clear();
            wrongType = false;
        }
        atResponse = false;
        return true;
    }
    bool String(const char *text, rapidjson::SizeType length, bool) {
        if (depth == 1 && atResponse) {
            value = QString::fromUtf8(text, static_cast<qsizetype>(length));
            wrongType = false;
        }
        atResponse = false;
        return true;
    }
    bool Key(const char *text, rapidjson::SizeType length, bool) {
        atResponse = depth == 1 && length == 8 && std::memcmp(text, "response", 8) == 0;
        return true;
    }
    bool StartObject() {
        if (depth == 0)
            rootIsObject = true;
        takeValue();
        ++depth;
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        --depth;
        return true;
    }
    bool StartArray() {
        takeValue();
        ++depth;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --depth;
        return true;
    }
};

} // namespace

QString responsePiece(QStringView line) {
    // JSON never holds a raw NUL; the parser would take one for the end of the text.
    if (line.contains(QChar(u'\0')))
        return {};
    const QByteArray utf8 = line.toUtf8();
    rapidjson::MemoryStream stream(utf8.constData(), static_cast<size_t>(utf8.size()));
    ResponseFinder finder;
    rapidjson::Reader reader;
    if (reader.Parse<rapidjson::kParseDefaultFlags>(stream, finder).IsError())
        return {};
    if (!finder.rootIsObject || finder.wrongType)
        return {};
    return finder.value;
}
