// Stopping a reply, asking again, and editing a question to send it anew.
#include "chatscreenstate.h"
#include "generationrequests.h"

// Both signals run the same check, since either can mean that the message being edited is gone.
void ChatScreenState::watchReplyActions() {
    const auto follow = [this] {
        // An edit belongs to one message of one conversation: gone or left, the edit ends.
        if (_edit && !editStillHolds())
            endEdit(true);
        if (_activeSessionId != _shownSessionId) {
            // Focus is asked for only on a move from one conversation to another; going from none
            // to one, or from one to none, just records the new id.
            const bool opened = _shownSessionId.has_value() && _activeSessionId.has_value();
            _shownSessionId = _activeSessionId;
            if (opened)
                Q_EMIT promptFocusWanted();
        }
    };
    connect(this, &ChatScreenState::messagesChanged, this, follow);
    connect(this, &ChatScreenState::sessionsChanged, this, follow);
    // Emptying the prompt leaves edit mode.
    connect(_promptController, &PromptController::textChanged, this, [this] {
        // The draft is not restored here: it would refill a prompt that was just emptied.
        if (_edit && _promptController->text().trimmed().isEmpty())
            endEdit(false);
    });
}

void ChatScreenState::_stopReply(QString sessionId) {
    if (const auto request = generations()->find(sessionId))
        request->stop();
}

void ChatScreenState::stopReply() {
    if (_isGenerating && _activeSessionId)
        _stopReply(*_activeSessionId);
}

bool ChatScreenState::leaveEditOrStop() {
    // An edit goes first: with one open while a reply is being written, the first call ends the
    // edit and the next stops the reply. False means there was nothing to leave.
    if (_edit) {
        cancelEdit();
        return true;
    }
    if (_isGenerating) {
        stopReply();
        return true;
    }
    return false;
}

int ChatScreenState::regenerateIndex() const {
    const auto last = _messages.size() - 1;
    if (last < 1 || _messages.at(last).isUser)
        return -1;
    const bool answersAQuestion = std::any_of(_messages.cbegin(), _messages.cend() - 1,
                                              [](const ChatMessage &m) { return m.isUser; });
    return answersAQuestion ? int(last) : -1;
}

QCoro::Task<> ChatScreenState::_regenerateReply() {
    const int reply = regenerateIndex();
    if (reply < 0 || !_selectedModel || _isGenerating || _restoring || !_activeSessionId)
        co_return;
    // The reply is everything after the last question: the answer and any error after it.
    int asked = reply;
    // Cannot run off the front, as regenerateIndex found a user message before the last one. With
    // question, answer, question, answer, error, it goes from 4 to 2, and first(3) then keeps the
    // list up to that question.
    while (!_messages.at(asked).isUser)
        --asked;
    const QString question = _messages.at(asked).content;
    QPointer<ChatScreenState> self(this);
    const std::shared_ptr<GenerationRequest> request = generations()->start(*_activeSessionId);
    const std::function<void()> retry = [this, asked] {
        setMessages(_messages.first(asked + 1));
        _isGenerating = true;
        _streamingText.clear();
        _lastError.reset();
    };
    co_await _commitMessages(retry);
    // The state may have been destroyed while the commit was awaited, so no member is touched
    // before this check.
    if (!self)
        co_return;
    co_await answerQuestion(request, question);
}

void ChatScreenState::beginEdit(int index) {
    if (_isGenerating || !_activeSessionId || !_promptController || index < 0 ||
        index >= _messages.size() || !_messages.at(index).isUser)
        return;
    // Moving from one edit to another keeps the draft of before the first.
    QString draft = _edit ? _edit->draft : _promptController->text();
    _edit = MessageEdit{*_activeSessionId, _messages.at(index).id, index, std::move(draft)};
    _promptController->setText(_messages.at(index).content);
    Q_EMIT editChanged();
    Q_EMIT promptFocusWanted();
}

void ChatScreenState::cancelEdit() {
    endEdit(true);
}

// The bounds test comes before the lookups, and the id catches another message that now sits at
// the same index.
bool ChatScreenState::editStillHolds() const {
    return _edit && _activeSessionId == _edit->sessionId && _edit->index < _messages.size() &&
           _messages.at(_edit->index).isUser && _messages.at(_edit->index).id == _edit->messageId;
}

void ChatScreenState::endEdit(bool restoreDraft) {
    if (!_edit)
        return;
    // The edit is emptied before the prompt is written: restoring an empty draft fires
    // textChanged, whose handler would otherwise find the edit still open and end it again.
    const QString draft = std::exchange(_edit, std::nullopt)->draft;
    if (restoreDraft && _promptController)
        _promptController->setText(draft);
    Q_EMIT editChanged();
}

std::optional<int> ChatScreenState::takeEditForSend() {
    if (!_edit)
        return std::nullopt;
    // Worked out before endEdit clears the edit; there is no index when the edited message is
    // gone.
    const std::optional<int> index =
        editStillHolds() ? std::optional<int>(_edit->index) : std::nullopt;
    endEdit(false);
    return index;
}
