// Replacing the preference store's file atomically: the new text is finished under a name of its
// own, then takes the store's name in one rename.
#include "preferencereplace.h"
#include "preferencefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where a new text of the store at `path` is finished before it takes the store's name.
// QSaveFile links a finished file in over an existing one through a name it makes up
// ("<name>.XXXXXX") and a rename, and a process killed between the two leaves that file behind
// for good. Committed under this name, which no save leaves in place, the link is direct; the
// file then takes the store's name in one rename. A kill between the two leaves only this name,
// which the next opening removes.
QString nextName(const QString &path) {
    return path + u".next"_s;
}

} // namespace

std::optional<QString> replacePreferenceFile(const QString &path,
                                             const QHash<QString, QVariant> &values) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString next = nextName(path);
    QFile::remove(next);
    QSaveFile file(next);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Small pieces are gathered into writes of about a megabyte; large ones go as they are.
    constexpr qsizetype kGathered = 1024 * 1024;
    QByteArray gathered;
    gathered.reserve(kGathered);
    const auto write = [&file](QByteArrayView bytes) {
        return file.write(bytes.data(), bytes.size()) == bytes.size();
    };
    const auto put = [&](QByteArrayView piece) {
        if (gathered.size() + piece.size() > kGathered) {
            if (!write(gathered))
                return false;
            gathered.clear();
        }
        if (piece.size() >= kGathered)
            return write(piece);
        gathered.append(piece);
        return true;
    };
    bool written = writePreferenceFile(values, put);
    if (written && !gathered.isEmpty())
        written = write(gathered);
    if (!written) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // Flushes and syncs the data to disk, then links it in as `next`; then over `path`.
    if (!file.commit())
        return file.errorString();
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(next).toStdString(),
                            QFile::encodeName(path).toStdString(), failed);
    if (failed) {
        QFile::remove(next);
        return u"%1 could not be replaced: %2"_s.arg(QDir::toNativeSeparators(path),
                                                     QString::fromStdString(failed.message()));
    }
    return std::nullopt;
}

void removeUnfinishedReplace(const QString &path) {
    QFile::remove(nextName(path));
}
