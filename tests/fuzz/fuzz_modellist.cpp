// The model-list answer. Properties: a usable list is never empty and names no empty model;
// where Qt's own JSON reader also reads the body, both apply the same rules and agree (the last
// of repeated keys counts); and the names written back as an answer read back the same.
#include "fuzzcheck.h"
#include "modellist.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// The same rules, read with QJsonDocument.
std::optional<QStringList> referenceNames(const QJsonObject &answer) {
    QStringList names;
    const QJsonValue models = answer.value(u"models");
    if (!models.isUndefined() && !models.isNull()) {
        if (!models.isArray())
            return std::nullopt;
        for (const QJsonValue e : models.toArray()) {
            if (!e.isObject() || !e.toObject().value(u"name").isString())
                return std::nullopt;
            const QString name = e.toObject().value(u"name").toString();
            if (!name.isEmpty())
                names.append(name);
        }
    }
    if (names.isEmpty())
        names.append(kFallbackModel);
    return names;
}

QByteArray answerNaming(const QStringList &names) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("models");
    w.StartArray();
    for (const QString &name : names) {
        const QByteArray utf8 = name.toUtf8();
        w.StartObject();
        w.Key("name");
        w.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray body = fuzzBytes(data, size);
    const std::optional<QStringList> names = modelNamesFromTags(body);
    if (names) {
        FUZZ_CHECK(!names->isEmpty());
        for (const QString &name : *names)
            FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(modelNamesFromTags(answerNaming(*names)) == names);
    }

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Compared where both readers take the body as the same JSON: valid UTF-8 (Qt replaces bad
    // sequences) and read whole by both (Qt limits nesting, RapidJSON refuses lone surrogates).
    if (error.error == QJsonParseError::NoError && names.has_value() == doc.isObject() &&
        QString::fromUtf8(body).toUtf8() == body) {
        if (doc.isObject())
            FUZZ_CHECK(referenceNames(doc.object()) == names);
    }
    return 0;
}
