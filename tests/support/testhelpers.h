#pragma once

#include "chatrecords.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class ChatScreenState;

// Runs `task` to completion on the current thread's event loop; fails the test after `timeoutMs`.
bool waitFor(QCoro::Task<> task, int timeoutMs = 10000);

// A chat screen state whose preference store lives in its own temporary folder.
struct StateFixture {
    StateFixture();
    ~StateFixture();

    QString storePath() const;
    // Writes a store file with the given JSON object text before the state starts.
    void writeStore(const QByteArray &json) const;
    // Writes a store holding `sessions`, the first of them active.
    void writeSessions(const QList<ChatSession> &sessions) const;
    // The store file as written so far (empty when there is none yet).
    QJsonObject savedStore() const;
    // Starts the state and waits until start-up has restored and ensured a conversation.
    bool startAndWait();

    QTemporaryDir dir;
    std::unique_ptr<ChatScreenState> state;
};
