#pragma once

#include <QProcess>
#include <QString>

#include <optional>

// Starts the endless model server (endless_model_server.cpp) in a process of its own, so that
// only the client's memory counts in the caller's; its streams end after `seconds`. The base URL
// it listens on, without a path; nothing when it did not start.
std::optional<QString> startEndlessServer(QProcess &process, int seconds);
