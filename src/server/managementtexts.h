#pragma once

#include <QString>

#include <optional>

// What the Models sheet says when the server refuses or fails, in plain words. `reason` is the
// server's own text, when it gave one; `status` the answer's status, when there was an answer
// before the stream.

// A pull that failed inside its stream (no status) or was refused before it.
QString pullFailedText(const QString &model, std::optional<int> status,
                       const std::optional<QString> &reason);
// A delete that the server answered with another status than 200.
QString deleteRefusedText(const QString &model, int status, const std::optional<QString> &reason);
