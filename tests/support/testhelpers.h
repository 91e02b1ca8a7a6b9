#pragma once

#include "chatrecords.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class ChatScreenState;
class ModelCatalogue;

// Runs `task` to completion on the current thread's event loop; fails the test after `timeoutMs`.
bool waitFor(QCoro::Task<> task, int timeoutMs = 10000);
// The same for a task that says whether it succeeded (a save, an export): true when it ended in
// time, whatever it said; outcomeOf tells what it said.
bool waitFor(QCoro::Task<bool> task, int timeoutMs = 10000);
// What `task` said, or nothing when it did not end within `timeoutMs`.
std::optional<bool> outcomeOf(QCoro::Task<bool> task, int timeoutMs = 10000);

// Sends the prompt's text as the Send control does. The task ends once the conversation that
// asked has its answer (or error) and it is saved, or that conversation was deleted; at once
// when the send was refused (no model, white space, a reply under way, the restore not done),
// which leaves the prompt as it was.
QCoro::Task<> sendPrompt(ChatScreenState &state);
// Asks the last question of the conversation on screen again, as "Regenerate" does. The task
// ends as sendPrompt's does; at once when there was nothing to ask again.
QCoro::Task<> regenerateReply(ChatScreenState &state);

// Asks the server of the settings for its model list; true once the load has ended.
bool loadModels(ModelCatalogue &models, int timeoutMs = 10000);
// Changes the messages on screen with `change`, gives them to the conversation on screen and
// saves the state; true once the save has ended (whether or not it could write).
bool commitMessages(ChatScreenState &state, const std::function<void()> &change,
                    int timeoutMs = 10000);
// Empties the conversation on screen as "Clear history" does; true once the save it asks for
// has ended.
bool clearAndSave(ChatScreenState &state);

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
