#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// What reading a preference store's file at opening came to.
struct OpenedPreferenceFile {
    // False when the file is there but cannot be read at all; `error` says why.
    bool ok = false;
    QString error;
    QHash<QString, QVariant> values;
    // Where a file that was not a readable store was moved; empty when none was.
    QString movedAside;
    // A file that was not a readable store could not be moved: a copy is owed before it is
    // replaced.
    bool copyOwed = false;
};

// Reads the store's file at `path`. A missing or empty file is an empty store; a file that is
// not a readable store is moved aside and the store starts empty.
OpenedPreferenceFile openPreferenceFile(const QString &path);
