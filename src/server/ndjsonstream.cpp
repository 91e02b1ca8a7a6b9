#include "ndjsonstream.h"

#include "errorbody.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

NdjsonLineReader::Result NdjsonLineReader::feed(QByteArrayView bytes, const LineSink &sink) {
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
        if (_partialBytes + (i - start) > _longestLine)
            return overlong(data + start);
        _partial += _decoder.decode(QByteArrayView(data + start, i - start));
        if (_decoder.hasError() || _decoder.insideCharacter())
            return Result::NotUtf8;
        sink(_partial);
        _partial.clear();
        _partialBytes = 0;
        start = i + 1;
        _lastWasCr = c == '\r';
    }
    if (_partialBytes + (size - start) > _longestLine)
        return overlong(data + start);
    _partialBytes += size - start;
    _partial += _decoder.decode(QByteArrayView(data + start, size - start));
    return _decoder.hasError() ? Result::NotUtf8 : Result::Ok;
}

NdjsonLineReader::Result NdjsonLineReader::overlong(const char *rest) {
    // The line's bytes within the cap are judged first: whether it is called malformed or too
    // long must not depend on where the body was cut into chunks.
    // (decode() is lazy: the text is made, and the bytes judged, when it is taken as a QString)
    const QString withinCap = _decoder.decode(QByteArrayView(rest, _longestLine - _partialBytes));
    return _decoder.hasError() ? Result::NotUtf8 : Result::LineTooLong;
}

NdjsonLineReader::Result NdjsonLineReader::finish(const LineSink &sink) {
    if (_decoder.insideCharacter())
        return Result::NotUtf8;
    if (!_partial.isEmpty()) {
        sink(_partial);
        _partial.clear();
        _partialBytes = 0;
    }
    return Result::Ok;
}

namespace {

// Reads one line's JSON as events and keeps only what the members it knows hold at the top
// level.
struct LineFinder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LineFinder> {
    enum class At {
        Other,
        Response,
        Thinking,
        Error,
        Done,
        EvalCount,
        EvalDuration,
        TotalDuration,
        PromptEvalCount
    };
    int depth = 0;
    bool rootIsObject = false;
    At at = At::Other;
    bool wrongType = false;
    QString value;
    QString thinking;
    bool done = false;
    AnswerFigures figures;
    std::optional<QString> error;

    std::optional<qint64> *figure() {
        switch (at) {
        case At::EvalCount:
            return &figures.evalCount;
        case At::EvalDuration:
            return &figures.evalDuration;
        case At::TotalDuration:
            return &figures.totalDuration;
        case At::PromptEvalCount:
            return &figures.promptEvalCount;
        default:
            return nullptr;
        }
    }
    // A value other than text or null.
    bool takeValue() {
        if (depth == 1 && at == At::Response)
            wrongType = true;
        if (depth == 1 && at == At::Thinking)
            thinking.clear();
        if (depth == 1 && at == At::Error)
            error = QString();
        if (depth == 1)
            if (auto *f = figure())
                f->reset();
        at = At::Other;
        return true;
    }
    bool Default() { return takeValue(); }
    bool Number(uint64_t n) {
        if (depth == 1 && n <= uint64_t(std::numeric_limits<qint64>::max()))
            if (auto *f = figure()) {
                *f = qint64(n);
                at = At::Other;
                return true;
            }
        return takeValue();
    }
    bool Int(int n) { return n >= 0 ? Number(uint64_t(n)) : takeValue(); }
    bool Uint(unsigned n) { return Number(n); }
    bool Int64(int64_t n) { return n >= 0 ? Number(uint64_t(n)) : takeValue(); }
    bool Uint64(uint64_t n) { return Number(n); }
    bool Bool(bool b) {
        if (depth == 1 && at == At::Done) {
            done = b;
            at = At::Other;
            return true;
        }
        return takeValue();
    }
    bool Null() {
        if (depth == 1) {
            switch (at) {
            case At::Response:
                value.clear();
                wrongType = false;
                break;
            case At::Thinking:
                thinking.clear();
                break;
            case At::Error:
                error.reset();
                break;
            case At::Done:
                done = false;
                break;
            default:
                if (auto *f = figure())
                    f->reset();
            }
        }
        at = At::Other;
        return true;
    }
    bool String(const char *text, rapidjson::SizeType length, bool) {
        if (depth == 1 && at == At::Response) {
            value = QString::fromUtf8(text, static_cast<qsizetype>(length));
            wrongType = false;
            at = At::Other;
            return true;
        }
        if (depth == 1 && at == At::Thinking) {
            thinking = QString::fromUtf8(text, static_cast<qsizetype>(length));
            at = At::Other;
            return true;
        }
        if (depth == 1 && at == At::Error) {
            error = shortenedReason(QString::fromUtf8(text, static_cast<qsizetype>(length)));
            at = At::Other;
            return true;
        }
        return takeValue();
    }
    bool Key(const char *text, rapidjson::SizeType length, bool) {
        at = At::Other;
        if (depth != 1)
            return true;
        const std::string_view key(text, length);
        if (key == "response")
            at = At::Response;
        else if (key == "thinking")
            at = At::Thinking;
        else if (key == "error")
            at = At::Error;
        else if (key == "done")
            at = At::Done;
        else if (key == "eval_count")
            at = At::EvalCount;
        else if (key == "eval_duration")
            at = At::EvalDuration;
        else if (key == "total_duration")
            at = At::TotalDuration;
        else if (key == "prompt_eval_count")
            at = At::PromptEvalCount;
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

const QString kUnnamedError = QStringLiteral("the model server reported an error");

} // namespace

StreamLine readStreamLine(QStringView line) {
    // JSON never holds a raw NUL; the parser would take one for the end of the text.
    if (line.contains(QChar(u'\0')))
        return {};
    const QByteArray utf8 = line.toUtf8();
    rapidjson::MemoryStream stream(utf8.constData(), static_cast<size_t>(utf8.size()));
    LineFinder finder;
    rapidjson::Reader reader;
    // Iterative: the depth of a line from outside must not become the depth of our stack.
    if (reader.Parse<rapidjson::kParseIterativeFlag>(stream, finder).IsError())
        return {};
    if (!finder.rootIsObject)
        return {};
    StreamLine read;
    if (finder.error) {
        read.error = finder.error->isEmpty() ? kUnnamedError : *finder.error;
        return read;
    }
    if (finder.wrongType)
        return {};
    read.response = std::move(finder.value);
    read.thinking = std::move(finder.thinking);
    read.done = finder.done;
    read.figures = finder.figures;
    return read;
}
