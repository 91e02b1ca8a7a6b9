#pragma once

#include <QCoroTask>
#include <QNetworkReply>
#include <QString>

#include <optional>

// The server's reason for a failed answer, from a body of at most 64 KiB read within a short
// limit of its own (ServerSeam::errorBodyLimit). A longer body is no short reason; it is not
// read on.
QCoro::Task<std::optional<QString>> readServerReason(QNetworkReply *reply);
