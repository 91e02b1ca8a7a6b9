#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a response body is read for. A body read as JSON is UTF-8 unless its type names a
// charset, whatever the type: the instant-answer service labels its UTF-8 JSON
// application/x-javascript without a charset, and Latin-1 would garble every non-ASCII text.
enum class BodyUse { Text, Json };

// The body as text, by the charset named in `contentType` (the Content-Type header's value).
// Without a charset it is Latin-1, or UTF-8 for JSON (application/json, or any body read as
// JSON); with a charset that is not known, Latin-1. Empty when the bytes are not valid in the
// charset used.
std::optional<QString> decodeBodyText(const QByteArray &body, const QByteArray &contentType,
                                      BodyUse use);
