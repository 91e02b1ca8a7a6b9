#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// What the server says of one model: what it can do and what it is.
struct ModelFacts {
    // The server listed the model's capabilities; without that list nothing is known of them.
    bool capabilitiesKnown = false;
    bool vision = false;
    bool thinking = false;
    // Empty when not given.
    QString family;
    QString parameterSize;
    QString quantization;
    // Tokens; 0 when not given.
    int contextLength = 0;

    bool hasDetails() const {
        return !family.isEmpty() || !parameterSize.isEmpty() || !quantization.isEmpty() ||
               contextLength > 0;
    }
    friend bool operator==(const ModelFacts &, const ModelFacts &) = default;
};

// The body of the request for a model's description: {"model":"<name>"}.
QByteArray showRequestBody(const QString &model);

// The facts in a model's description (the answer to /api/show). Nothing when the body is not a
// JSON object; members of another type than the server writes are taken as absent.
std::optional<ModelFacts> modelFactsFromShow(const QByteArray &utf8Body);

// The facts of the entries of a model list (the answer to /api/tags) that carry their
// capabilities, as newer servers write them, by model name. Empty when none does or the body is
// not such a list.
QHash<QString, ModelFacts> modelFactsFromTags(const QByteArray &utf8Body);
