#pragma once

#include "chatscreenstate.h"
#include "composer.h"
#include "conversationlist.h"
#include "generation.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "settings.h"
#include "showntexts.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QTest>

// A chat screen state talking to its own loopback model server. The state is restored from a
// store that names the server, but not started: the only requests are the ones a test makes.
struct ChatAgainstServer {
    loopback::ModelServer server;
    StateFixture fixture;
    ChatScreenState &state = *fixture.state;

    // `suffix` is added to the server's base URL as the saved base URL.
    bool open(const QString &suffix = QString(), int window = 12) {
        return server.listen() && openAt(server.baseUrl() + suffix, window);
    }
    // The saved base URL is `endpoint`, whatever the server's.
    bool openAt(const QString &endpoint, int window = 12) {
        if (!server.isListening() && !server.listen())
            return false;
        fixture.writeStore("{\"ollama_endpoint\":" + loopback::ModelServer::jsonString(endpoint) +
                           ",\"context_window\":" + QByteArray::number(window) + '}');
        if (!waitFor(state.store()->restore()))
            return false;
        state.conversations()->ensureSession();
        state.models()->setSelectedModel(server.models().first());
        return true;
    }

    // Starts sending `question`; the task ends once its answer is in and saved (at once when
    // the send is refused).
    QCoro::Task<> send(const QString &question) {
        state.composer()->setText(question);
        return sendPrompt(state);
    }
    bool ask(const QString &question) { return waitFor(send(question), 30000); }

    QStringList contents() const {
        QStringList out;
        for (const ChatMessage &m : state.conversations()->messages())
            out.append(m.content);
        return out;
    }
    QStringList contentsOf(const QString &sessionId) const {
        QStringList out;
        for (const ChatSession &s : state.conversations()->sessions()) {
            if (s.id == sessionId) {
                for (const ChatMessage &m : s.messages)
                    out.append(m.content);
            }
        }
        return out;
    }
    QByteArray lastPrompt() const {
        const auto generated = server.requestsFor("/api/generate");
        return generated.isEmpty() ? QByteArray() : generated.last().body;
    }
};
