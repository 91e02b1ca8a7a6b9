// Reading a preference store's file when the store opens, and setting aside one it cannot read.
#include "preferenceopen.h"
#include "preferencecopies.h"
#include "preferencefile.h"
#include "preferencereplace.h"

#include "largebuffer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

OpenedPreferenceFile openPreferenceFile(const QString &path) {
    removeUnfinishedReplace(path);
    QFileInfo info(path);
    if (!info.exists())
        return {true, {}, {}, {}, false};
    QFile file(path);
    if (!info.isFile())
        return {false, u"%1 is not a file"_s.arg(QDir::toNativeSeparators(path)), {}, {}, false};
    if (!file.open(QIODevice::ReadOnly))
        return {false, file.errorString(), {}, {}, false};
    QByteArray bytes = largeBuffer(file.size());
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return {false, file.errorString(), {}, {}, false};
    bytes.truncate(got);
    file.close();
    if (bytes.isEmpty())
        return {true, {}, {}, {}, false};
    if (auto values = readPreferenceFile(std::move(bytes)))
        return {true, {}, std::move(*values), {}, false};
    // Unreadable as a store: keep the file for the user and start empty. Where it cannot be
    // moved, a copy is owed before the file is replaced.
    if (const QString aside = movePreferenceFileAside(path); !aside.isEmpty())
        return {true, {}, {}, aside, false};
    return {true, {}, {}, {}, true};
}
