#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The model offered when the server cannot tell which it has.
inline const QString kFallbackModel = QStringLiteral("mistral:latest");

// The names of a model-list answer, in the server's order, empty names left out; the fallback
// model alone when the answer names none. Nothing when the body is not such an answer: not
// JSON, not an object, "models" neither a list nor null, or an element without a text "name".
std::optional<QStringList> modelNamesFromTags(const QByteArray &utf8Body);
