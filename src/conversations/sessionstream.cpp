#include "sessionstream.h"

#include "messagefilesjson.h"

#include <QByteArray>
#include <QByteArrayView>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Whether bytes given in pieces are UTF-8, as one isValidUtf8() of all of them would say: a
// sequence cut by the end of a piece is held back and checked with the rest of it.
class Utf8Check {
public:
    void feed(QByteArrayView bytes) {
        if (!_valid)
            return;
        qsizetype from = 0;
        if (_openSize > 0) {
            while (_openSize < _openNeed && from < bytes.size())
                _open[_openSize++] = bytes[from++];
            if (_openSize < _openNeed)
                return;
            _valid = QByteArrayView(_open, _openSize).isValidUtf8();
            _openSize = 0;
            if (!_valid)
                return;
        }
        // Where the last sequence begins, when the piece ends before it does.
        qsizetype end = bytes.size();
        for (qsizetype back = 1; back <= 3 && end - back >= from; ++back) {
            const auto c = static_cast<unsigned char>(bytes[end - back]);
            if ((c & 0xC0) == 0x80)
                continue; // a continuation byte
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (length > back) {
                _openNeed = length;
                _openSize = int(back);
                std::memcpy(_open, bytes.data() + end - back, size_t(back));
                end -= back;
            }
            break;
        }
        _valid = bytes.sliced(from, end - from).isValidUtf8();
    }

    // Valid, and no sequence left unfinished.
    bool valid() const { return _valid && _openSize == 0; }

private:
    char _open[4] = {};
    int _openSize = 0;
    int _openNeed = 0;
    bool _valid = true;
};

// RapidJSON's input stream over a device, read a piece at a time and checked for UTF-8 as it
// comes. Its end reads as '\0', as the end of a whole text parsed in place does.
class DeviceStream {
public:
    using Ch = char;

    DeviceStream(QIODevice &device, qint64 maxBytes, qsizetype pieceSize)
        : _device(device)
        , _maxBytes(maxBytes)
        , _pieceSize(std::max<qsizetype>(pieceSize, 1))
        , _buffer(_pieceSize + 1, Qt::Uninitialized) {
        _current = _last = _buffer.data();
        fill();
    }

    Ch Peek() const { return *_current; }
    Ch Take() {
        const Ch c = *_current;
        if (_current < _last)
            ++_current;
        else if (!_ended)
            fill();
        return c;
    }
    size_t Tell() const { return size_t(_before + (_current - _buffer.constData())); }

    // Only for parsing in place, which this stream is not for.
    void Put(Ch) {}
    void Flush() {}
    Ch *PutBegin() { return nullptr; }
    size_t PutEnd(Ch *) { return 0; }

    // Reads what the parse left unread, so that every byte has been checked.
    void drain() {
        while (!_ended)
            fill();
    }

    bool utf8() const { return _utf8.valid(); }
    bool tooLarge() const { return _tooLarge; }
    const QString &readError() const { return _readError; }

private:
    void fill() {
        _before += _filled;
        qsizetype got = 0;
        while (got < _pieceSize) {
            const qint64 n = _device.read(_buffer.data() + got, _pieceSize - got);
            if (n < 0) {
                _readError = _device.errorString();
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        _total += got;
        if (_maxBytes >= 0 && _total > _maxBytes)
            _tooLarge = true;
        if (!_readError.isEmpty() || _tooLarge)
            got = 0; // the parse meets an early end; the caller looks at why
        _utf8.feed(QByteArrayView(_buffer.constData(), got));
        _filled = got;
        _current = _buffer.data();
        if (got < _pieceSize) {
            _buffer[got] = '\0';
            _last = _current + got;
            _ended = true;
        } else {
            _last = _current + got - 1;
        }
    }

    QIODevice &_device;
    qint64 _maxBytes;
    qsizetype _pieceSize;
    QByteArray _buffer;
    Ch *_current = nullptr;
    Ch *_last = nullptr;
    qint64 _before = 0;
    qsizetype _filled = 0;
    qint64 _total = 0;
    bool _ended = false;
    bool _tooLarge = false;
    QString _readError;
    Utf8Check _utf8;
};

// A message's "files" value, written out again as it comes and read as sessionsFromJson() reads
// it once it has ended: both readings take the same files from the same bytes.
class FilesCapture {
public:
    using Ch = char;

    bool active() const { return _active; }
    void begin() {
        _active = true;
        _depth = 0;
        _text.Clear();
        _writer.Reset(_text);
    }

    // Each event of the value: false only when the writer refuses it.
    template <typename Event>
    bool feed(int depthChange, Event &&event) {
        const bool ok = event(_writer);
        _depth += depthChange;
        if (_depth == 0)
            _active = false;
        return ok;
    }

    // The files, once the value has ended; none when it is not of the form written.
    std::optional<QList<MessageFile>> files() const {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(_text.GetString(), _text.GetSize());
        if (doc.HasParseError())
            return std::nullopt;
        return messageFilesFromJson(doc);
    }

private:
    bool _active = false;
    int _depth = 0;
    rapidjson::StringBuffer _text;
    rapidjson::Writer<rapidjson::StringBuffer> _writer;
};

// Makes the records as the parser meets the values, with the rules of sessionsFromJson(): a
// member named twice counts by its first value, other members are passed over whatever they
// hold, and anything else not of the saved form ends the reading.
class SessionsHandler {
public:
    using Ch = char;

    bool Null() {
        if (capturing())
            return capture(0, [](auto &w) { return w.Null(); });
        return scalar();
    }
    bool Bool(bool b) {
        if (capturing())
            return capture(0, [b](auto &w) { return w.Bool(b); });
        if (_skip == 0 && _field == Field::Renamed)
            _session.renamed = b;
        if (_skip == 0 && _field == Field::IsUser) {
            _isUser = b;
            _field = Field::None;
            return true;
        }
        return scalar();
    }
    bool Int(int n) {
        if (capturing())
            return capture(0, [n](auto &w) { return w.Int(n); });
        return n >= 0 ? count(uint64_t(n)) : scalar();
    }
    bool Uint(unsigned n) {
        if (capturing())
            return capture(0, [n](auto &w) { return w.Uint(n); });
        return count(n);
    }
    bool Int64(int64_t n) {
        if (capturing())
            return capture(0, [n](auto &w) { return w.Int64(n); });
        return n >= 0 ? count(uint64_t(n)) : scalar();
    }
    bool Uint64(uint64_t n) {
        if (capturing())
            return capture(0, [n](auto &w) { return w.Uint64(n); });
        return count(n);
    }
    bool Double(double d) {
        if (capturing())
            return capture(0, [d](auto &w) { return w.Double(d); });
        return scalar();
    }
    bool RawNumber(const Ch *, rapidjson::SizeType, bool) { return scalar(); }

    bool String(const Ch *s, rapidjson::SizeType length, bool) {
        if (capturing())
            return capture(0, [&](auto &w) { return w.String(s, length, true); });
        if (_skip == 0) {
            QString *into = nullptr;
            switch (_field) {
            case Field::Id:
                into = _level == Level::Session ? &_session.id : &_message.id;
                break;
            case Field::Title:
                into = &_session.title;
                break;
            case Field::UpdatedAt:
                into = &_updatedAt;
                break;
            case Field::Content:
                into = &_message.content;
                break;
            case Field::Thinking:
                into = &_details.thinking;
                break;
            case Field::Instructions:
                into = &_session.instructions;
                break;
            default:
                break;
            }
            if (into) {
                *into = QString::fromUtf8(s, qsizetype(length));
                _field = Field::None;
                return true;
            }
        }
        return scalar();
    }

    bool StartObject() {
        if (capturing())
            return capture(1, [](auto &w) { return w.StartObject(); });
        if (_skip > 0 || passedOverUnlessScalar()) {
            ++_skip;
            return true;
        }
        switch (_level) {
        case Level::Top:
            isObject = true;
            return false;
        case Level::Sessions:
            if (_field != Field::None)
                return false;
            _session = {};
            _updatedAt.clear();
            _hasMessages = false;
            _seen = 0;
            _level = Level::Session;
            return true;
        case Level::Messages:
            _message = {};
            _details = {};
            _contextSeen.reset();
            _contextSent.reset();
            _isUser.reset();
            _seen = 0;
            _level = Level::Message;
            return true;
        default:
            return false; // a member of the saved form that is not a string or array
        }
    }

    bool Key(const Ch *s, rapidjson::SizeType length, bool) {
        if (_files.active())
            return _files.feed(0, [&](auto &w) { return w.Key(s, length, true); });
        if (_skip > 0)
            return true;
        const QByteArrayView name(s, qsizetype(length));
        const auto take = [&](Field field) {
            const unsigned bit = 1u << unsigned(field);
            _field = (_seen & bit) ? Field::Ignored : field;
            _seen |= bit;
        };
        _field = Field::Ignored;
        if (_level == Level::Session) {
            if (name == "id")
                take(Field::Id);
            else if (name == "title")
                take(Field::Title);
            else if (name == "messages")
                take(Field::Messages);
            else if (name == "updatedAt")
                take(Field::UpdatedAt);
            else if (name == "renamed")
                take(Field::Renamed);
            else if (name == "instructions")
                take(Field::Instructions);
        } else if (_level == Level::Message) {
            if (name == "id")
                take(Field::Id);
            else if (name == "content")
                take(Field::Content);
            else if (name == "isUser")
                take(Field::IsUser);
            else if (name == "thinking")
                take(Field::Thinking);
            else if (name == "thinkingMillis")
                take(Field::ThinkingMillis);
            else if (name == "evalCount")
                take(Field::EvalCount);
            else if (name == "evalDuration")
                take(Field::EvalDuration);
            else if (name == "totalDuration")
                take(Field::TotalDuration);
            else if (name == "promptEvalCount")
                take(Field::PromptEvalCount);
            else if (name == "contextSeen")
                take(Field::ContextSeen);
            else if (name == "contextSent")
                take(Field::ContextSent);
            else if (name == "files")
                take(Field::Files);
        }
        return true;
    }

    bool EndObject(rapidjson::SizeType) {
        if (_files.active())
            return capture(-1, [](auto &w) { return w.EndObject(); });
        if (_skip > 0)
            return endSkipped();
        if (_level == Level::Message) {
            if (!has(Field::Id) || !has(Field::Content) || !_isUser)
                return false;
            _message.isUser = *_isUser;
            if (_details.thinking.isEmpty())
                _details.thinkingMillis = 0;
            if (_contextSeen && _contextSent)
                _details.contextCut = ContextCut{*_contextSeen, *_contextSent};
            if (!_details.isEmpty())
                _message.details = std::make_shared<ReplyDetails>(std::move(_details));
            _session.messages.append(std::move(_message));
            _level = Level::Messages;
            _seen = _sessionSeen;
            return true;
        }
        // The end of a conversation.
        if (!has(Field::Id) || !has(Field::Title) || !_hasMessages || !has(Field::UpdatedAt))
            return false;
        const auto updatedAt = Timestamp::fromIsoString(_updatedAt);
        if (!updatedAt)
            return false;
        _session.updatedAt = *updatedAt;
        sessions.append(std::move(_session));
        _hasMessages = false;
        _level = Level::Sessions;
        _field = Field::None;
        return true;
    }

    bool StartArray() {
        if (capturing())
            return capture(1, [](auto &w) { return w.StartArray(); });
        if (_skip > 0 || passedOverUnlessScalar()) {
            ++_skip;
            return true;
        }
        if (_level == Level::Top) {
            _level = Level::Sessions;
            return true;
        }
        if (_level == Level::Session && _field == Field::Messages) {
            _hasMessages = true;
            _sessionSeen = _seen;
            _field = Field::None;
            _level = Level::Messages;
            return true;
        }
        return false;
    }

    bool EndArray(rapidjson::SizeType) {
        if (_files.active())
            return capture(-1, [](auto &w) { return w.EndArray(); });
        if (_skip > 0)
            return endSkipped();
        if (_level == Level::Messages) {
            _level = Level::Session;
            _seen = _sessionSeen;
            return true;
        }
        _level = Level::Done;
        return true;
    }

    QList<ChatSession> sessions;
    bool isObject = false;

private:
    enum class Level { Top, Sessions, Session, Messages, Message, Done };
    // The member whose value comes next: one of the saved form, or one passed over.
    enum class Field : unsigned {
        None,
        Ignored,
        Id,
        Title,
        Messages,
        UpdatedAt,
        Renamed,
        Content,
        IsUser,
        Instructions,
        // A reply's details, added later: each taken only when of the type written.
        Thinking,
        ThinkingMillis,
        EvalCount,
        EvalDuration,
        TotalDuration,
        PromptEvalCount,
        ContextSeen,
        ContextSent,
        // A question's files (messagefilesjson.h), read whole once their value has ended.
        Files
    };

    // The value of a message's "files" begins or goes on: it is captured whole.
    bool capturing() {
        if (_files.active())
            return true;
        if (_skip > 0 || _field != Field::Files)
            return false;
        _files.begin();
        return true;
    }
    template <typename Event>
    bool capture(int depthChange, Event &&event) {
        const bool ok = _files.feed(depthChange, std::forward<Event>(event));
        if (!_files.active()) {
            _message.files = _files.files().value_or(QList<MessageFile>());
            _field = Field::None;
        }
        return ok;
    }

    // A member whose value, when it is not of the type written, is passed over.
    bool passedOverUnlessScalar() const {
        return _field == Field::Ignored || _field == Field::Renamed ||
               _field == Field::Instructions || _field >= Field::Thinking;
    }

    // A whole number that is not negative: a count or a duration of a reply's details.
    bool count(uint64_t n) {
        if (_skip == 0 && n <= uint64_t(std::numeric_limits<qint64>::max())) {
            const auto value = qint64(n);
            switch (_field) {
            case Field::ThinkingMillis:
                _details.thinkingMillis = value;
                break;
            case Field::EvalCount:
                _details.figures.evalCount = value;
                break;
            case Field::EvalDuration:
                _details.figures.evalDuration = value;
                break;
            case Field::TotalDuration:
                _details.figures.totalDuration = value;
                break;
            case Field::PromptEvalCount:
                _details.figures.promptEvalCount = value;
                break;
            case Field::ContextSeen:
                _contextSeen = value;
                break;
            case Field::ContextSent:
                _contextSent = value;
                break;
            default:
                return scalar();
            }
            _field = Field::None;
            return true;
        }
        return scalar();
    }

    bool has(Field field) const { return _seen & (1u << unsigned(field)); }
    // A string, number, boolean or null.
    bool scalar() {
        if (_skip > 0)
            return true;
        if (passedOverUnlessScalar()) {
            // (the conversation's "renamed" is taken only when it is a boolean, its
            // "instructions" only when a string)
            _field = Field::None;
            return true;
        }
        return false; // where the saved form has an object, array, string or boolean
    }

    bool endSkipped() {
        if (--_skip == 0)
            _field = Field::None;
        return true;
    }

    Level _level = Level::Top;
    Field _field = Field::None;
    // Members met so far in the object being read, one bit per Field; a conversation's are
    // kept aside while its messages are read.
    unsigned _seen = 0;
    unsigned _sessionSeen = 0;
    // How deep inside a value that is passed over.
    int _skip = 0;
    ChatSession _session;
    QString _updatedAt;
    bool _hasMessages = false;
    ChatMessage _message;
    ReplyDetails _details;
    std::optional<qint64> _contextSeen;
    std::optional<qint64> _contextSent;
    std::optional<bool> _isUser;
    FilesCapture _files;
};

} // namespace

StreamedSessions sessionsFromDevice(QIODevice &device, qint64 maxBytes, qsizetype pieceSize) {
    DeviceStream stream(device, maxBytes, pieceSize);
    SessionsHandler handler;
    rapidjson::Reader reader;
    // Without recursion, as sessionsFromJson() parses.
    const bool parsed = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler).IsError();
    StreamedSessions result;
    if (parsed)
        stream.drain();
    result.tooLarge = stream.tooLarge();
    result.readError = stream.readError();
    if (!result.tooLarge && result.readError.isEmpty()) {
        result.isObject = handler.isObject;
        if (parsed && stream.utf8())
            result.sessions = std::move(handler.sessions);
    }
    return result;
}
