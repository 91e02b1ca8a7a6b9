#pragma once

#include "chatscreenstate.h"
#include "generationrequests.h"

#include <QCoroTask>

#include <optional>

// Drives the fields of a request under way as the streaming generation does, for tests and
// benchmarks that run without a model server.
class StateTestAccess {
public:
    static void setGenerating(ChatScreenState &state, bool generating) {
        state._isGenerating = generating;
        state.rebuild(ChatScreenState::RequestChange);
    }
    static void setStreamingText(ChatScreenState &state, const QString &text) {
        state._streamingText = text;
        state.rebuild(ChatScreenState::StreamingChange);
    }
    // One received piece: appended, then a rebuild and a scroll request.
    static void appendPiece(ChatScreenState &state, QStringView piece) {
        state._streamingText += piece;
        state.rebuild(ChatScreenState::StreamingChange);
        state._scrollToBottom();
    }
    static void setLastError(ChatScreenState &state, std::optional<QString> error) {
        state._lastError = std::move(error);
        state.rebuild(ChatScreenState::RequestChange);
    }
    // A generation for the conversation on screen, as sending starts one; its pieces come
    // through receive() and it ends with finish(), as the stream reader drives them.
    static std::shared_ptr<GenerationRequest> startRequest(ChatScreenState &state) {
        state._isGenerating = true;
        state._streamingText.clear();
        state.rebuild(ChatScreenState::RequestChange | ChatScreenState::StreamingChange);
        return state.generations()->start(state.activeSessionId());
    }
    static void receive(ChatScreenState &state, GenerationRequest &request, const QString &piece) {
        state.appendRequestText(request, piece);
    }
    static QCoro::Task<> finish(ChatScreenState &state,
                                std::shared_ptr<GenerationRequest> request) {
        return state.finishRequest(std::move(request));
    }
};
