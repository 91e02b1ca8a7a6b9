#pragma once

#include "chatscreenstate.h"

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
};
