// Sending a question and streaming the reply.
#include "chatscreenstate.h"
#include "generationrequests.h"
#include "httpexchange.h"
#include "ndjsonstream.h"
#include "prompt.h"
#include "serverseam.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSearching = u"🌐 Searching the web..."_s;
const QString kConnectionError = u"Connection error: "_s;
const QString kNotUtf8 = u"the answer is not valid UTF-8 text"_s;

QString headTimeoutDescription(std::chrono::milliseconds limit) {
    const QString span = limit.count() % 1000 == 0 ? u"%1 seconds"_s.arg(limit.count() / 1000)
                                                   : u"%1 ms"_s.arg(limit.count());
    return u"the model server sent no answer within %1"_s.arg(span);
}

} // namespace

GenerationRequests *ChatScreenState::generations() {
    if (!_generations) {
        _generations = new GenerationRequests(this);
        connect(_generations, &GenerationRequests::redrawDue, this, [this] {
            rebuild(StreamingChange);
            _scrollToBottom();
        });
    }
    return _generations;
}

void ChatScreenState::moveRequestView(const std::optional<QString> &previousActive) {
    if (previousActive) {
        if (const auto left = generations()->find(*previousActive); left && left->onScreen) {
            left->parkedText = std::exchange(_streamingText, {});
            left->parkedError = std::exchange(_lastError, {});
            left->onScreen = false;
        }
    }
    _isGenerating = false;
    _streamingText.clear();
    _lastError.reset();
    if (!_activeSessionId)
        return;
    if (const auto shown = generations()->find(*_activeSessionId); shown && !shown->onScreen) {
        _streamingText = std::exchange(shown->parkedText, {});
        _lastError = std::exchange(shown->parkedError, {});
        _isGenerating = true;
        shown->onScreen = true;
    }
}

void ChatScreenState::abortRequestsOf(const QString &sessionId) {
    generations()->abandon(sessionId);
}

void ChatScreenState::setRequestText(GenerationRequest &request, const QString &text) {
    if (!request.onScreen) {
        request.parkedText = text;
        return;
    }
    _streamingText = text;
    rebuild(StreamingChange);
}

void ChatScreenState::appendRequestText(GenerationRequest &request, const QString &piece) {
    if (!request.onScreen) {
        request.parkedText += piece;
        return;
    }
    _streamingText += piece;
    generations()->streamingTextGrew();
}

void ChatScreenState::setRequestError(GenerationRequest &request, const QString &error) {
    if (!request.onScreen) {
        request.parkedError = error;
        return;
    }
    _lastError = error;
    rebuild(RequestChange);
}

QCoro::Task<> ChatScreenState::_sendMessage() {
    const QString question = _promptController ? _promptController->text().trimmed() : QString();
    if (question.isEmpty() || !_selectedModel || _isGenerating || _restoring)
        co_return;
    QPointer<ChatScreenState> self(this);
    _ensureSession();
    const std::shared_ptr<GenerationRequest> request = generations()->start(*_activeSessionId);
    const ChatMessage asked{timeBasedId(), question, true};
    const std::function<void()> accept = [this, &asked] {
        appendMessage(asked);
        _isGenerating = true;
        _streamingText.clear();
        _lastError.reset();
        _promptController->clear();
    };
    co_await _commitMessages(accept);
    if (!self)
        co_return;
    if (!request->abandoned) {
        // Built after the question was added, so it ends with the question.
        const int window = _contextWindow;
        const QString history = request->onScreen
                                    ? _buildHistoryContext(window)
                                    : buildHistoryText(sessionMessages(request->sessionId), window);
        co_await requestAnswer(request, question, window, history);
        if (!self)
            co_return;
    }
    co_await finishRequest(request);
}

QList<ChatMessage> ChatScreenState::sessionMessages(const QString &sessionId) const {
    for (const ChatSession &session : _sessions) {
        if (session.id == sessionId)
            return session.messages;
    }
    return {};
}

QCoro::Task<> ChatScreenState::requestAnswer(std::shared_ptr<GenerationRequest> request,
                                             QString question, int window, QString history) {
    QPointer<ChatScreenState> self(this);
    QString prompt = plainPrompt(window, history, question);
    if (_internetEnabled) {
        setRequestText(*request, kSearching);
        if (request->onScreen)
            _scrollToBottom();
        const QString found = co_await _searchInternet(question);
        if (!self || request->abandoned)
            co_return;
        prompt = webSearchPrompt(found, window, history, question);
    }

    // A connection of its own, closed when the request ends however it ends.
    HttpExchange exchange;
    request->exchange = &exchange;
    exchange.start(_endpoint + u"/api/generate"_s, "POST",
                   {{"Content-Type", "application/json; charset=utf-8"}},
                   generateRequestBody(_selectedModel.value_or(QString()), prompt));

    // Only the head has a time limit; the body may stream for as long as the model writes.
    const std::chrono::milliseconds headLimit = ServerSeam::instance().generationHeadLimit();
    ExchangeWait head(&exchange, ExchangeWait::Head, headLimit);
    const bool headInTime = co_await head.reached();
    if (!self || request->abandoned)
        co_return;
    if (!headInTime) {
        exchange.close();
        setRequestError(*request, kConnectionError + headTimeoutDescription(headLimit));
        co_return;
    }
    if (!exchange.hasHead()) {
        setRequestError(*request, kConnectionError + exchange.failure());
        co_return;
    }
    if (exchange.status() != 200) {
        setRequestError(*request, u"Failed to connect to Ollama"_s);
        co_return;
    }

    setRequestText(*request, QString());
    NdjsonLineReader lines;
    const NdjsonLineReader::LineSink takeLine = [this, request](QStringView line) {
        if (line.isEmpty())
            return;
        const QString piece = responsePiece(line);
        if (!piece.isEmpty())
            appendRequestText(*request, piece);
    };
    for (;;) {
        if (exchange.hasBody() && !lines.feed(exchange.takeBody(), takeLine)) {
            setRequestError(*request, kConnectionError + kNotUtf8);
            co_return;
        }
        if (exchange.isFinished())
            break;
        ExchangeWait more(&exchange, ExchangeWait::Data);
        co_await more.reached();
        if (!self || request->abandoned)
            co_return;
    }
    if (exchange.hasFailed())
        setRequestError(*request, kConnectionError + exchange.failure());
    else if (!lines.finish(takeLine))
        setRequestError(*request, kConnectionError + kNotUtf8);
}

QCoro::Task<> ChatScreenState::finishRequest(std::shared_ptr<GenerationRequest> request) {
    generations()->remove(request.get());
    if (request->abandoned)
        co_return;
    if (request->onScreen) {
        const std::function<void()> end = [this] {
            if (!_streamingText.isEmpty())
                appendMessage({timeBasedId(), _streamingText.trimmed(), false});
            if (_lastError)
                appendMessage({timeBasedId(), *_lastError, false});
            _isGenerating = false;
            _streamingText.clear();
            _lastError.reset();
        };
        co_await _commitMessages(end);
        co_return;
    }
    // The conversation that asked is no longer on screen: the answer joins it there.
    QList<ChatMessage> answer;
    if (!request->parkedText.isEmpty())
        answer.append({timeBasedId(), request->parkedText.trimmed(), false});
    if (request->parkedError)
        answer.append({timeBasedId(), *request->parkedError, false});
    const auto asker = std::find_if(_sessions.begin(), _sessions.end(), [&](const ChatSession &s) {
        return s.id == request->sessionId;
    });
    if (answer.isEmpty() || asker == _sessions.end())
        co_return;
    *asker = asker->copyWith(asker->messages + answer, asker->title, Timestamp::now());
    rebuild(SessionsChange);
    co_await _persistState();
}
