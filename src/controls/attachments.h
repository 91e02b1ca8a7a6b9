#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The paths a completed file pick yields, in the dialog's order; entries without a local path
// are skipped. Paths use the platform's own separators.
QStringList pickedPaths(const QList<QUrl> &urls);

// The name an attachment chip shows: what follows the last "/" or "\" of the path, or the whole
// path when there is none (or nothing follows it).
QString attachmentName(const QString &path);

// Gives the chips their names.
class Attachments : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString name(const QString &path) { return attachmentName(path); }
    // Whether something dragged holds a local file: only those are attached.
    Q_INVOKABLE static bool anyLocalFile(const QList<QUrl> &urls) {
        return !pickedPaths(urls).isEmpty();
    }
};
