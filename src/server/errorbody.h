#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// How much of a failed answer's body is read for the server's reason, and how much of the
// reason is shown.
inline constexpr qsizetype kErrorBodyBytes = 64 * 1024;
inline constexpr qsizetype kErrorTextLength = 300;

// The server's reason in a failed answer: the "error" text of a body that is a JSON object, cut
// to kErrorTextLength code units. Nothing when the body is not such an object.
std::optional<QString> serverErrorText(QByteArrayView body);

// A reason from outside, cut to kErrorTextLength code units without splitting a character.
QString shortenedReason(const QString &text);
