#pragma once

#include "generation.h"
#include "generationrequests.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>

// Drives the reply of the conversation on screen as the stream reader does, for tests and
// benchmarks that run without a model server: a reply begins, shows a text, grows by pieces,
// fails, and ends. Header-only: the render benchmarks use it without the tests' library.
class StreamingDriver {
public:
    explicit StreamingDriver(Generation *generation)
        : _generation(generation) {}

    // A reply begins for the conversation on screen, with no text yet; nothing when one is
    // already under way.
    void start() {
        if (!_request)
            _request = _generation->startRequest();
    }
    bool running() const { return _request != nullptr; }

    // The reply so far is `text` (the search notice, or nothing once the answer begins).
    void show(const QString &text) {
        start();
        _generation->showText(*_request, text);
    }
    // One received piece, appended.
    void receive(const QString &piece) {
        start();
        _generation->receive(*_request, piece);
    }
    // One received piece of the model's reasoning, sent apart from the answer.
    void think(const QString &piece) {
        start();
        _generation->receiveThinking(*_request, piece);
    }
    void fail(const QString &error) {
        start();
        _generation->fail(*_request, error);
    }

    // The reply ends: its text and error join the conversation, which is saved; then no reply
    // is under way.
    QCoro::Task<> finish() { return _generation->finish(std::exchange(_request, nullptr)); }
    // The reply ends leaving no message behind: its text is emptied first. (An error, once
    // failed, would still join the conversation.)
    QCoro::Task<> drop() {
        show(QString());
        return finish();
    }

private:
    QPointer<Generation> _generation;
    std::shared_ptr<GenerationRequest> _request;
};
