/*
 * Holds one process-wide override of the app's folder, stored as a cleaned absolute path; while it
 * is empty, each call asks the platform.
 */
#include "settingsfolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &chosenFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString settingsFolder() {
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void setSettingsFolder(const QString &folder) {
    chosenFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}
