#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

// The preference store's file as PreferenceStore reads and writes it: one JSON object of string
// (held as UTF-8 QByteArray), integer and boolean values. Nothing when the bytes are not such an
// object.
std::optional<QHash<QString, QVariant>> readPreferenceFile(QByteArray bytes);
// The file's text for those values: compact, keys sorted.
QByteArray writePreferenceFile(const QHash<QString, QVariant> &values);
