#pragma once

#include <QString>

struct StoreWrite;

// Copies of a store's file that the program could not take in, kept beside it for the user as
// path.unread-YYYYMMDD-HHMMSS[-N] (see README).

// Keeps a copy of the file at `path` as it is on disk; ok with no copy when there is no file.
StoreWrite keepPreferenceCopy(const QString &path);
// Moves the file at `path` aside; the name it now has, or empty when it could not be moved.
QString movePreferenceFileAside(const QString &path);
