#pragma once

#include <QString>

// The folder that holds everything the app keeps. It is the platform's per-user configuration
// folder for this application unless a run names another one (the --config-dir option).
QString settingsFolder();
// An empty `folder` goes back to the platform's folder. A relative one is taken from the current
// working folder, so the answer stays the same when the working folder changes later.
void setSettingsFolder(const QString &folder);
