/*
 * Turns the file records of a message into JSON and back. Writing streams through the caller's
 * writer, while reading works on an already parsed value and copies its strings out, so the
 * records do not depend on the document afterwards.
 */
#include "messagefilesjson.h"

#include <QString>

namespace {

void writeString(rapidjson::Writer<rapidjson::StringBuffer> &w, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    w.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

// The first member named `name`, as the rest of the saved form counts a member named twice.
const rapidjson::Value *firstMember(const rapidjson::Value &object, const char *name) {
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::optional<QString> stringOf(const rapidjson::Value *v) {
    if (!v || !v->IsString())
        return std::nullopt;
    // The explicit length keeps text that follows an embedded null character, where a plain C
    // string would end.
    return QString::fromUtf8(v->GetString(), v->GetStringLength());
}

} // namespace

bool isSha256Hex(QStringView text) {
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Uppercase fails: 'A' (0x41) lies between '9' (0x39) and 'a' (0x61). '.' and '/' fail
        // too, so an accepted text cannot lead out of a folder it is joined to.
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')))
            return false;
    }
    return true;
}

// The caller must have an object open in `w`, as this adds a key and its array to it.
void writeMessageFiles(rapidjson::Writer<rapidjson::StringBuffer> &w,
                       const QList<MessageFile> &files) {
    if (files.isEmpty())
        return;
    w.Key("files");
    w.StartArray();
    for (const MessageFile &f : files) {
        w.StartObject();
        w.Key("name");
        writeString(w, f.name);
        w.Key("type");
        writeString(w, f.type);
        w.Key("size");
        w.Int64(f.size);
        w.Key("sha256");
        writeString(w, f.sha256);
        w.EndObject();
    }
    w.EndArray();
}

std::optional<QList<MessageFile>> messageFilesFromJson(const rapidjson::Value &value) {
    if (!value.IsArray())
        return std::nullopt;
    QList<MessageFile> files;
    files.reserve(value.Size());
    for (const rapidjson::Value &f : value.GetArray()) {
        if (!f.IsObject())
            return std::nullopt;
        auto name = stringOf(firstMember(f, "name"));
        auto type = stringOf(firstMember(f, "type"));
        auto sha256 = stringOf(firstMember(f, "sha256"));
        const rapidjson::Value *size = firstMember(f, "size");
        // The order matters: `sha256` is tested before it is dereferenced, and IsInt64() before
        // GetInt64(). A size of 0 passes; -1, 12.0 and values beyond the signed 64-bit range do
        // not.
        if (!name || !type || !sha256 || !isSha256Hex(*sha256) || !size || !size->IsInt64() ||
            size->GetInt64() < 0)
            return std::nullopt;
        files.append(
            MessageFile{std::move(*name), std::move(*type), size->GetInt64(), std::move(*sha256)});
    }
    return files;
}
