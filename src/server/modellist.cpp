/*
 * Reads the model names out of a model-list answer, keeping "no such answer" (nothing) apart from
 * "an answer without names" (the fallback model).
 */
#include "modellist.h"

#include "jsonmembers.h"

#include <rapidjson/document.h>

// A bad element anywhere drops the names already gathered, so a caller gets a full list or
// nothing.
std::optional<QStringList> modelNamesFromTags(const QByteArray &utf8Body) {
    rapidjson::Document doc;
    // Iterative: the depth of a body from outside must not become the depth of our stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(utf8Body.constData(),
                                              static_cast<size_t>(utf8Body.size()));
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    QStringList names;
    const rapidjson::Value *models = lastMember(doc, "models");
    if (models && !models->IsNull()) {
        if (!models->IsArray())
            return std::nullopt;
        for (auto e = models->Begin(), end = models->End(); e < end; ++e) {
            if (!e->IsObject())
                return std::nullopt;
            const rapidjson::Value *name = lastMember(*e, "name");
            if (!name || !name->IsString())
                return std::nullopt;
            if (name->GetStringLength() > 0)
                names.append(QString::fromUtf8(name->GetString(),
                                               static_cast<qsizetype>(name->GetStringLength())));
        }
    }
    // A missing, null or empty list and a list of empty names all end here, so a returned list has
    // at least one entry.
    if (names.isEmpty())
        names.append(kFallbackModel);
    return names;
}
