/*
 * Extracts a short reason from the JSON of a failed answer, giving nothing for a body of another
 * shape.
 */
#include "errorbody.h"

#include <rapidjson/document.h>

#include <cstring>

std::optional<QString> serverErrorText(QByteArrayView body) {
    rapidjson::Document doc;
    // Iterative: the depth of a body from outside must not become the depth of our stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), static_cast<size_t>(body.size()));
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    if (!doc.HasMember("error") || !doc["error"].IsString())
        return std::nullopt;
    const rapidjson::Value &error = doc["error"];
    return shortenedReason(
        QString::fromUtf8(error.GetString(), static_cast<qsizetype>(error.GetStringLength())));
}

QString shortenedReason(const QString &text) {
    if (text.size() <= kErrorTextLength)
        return text;
    qsizetype cut = kErrorTextLength;
    // The last unit kept is at index 299; if it is the first half of a surrogate pair, 299 units
    // are kept so that no lone half remains.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}
