/*
 * Turns file URLs into native paths and cuts a path down to its last part, keeping no state.
 */
#include "attachments.h"

#include <QDir>

QStringList pickedPaths(const QList<QUrl> &urls) {
    QStringList paths;
    paths.reserve(urls.size());
    for (const QUrl &url : urls) {
        const QString path =
            url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : QString();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

QString attachmentName(const QString &path) {
    // A missing separator gives -1, so with neither the cut at 0 keeps everything.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString name = path.mid(cut + 1);
    return name.isEmpty() ? path : name;
}
