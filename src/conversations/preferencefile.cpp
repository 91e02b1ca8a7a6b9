// The preference store's file format: the typed values read from and written to one JSON object.
#include "preferencefile.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>

namespace {

using Deferred = std::shared_ptr<const DeferredText>;

// Whether the JSON text has an escape that may stand for a low surrogate (\uDC00-\uDFFF): the
// only way its parsed texts can be other than UTF-8 when the file itself is. Our own writer
// never writes one.
bool mayEscapeLowSurrogate(QByteArrayView json) {
    return json.contains("\\uD") || json.contains("\\ud");
}

bool textsAreUtf8(const rapidjson::Value &object) {
    for (auto m = object.MemberBegin(), end = object.MemberEnd(); m < end; ++m) {
        if (!QByteArrayView(m->name.GetString(), m->name.GetStringLength()).isValidUtf8())
            return false;
        if (m->value.IsString() &&
            !QByteArrayView(m->value.GetString(), m->value.GetStringLength()).isValidUtf8())
            return false;
    }
    return true;
}

} // namespace

bool isPreferenceString(const QVariant &value) {
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray ||
           type == qMetaTypeId<Deferred>();
}

QByteArray preferenceUtf8(const QVariant &value) {
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.typeId() == qMetaTypeId<Deferred>())
        return value.value<Deferred>()->utf8();
    return value.toString().toUtf8();
}

bool DeferredText::writeJson(const PieceSink &put) const {
    return put(jsonStringContent(utf8()));
}

QByteArray jsonStringContent(QByteArrayView utf8) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
    // Without the quotes the writer put around it.
    return QByteArray(buffer.GetString() + 1, qsizetype(buffer.GetSize()) - 2);
}

std::optional<QHash<QString, QVariant>> readPreferenceFile(QByteArray bytes) {
    // The encoding is checked once up front (Qt's check is vectorised), then the text is parsed
    // in place: no allocation per string while parsing.
    if (!bytes.isValidUtf8())
        return std::nullopt;
    const bool mayHoldLoneSurrogate = mayEscapeLowSurrogate(bytes);
    rapidjson::Document doc;
    doc.ParseInsitu<rapidjson::kParseIterativeFlag>(bytes.data());
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    // The parser refuses a lone high surrogate escape but turns a lone low one into bytes that
    // are not UTF-8; such a text is refused alike, or it would be written back as a file that
    // no longer reads.
    if (mayHoldLoneSurrogate && !textsAreUtf8(doc))
        return std::nullopt;
    // The longest string (the conversations) is not copied: it is moved to the front of the
    // file's own buffer once everything else has been read out of it, and that buffer is kept.
    const rapidjson::Value *longest = nullptr;
    QString longestKey;
    for (auto m = doc.MemberBegin(), end = doc.MemberEnd(); m < end; ++m) {
        if (m->value.IsString() &&
            (!longest || m->value.GetStringLength() > longest->GetStringLength())) {
            longest = &m->value;
            longestKey = QString::fromUtf8(m->name.GetString(), m->name.GetStringLength());
        }
    }
    QHash<QString, QVariant> values;
    // `<` rather than the range loop: RapidJSON's iterator `!=` is ambiguous under C++20.
    for (auto m = doc.MemberBegin(), end = doc.MemberEnd(); m < end; ++m) {
        const QString key = QString::fromUtf8(m->name.GetString(), m->name.GetStringLength());
        const rapidjson::Value &v = m->value;
        // Strings stay in UTF-8 until asked for: the conversations are read from it directly.
        // A key given twice keeps its last value, the longest string included.
        if (&v == longest) {
            values.remove(key);
            continue;
        }
        if (longest && &v > longest && key == longestKey)
            longest = nullptr;
        if (v.IsString())
            values.insert(key, QByteArray(v.GetString(), v.GetStringLength()));
        else if (v.IsBool())
            values.insert(key, v.GetBool());
        else if (v.IsInt64())
            values.insert(key, static_cast<qint64>(v.GetInt64()));
        else
            return std::nullopt;
    }
    if (longest) {
        const qsizetype length = longest->GetStringLength();
        std::memmove(bytes.data(), longest->GetString(), size_t(length));
        bytes.truncate(length);
        values.insert(longestKey, std::move(bytes));
    }
    return values;
}

// Compact, sorted keys keep the file stable from one write to the next.
bool writePreferenceFile(const QHash<QString, QVariant> &values,
                         const DeferredText::PieceSink &put) {
    QStringList keys = values.keys();
    keys.sort();
    rapidjson::StringBuffer buffer;
    const auto putBuffer = [&] {
        const bool ok = put(QByteArrayView(buffer.GetString(), qsizetype(buffer.GetSize())));
        buffer.Clear();
        return ok;
    };
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    for (const QString &key : keys) {
        const QByteArray k = key.toUtf8();
        w.Key(k.constData(), static_cast<rapidjson::SizeType>(k.size()));
        const QVariant &v = values[key];
        switch (v.typeId()) {
        case QMetaType::Bool:
            w.Bool(v.toBool());
            break;
        case QMetaType::LongLong:
            w.Int64(v.toLongLong());
            break;
        default:
            if (v.typeId() == qMetaTypeId<Deferred>()) {
                // The writer places the separator and the opening quote; the text follows as
                // the value gives it, then the closing quote.
                w.RawValue("\"", 1, rapidjson::kStringType);
                if (!putBuffer() || !v.value<Deferred>()->writeJson(put))
                    return false;
                buffer.Put('"');
            } else {
                const QByteArray s = preferenceUtf8(v);
                w.String(s.constData(), static_cast<rapidjson::SizeType>(s.size()));
            }
        }
    }
    w.EndObject();
    return putBuffer();
}

QByteArray writePreferenceFile(const QHash<QString, QVariant> &values) {
    QByteArray file;
    writePreferenceFile(values, [&file](QByteArrayView piece) {
        file += piece;
        return true;
    });
    return file;
}
