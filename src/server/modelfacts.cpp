/*
 * Reads what a model can do and what it is out of the server's JSON, and writes the request that
 * asks for it. Both readers parse the body, look members up by name and pass the results, null
 * when absent, to small helpers that check the type before reading. A missing or mistyped member
 * therefore leaves its field at the default instead of failing the whole body. The two answers
 * differ in where they keep the context length, so each reader fetches that itself.
 */
#include "modelfacts.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <limits>
#include <string_view>

namespace {

// The last member of that name, as a JSON reader that keeps the last of repeated keys sees it.
const rapidjson::Value *lastMember(const rapidjson::Value &object, const char *name,
                                   size_t length) {
    // RapidJSON allows member iteration on objects only, and the entries of a model list reach
    // this unchecked: for an entry such as 5, each lookup gives null and the entry is passed over.
    if (!object.IsObject())
        return nullptr;
    const rapidjson::Value *found = nullptr;
    for (auto m = object.MemberBegin(), end = object.MemberEnd(); m < end; ++m) {
        if (m->name.GetStringLength() == length &&
            std::memcmp(m->name.GetString(), name, length) == 0)
            found = &m->value;
    }
    return found;
}

const rapidjson::Value *lastMember(const rapidjson::Value &object, const char *name) {
    return lastMember(object, name, std::strlen(name));
}

QString text(const rapidjson::Value *value) {
    if (!value || !value->IsString())
        return {};
    return QString::fromUtf8(value->GetString(), static_cast<qsizetype>(value->GetStringLength()));
}

// Negative numbers, fractions and numbers written like 4096.0 are not Uint64 and give 0, the value
// for not known. Larger ones are capped to fit: 3000000000 becomes 2147483647.
int tokens(const rapidjson::Value *value) {
    if (!value || !value->IsUint64())
        return 0;
    return static_cast<int>(
        std::min<uint64_t>(value->GetUint64(), std::numeric_limits<int>::max()));
}

// The capabilities list, when it is one; texts of other names and other types are passed over.
void takeCapabilities(const rapidjson::Value *list, ModelFacts &facts) {
    if (!list || !list->IsArray())
        return;
    // Set even for an empty list: the server has then said that the model has none of these
    // abilities, which differs from saying nothing.
    facts.capabilitiesKnown = true;
    for (auto c = list->Begin(), end = list->End(); c < end; ++c) {
        if (!c->IsString())
            continue;
        const std::string_view name(c->GetString(), c->GetStringLength());
        facts.vision = facts.vision || name == "vision";
        facts.thinking = facts.thinking || name == "thinking";
    }
}

void takeDetails(const rapidjson::Value *details, ModelFacts &facts) {
    if (!details || !details->IsObject())
        return;
    facts.family = text(lastMember(*details, "family"));
    facts.parameterSize = text(lastMember(*details, "parameter_size"));
    facts.quantization = text(lastMember(*details, "quantization_level"));
}

bool parse(rapidjson::Document &doc, const QByteArray &utf8Body) {
    // Iterative: the depth of a body from outside must not become the depth of our stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(utf8Body.constData(),
                                              static_cast<size_t>(utf8Body.size()));
    return !doc.HasParseError() && doc.IsObject();
}

} // namespace

QByteArray showRequestBody(const QString &model) {
    const QByteArray modelUtf8 = model.toUtf8();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("model");
    // The writer escapes quotes and backslashes, so any model name stays one JSON string.
    w.String(modelUtf8.constData(), static_cast<rapidjson::SizeType>(modelUtf8.size()));
    w.EndObject();
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

std::optional<ModelFacts> modelFactsFromShow(const QByteArray &utf8Body) {
    rapidjson::Document doc;
    if (!parse(doc, utf8Body))
        return std::nullopt;
    ModelFacts facts;
    takeCapabilities(lastMember(doc, "capabilities"), facts);
    takeDetails(lastMember(doc, "details"), facts);
    // The context length is named after the model's architecture: "llama.context_length".
    if (const rapidjson::Value *info = lastMember(doc, "model_info"); info && info->IsObject()) {
        const QByteArray architecture =
            text(lastMember(*info, "general.architecture")).toUtf8() + ".context_length";
        // The suffix alone is 15 bytes, so a longer key means an architecture was given: "llama"
        // makes 20. Without one, no lookup is made and the length stays 0.
        if (architecture.size() > qsizetype(sizeof(".context_length") - 1))
            facts.contextLength = tokens(lastMember(*info, architecture.constData(),
                                                    static_cast<size_t>(architecture.size())));
    }
    return facts;
}

QHash<QString, ModelFacts> modelFactsFromTags(const QByteArray &utf8Body) {
    QHash<QString, ModelFacts> found;
    rapidjson::Document doc;
    if (!parse(doc, utf8Body))
        return found;
    const rapidjson::Value *models = lastMember(doc, "models");
    if (!models || !models->IsArray())
        return found;
    for (auto e = models->Begin(), end = models->End(); e < end; ++e) {
        const QString name = text(lastMember(*e, "name"));
        ModelFacts facts;
        takeCapabilities(lastMember(*e, "capabilities"), facts);
        // An entry without capabilities is left out rather than stored with defaults, because
        // ModelCatalogue asks for a description only of a chosen model that has no facts yet.
        if (name.isEmpty() || !facts.capabilitiesKnown)
            continue;
        const rapidjson::Value *details = lastMember(*e, "details");
        takeDetails(details, facts);
        // Here the length sits among the details under a fixed name, unlike in a description,
        // where the key depends on the architecture.
        if (details && details->IsObject())
            facts.contextLength = tokens(lastMember(*details, "context_length"));
        // When a name is listed twice, the later entry that carries capabilities replaces the
        // earlier one.
        found.insert(name, facts);
    }
    return found;
}
