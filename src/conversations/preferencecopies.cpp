// Keeping the copies of a preference store's file that could not be read, beside it.
#include "preferencecopies.h"
#include "preferencestore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// A free name beside `path` for keeping a copy of it: path.unread-YYYYMMDD-HHMMSS[-N].
QString asideName(const QString &path) {
    const QString base =
        path + u".unread-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

} // namespace

StoreWrite keepPreferenceCopy(const QString &path) {
    if (!QFileInfo::exists(path))
        return {};
    const QString aside = asideName(path);
    QFile file(path);
    if (!file.copy(aside))
        return {false,
                u"a copy of the saved data that could not be read could not be kept (%1)"_s.arg(
                    file.errorString()),
                {}};
    return {true, {}, aside};
}

QString movePreferenceFileAside(const QString &path) {
    const QString aside = asideName(path);
    return QFile::rename(path, aside) ? aside : QString();
}
