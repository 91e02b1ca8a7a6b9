#pragma once

#include "preferencestore.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// Single-value writes and reads of a preference store for the tests, built on its public
// interface. Each write changes the value in memory at once, as setValues() does, and completes
// when the file holds it; what the write came to is left out.
QCoro::Task<> setString(std::shared_ptr<PreferenceStore> store, QString key, QString value);
QCoro::Task<> setInt(std::shared_ptr<PreferenceStore> store, QString key, qint64 value);
QCoro::Task<> setBool(std::shared_ptr<PreferenceStore> store, QString key, bool value);

// The stored value as text, for a string, an integer or a boolean.
std::optional<QString> rawText(const PreferenceStore &store, const QString &key);

// Completes when everything written to `store` so far is on disk.
QCoro::Task<> flushed(std::shared_ptr<PreferenceStore> store);
