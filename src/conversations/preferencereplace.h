#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

// Replaces the store's file at `path` with the file's text for `values` in one step, the data on
// disk before the file takes the name; the reason on failure, in words for the user.
std::optional<QString> replacePreferenceFile(const QString &path,
                                             const QHash<QString, QVariant> &values);

// Removes what a replace of `path` cut short before its last step left behind.
void removeUnfinishedReplace(const QString &path);
