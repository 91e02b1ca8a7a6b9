#include "errorbody.h"

#include <rapidjson/document.h>

#include <cstring>

std::optional<QString> serverErrorText(QByteArrayView body) {
    rapidjson::Document doc;
    // Iterative: the depth of a body from outside must not become the depth of our stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), static_cast<size_t>(body.size()));
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    const auto error = doc.FindMember("error");
    if (error == doc.MemberEnd() || !error->value.IsString())
        return std::nullopt;
    return shortenedReason(QString::fromUtf8(
        error->value.GetString(), static_cast<qsizetype>(error->value.GetStringLength())));
}

QString shortenedReason(const QString &text) {
    if (text.size() <= kErrorTextLength)
        return text;
    qsizetype cut = kErrorTextLength;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}
