#include "chatjson.h"

#include "largebuffer.h"
#include "messagefilesjson.h"

#include <QtConcurrent/QtConcurrentRun>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(Writer &w, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    w.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void writeFigure(Writer &w, const char *name, const std::optional<qint64> &value) {
    if (!value)
        return;
    w.Key(name);
    w.Int64(*value);
}

// A reply's details, each member only when it has one: a message without them keeps the bytes
// it always had.
void writeDetails(Writer &w, const ReplyDetails &d) {
    if (!d.thinking.isEmpty()) {
        w.Key("thinking");
        writeString(w, d.thinking);
        if (d.thinkingMillis > 0) {
            w.Key("thinkingMillis");
            w.Int64(d.thinkingMillis);
        }
    }
    writeFigure(w, "evalCount", d.figures.evalCount);
    writeFigure(w, "evalDuration", d.figures.evalDuration);
    writeFigure(w, "totalDuration", d.figures.totalDuration);
    writeFigure(w, "promptEvalCount", d.figures.promptEvalCount);
    if (d.contextCut) {
        writeFigure(w, "contextSeen", d.contextCut->seen);
        writeFigure(w, "contextSent", d.contextCut->sent);
    }
}

void writeMessage(Writer &w, const ChatMessage &m) {
    w.StartObject();
    w.Key("id");
    writeString(w, m.id);
    w.Key("content");
    writeString(w, m.content);
    w.Key("isUser");
    w.Bool(m.isUser);
    if (m.details)
        writeDetails(w, *m.details);
    writeMessageFiles(w, m.files);
    w.EndObject();
}

void writeSession(Writer &w, const ChatSession &s) {
    w.StartObject();
    w.Key("id");
    writeString(w, s.id);
    w.Key("title");
    writeString(w, s.title);
    w.Key("messages");
    w.StartArray();
    for (const ChatMessage &m : s.messages)
        writeMessage(w, m);
    w.EndArray();
    w.Key("updatedAt");
    writeString(w, s.updatedAt.toIsoString());
    // Only a renamed conversation has this member: every other one keeps the bytes it always had.
    if (s.renamed) {
        w.Key("renamed");
        w.Bool(true);
    }
    if (!s.instructions.isEmpty()) {
        w.Key("instructions");
        writeString(w, s.instructions);
    }
    w.EndObject();
}

const rapidjson::Value *member(const rapidjson::Value &object, const char *name) {
    return object.HasMember(name) ? &object[name] : nullptr;
}

std::optional<QString> stringMember(const rapidjson::Value &object, const char *name) {
    const rapidjson::Value *v = member(object, name);
    if (!v || !v->IsString())
        return std::nullopt;
    return QString::fromUtf8(v->GetString(), v->GetStringLength());
}

std::optional<qint64> countMember(const rapidjson::Value &object, const char *name) {
    const rapidjson::Value *v = member(object, name);
    if (!v || !v->IsInt64() || v->GetInt64() < 0)
        return std::nullopt;
    return v->GetInt64();
}

// The details a later version added to a reply. A member of another type than the one written
// is passed over: the message itself still reads.
std::shared_ptr<const ReplyDetails> readDetails(const rapidjson::Value &v) {
    if (v.MemberCount() <= 3)
        return nullptr; // only the members every message has
    auto details = std::make_shared<ReplyDetails>();
    if (auto thinking = stringMember(v, "thinking")) {
        details->thinking = std::move(*thinking);
        details->thinkingMillis = countMember(v, "thinkingMillis").value_or(0);
    }
    details->figures.evalCount = countMember(v, "evalCount");
    details->figures.evalDuration = countMember(v, "evalDuration");
    details->figures.totalDuration = countMember(v, "totalDuration");
    details->figures.promptEvalCount = countMember(v, "promptEvalCount");
    const auto seen = countMember(v, "contextSeen");
    const auto sent = countMember(v, "contextSent");
    if (seen && sent)
        details->contextCut = ContextCut{*seen, *sent};
    if (details->isEmpty())
        return nullptr;
    return details;
}

std::optional<ChatMessage> readMessage(const rapidjson::Value &v) {
    if (!v.IsObject())
        return std::nullopt;
    auto id = stringMember(v, "id");
    auto content = stringMember(v, "content");
    const rapidjson::Value *isUser = member(v, "isUser");
    if (!id || !content || !isUser || !isUser->IsBool())
        return std::nullopt;
    ChatMessage message{std::move(*id), std::move(*content), isUser->GetBool(), readDetails(v)};
    if (const rapidjson::Value *files = member(v, "files"))
        message.files = messageFilesFromJson(*files).value_or(QList<MessageFile>());
    return message;
}

std::optional<ChatSession> readSession(const rapidjson::Value &v) {
    if (!v.IsObject())
        return std::nullopt;
    auto id = stringMember(v, "id");
    auto title = stringMember(v, "title");
    const rapidjson::Value *messages = member(v, "messages");
    auto updatedAtText = stringMember(v, "updatedAt");
    if (!id || !title || !messages || !messages->IsArray() || !updatedAtText)
        return std::nullopt;
    const auto updatedAt = Timestamp::fromIsoString(*updatedAtText);
    if (!updatedAt)
        return std::nullopt;
    const rapidjson::Value *renamed = member(v, "renamed");
    ChatSession session{std::move(*id),
                        std::move(*title),
                        {},
                        *updatedAt,
                        renamed && renamed->IsBool() && renamed->GetBool(),
                        stringMember(v, "instructions").value_or(QString())};
    session.messages.reserve(messages->Size());
    for (const rapidjson::Value &m : messages->GetArray()) {
        auto message = readMessage(m);
        if (!message)
            return std::nullopt;
        session.messages.append(std::move(*message));
    }
    return session;
}

} // namespace

QByteArray sessionToJson(const ChatSession &session) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    writeSession(w, session);
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

QByteArray sessionsToJson(const QList<ChatSession> &sessions) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    for (const ChatSession &s : sessions)
        writeSession(w, s);
    w.EndArray();
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

namespace {

// Records for sessions [begin, end) of the parsed array; nullopt when one is not of the saved form.
std::optional<QList<ChatSession>> readSessions(const rapidjson::Value &array,
                                               rapidjson::SizeType begin, rapidjson::SizeType end) {
    // Tens of MB of strings for a large history.
    preferLargePagesForThisThreadsHeap();
    QList<ChatSession> sessions;
    sessions.reserve(qsizetype(end - begin));
    for (rapidjson::SizeType i = begin; i < end; ++i) {
        auto session = readSession(array[i]);
        if (!session)
            return std::nullopt;
        sessions.append(std::move(*session));
    }
    return sessions;
}

// Below this many conversations a second thread costs more than it saves.
constexpr rapidjson::SizeType kSplitFrom = 64;

} // namespace

std::optional<QList<ChatSession>> sessionsFromJson(QByteArrayView json) {
    // The encoding is checked once up front (Qt's check is vectorised); the parser then scans
    // strings without checking each byte again.
    if (json.isEmpty() || !json.isValidUtf8())
        return std::nullopt;
    preferLargePagesForThisThreadsHeap(); // for the parsed document
    // Parsed in place in a copy: no allocation per string while parsing.
    QByteArray buffer = largeBuffer(json.size());
    std::memcpy(buffer.data(), json.data(), size_t(json.size()));
    rapidjson::Document doc;
    // Without recursion: how deeply an edited text nests must not decide how deep the stack goes.
    doc.ParseInsitu<rapidjson::kParseIterativeFlag>(buffer.data());
    if (doc.HasParseError() || !doc.IsArray())
        return std::nullopt;
    const rapidjson::SizeType count = doc.Size();
    if (count < kSplitFrom)
        return readSessions(doc, 0, count);
    // The records of the second half are made on another thread meanwhile; order is kept by
    // joining the halves.
    const rapidjson::SizeType half = count / 2;
    QFuture<std::optional<QList<ChatSession>>> second =
        QtConcurrent::run([&doc, half, count] { return readSessions(doc, half, count); });
    std::optional<QList<ChatSession>> sessions = readSessions(doc, 0, half);
    std::optional<QList<ChatSession>> rest = second.result();
    if (!sessions || !rest)
        return std::nullopt;
    sessions->append(std::move(*rest));
    return sessions;
}
