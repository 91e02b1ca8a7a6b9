/*
 * Keeps the requests in progress, looked up by conversation, and limits how often growing text
 * asks for a redraw. Requests are shared with their callers, so leaving the list doesn't destroy
 * one that is still held. Redraw pacing is separate, run by a one-shot timer and a flag.
 */
#include "generationrequests.h"

namespace {
constexpr std::chrono::milliseconds kFrame{16};
}

GenerationRequests::GenerationRequests(QObject *parent)
    : QObject(parent) {
    _frame.setSingleShot(true);
    _frame.setTimerType(Qt::PreciseTimer);
    _frame.setInterval(kFrame);
    connect(&_frame, &QTimer::timeout, this, &GenerationRequests::frameEnded);
}

GenerationRequests::~GenerationRequests() {
    // The list is emptied first: abort() emits finished at once, and a handler that calls remove()
    // must not change the list being walked.
    const auto live = std::exchange(_live, {});
    for (const auto &request : live) {
        request->abandoned = true;
        if (request->reply)
            request->reply->abort();
    }
}

std::shared_ptr<GenerationRequest> GenerationRequests::start(const QString &sessionId) {
    auto request = std::make_shared<GenerationRequest>();
    request->sessionId = sessionId;
    _live.append(request);
    return request;
}

std::shared_ptr<GenerationRequest> GenerationRequests::find(const QString &sessionId) const {
    for (const auto &request : _live) {
        if (request->sessionId == sessionId)
            return request;
    }
    return nullptr;
}

void GenerationRequests::remove(const GenerationRequest *request) {
    _live.removeIf([&](const auto &r) { return r.get() == request; });
}

void GenerationRequests::abandon(const QString &sessionId) {
    // Holds the requests alive while abort() runs their handlers.
    QList<std::shared_ptr<GenerationRequest>> stopped;
    _live.removeIf([&](const auto &r) {
        if (r->sessionId != sessionId)
            return false;
        stopped.append(r);
        return true;
    });
    for (const auto &request : stopped) {
        request->abandoned = true;
        // Closing the connection also tells the server to stop generating.
        if (request->reply)
            request->reply->abort();
    }
}

void GenerationRequests::streamingTextGrew() {
    // The first growth is drawn at once; later ones wait for the frame to end.
    if (_frame.isActive()) {
        _grewInFrame = true;
        return;
    }
    _frame.start();
    Q_EMIT redrawDue();
}

void GenerationRequests::frameEnded() {
    // A frame without growth leaves the timer stopped. Growth at 0, 5 and 10 ms redraws at 0 and
    // about 16.
    if (!_grewInFrame)
        return;
    _grewInFrame = false;
    _frame.start();
    Q_EMIT redrawDue();
}
