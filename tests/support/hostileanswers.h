#pragma once

#include "loopbackmodelserver.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace loopback {

// An answer a broken or hostile server may give, and what the user is then shown.
struct HostileCase {
    const char *name;
    // Made where it is sent: some are tens of megabytes.
    std::function<Answer()> answer;
    // A generation: the texts the conversation gains after the question. A model list: the
    // models offered.
    QStringList shown;
    // A model list: its status line.
    QString status;
};

// Answers to /api/generate, for a client that waits at most 1,500 ms for the head of an answer,
// and 500 ms for the body of a refusal.
QList<HostileCase> hostileGenerations();
// Answers to /api/tags.
QList<HostileCase> hostileModelLists();

// An answer that never ends: 15 MiB of "x", 1 MiB of "é", then short lines, 5 ms apart.
Answer endlessAnswer();

} // namespace loopback
