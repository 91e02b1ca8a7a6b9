// Sending a question and streaming the reply.
#include "apikeystore.h"
#include "boundedbody.h"
#include "chatscreenstate.h"
#include "errorbody.h"
#include "generationrequests.h"
#include "httpoutcome.h"
#include "modelserverexchange.h"
#include "modelserverrequest.h"
#include "ndjsonstream.h"
#include "ownedreply.h"
#include "prompt.h"
#include "replywait.h"
#include "sentoncebody.h"
#include "serverseam.h"

#include <QNetworkAccessManager>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSearching = u"🌐 Searching the web..."_s;
const QString kConnectionError = u"Connection error: "_s;
const QString kFailed = u"Failed to connect to Ollama"_s;
const QString kNotUtf8 = u"the answer is not valid UTF-8 text"_s;
const QString kLineTooLong = u"a line of the answer is longer than 16 MB"_s;
const QString kAnswerTooLong = u"the answer is longer than 16 MB"_s;
// One answer's text, in UTF-8 bytes: a model in a loop, or a proxy replaying a stream, must not
// take all memory.
constexpr qint64 kLongestAnswer = 16 * 1024 * 1024;

qint64 utf8Length(QStringView text) {
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair is four bytes, two for each half.
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return bytes;
}

QString headTimeoutDescription(std::chrono::milliseconds limit) {
    const QString span = limit.count() % 1000 == 0 ? u"%1 seconds"_s.arg(limit.count() / 1000)
                                                   : u"%1 ms"_s.arg(limit.count());
    return u"the model server sent no answer within %1"_s.arg(span);
}

// The server's reason for a failed answer, from a body of at most 64 KiB read within a short
// limit of its own. A longer body is no short reason; it is not read on.
QCoro::Task<std::optional<QString>> readServerReason(QNetworkReply *reply) {
    QPointer<QNetworkReply> watched(reply);
    const BoundedBody body(reply, kErrorBodyBytes, kErrorBodyBytes);
    ReplyWait done(reply, ReplyWait::Finished, ServerSeam::instance().errorBodyLimit());
    co_await done.reached();
    if (!watched || !watched->isFinished() || isTransportFailure(*watched) || body.overCap())
        co_return std::nullopt;
    co_return serverErrorText(body.bytes());
}

} // namespace

QString ChatScreenState::searchingText() {
    return kSearching;
}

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

void ChatScreenState::endStopped(GenerationRequest &request) {
    if (!request.stoppedByUser()) {
        setRequestError(request, *request.stopText);
        return;
    }
    // Stopped by the user: what came stays as the reply, unless nothing did (the interim search
    // text is no reply, nor is white space).
    const QString &text = request.onScreen ? _streamingText : request.parkedText;
    if (request.answerBytes == 0 || text.trimmed().isEmpty())
        setRequestText(request, QString());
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
    // An edited question replaces its message and every message after it.
    const std::optional<int> replacing = takeEditForSend();
    const std::shared_ptr<GenerationRequest> request = generations()->start(*_activeSessionId);
    const ChatMessage asked{timeBasedId(), question, true};
    const std::function<void()> accept = [this, &asked, replacing] {
        if (replacing)
            setMessages(_messages.first(*replacing));
        appendMessage(asked);
        _isGenerating = true;
        _streamingText.clear();
        _lastError.reset();
        _promptController->clear();
        Q_EMIT promptFocusWanted();
    };
    co_await _commitMessages(accept);
    if (!self)
        co_return;
    co_await answerQuestion(request, question);
}

QCoro::Task<> ChatScreenState::answerQuestion(std::shared_ptr<GenerationRequest> request,
                                              QString question) {
    QPointer<ChatScreenState> self(this);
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
    // Stopped while the question was being saved: nothing goes out.
    if (request->stopText) {
        endStopped(*request);
        co_return;
    }
    QString prompt = plainPrompt(window, history, question);
    if (_internetEnabled) {
        setRequestText(*request, kSearching);
        if (request->onScreen)
            _scrollToBottom();
        const QString found = co_await _searchInternet(question, request);
        if (!self || request->abandoned)
            co_return;
        if (request->stopText) {
            endStopped(*request);
            co_return;
        }
        prompt = webSearchPrompt(found, window, history, question);
    }

    // A reply of its own, dropped when the request ends however it ends. Only the head has a
    // time limit; the body may stream for as long as the model writes.
    QNetworkRequest wire =
        modelServerRequest(_endpoint, u"api/generate", ApiKeyStore::instance()->key());
    wire.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArray("application/json; charset=utf-8"));
    const std::chrono::milliseconds headLimit = ServerSeam::instance().generationHeadLimit();
    const auto began = [request](QNetworkReply *r) {
        boundReadBuffer(r);
        request->reply = r;
    };
    const auto goOn = [self, request] { return self && !request->abandoned && !request->stopText; };
    const ModelServerExchange sent = co_await exchangeWithModelServer(
        std::move(wire), generateRequestBody(_selectedModel.value_or(QString()), prompt),
        ReplyWait::Head, headLimit, began, goOn);
    const OwnedReply reply(sent.reply);
    const QPointer<SentOnceBody> body = sent.body;
    if (!self || request->abandoned)
        co_return;
    if (request->stopText) {
        endStopped(*request);
        co_return;
    }
    if (sent.refusedRedirect) {
        setRequestError(*request, kConnectionError + *sent.refusedRedirect);
        co_return;
    }
    if (!sent.inTime) {
        reply->abort();
        setRequestError(*request, kConnectionError + headTimeoutDescription(headLimit));
        co_return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply whose body broke off may have ended by now; what it brought is still read below.
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() || error == QNetworkReply::TooManyRedirectsError ||
        error == QNetworkReply::InsecureRedirectError) {
        setRequestError(*request,
                        kConnectionError + withoutSecrets(reply->errorString(), _endpoint,
                                                          ApiKeyStore::instance()->key()));
        co_return;
    }
    if (status.toInt() != 200) {
        const std::optional<QString> reason = co_await readServerReason(reply.get());
        if (!self || request->abandoned)
            co_return;
        if (request->stopText) {
            endStopped(*request);
            co_return;
        }
        setRequestError(*request, reason ? kFailed + u": "_s + *reason : kFailed);
        co_return;
    }

    setRequestText(*request, QString());
    NdjsonLineReader lines;
    const NdjsonLineReader::LineSink takeLine = [this, request](QStringView line) {
        if (line.isEmpty() || request->stopText)
            return;
        const StreamLine content = readStreamLine(line);
        if (content.error)
            request->stopWith(kConnectionError + *content.error);
        else if (content.response.isEmpty())
            return;
        request->answerBytes += utf8Length(content.response);
        if (request->answerBytes > kLongestAnswer)
            request->stopWith(kConnectionError + kAnswerTooLong);
        else
            appendRequestText(*request, content.response);
    };
    // A body that cannot be read further ends the request, keeping the text so far.
    const auto readable = [&request](NdjsonLineReader::Result result) {
        if (result == NdjsonLineReader::Result::NotUtf8)
            request->stopWith(kConnectionError + kNotUtf8);
        else if (result == NdjsonLineReader::Result::LineTooLong)
            request->stopWith(kConnectionError + kLineTooLong);
        return result == NdjsonLineReader::Result::Ok;
    };
    // Each arrival is read where it is announced: a wait per piece would cost more than the
    // piece. The reader's connection ends with this scope.
    const auto drain = [&] {
        if (request->stopText || request->abandoned || !reply.get())
            return;
        const QByteArray bytes = reply->readAll();
        if (!bytes.isEmpty())
            readable(lines.feed(bytes, takeLine));
    };
    QObject reader;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &reader, drain);
    drain();
    ReplyWait done(reply.get(), ReplyWait::Finished);
    co_await done.reached();
    if (!self || request->abandoned)
        co_return;
    drain();
    // A connection that dropped in the middle of the answer is no end of it, however the
    // network layer ended the reply.
    if (!request->stopText && body && body->answerCutShort())
        setRequestError(*request, kConnectionError + connectionClosedText());
    else if (!request->stopText && reply->error() != QNetworkReply::NoError)
        setRequestError(*request,
                        kConnectionError + withoutSecrets(reply->errorString(), _endpoint,
                                                          ApiKeyStore::instance()->key()));
    else if (!request->stopText)
        readable(lines.finish(takeLine));
    if (request->stopText)
        endStopped(*request);
}

QCoro::Task<> ChatScreenState::finishRequest(std::shared_ptr<GenerationRequest> request) {
    generations()->remove(request.get());
    if (request->abandoned)
        co_return;
    if (request->onScreen) {
        const std::function<void()> end = [this] {
            // The text is trimmed where it lies: a copy of a long reply costs more than the
            // rest of the finishing.
            if (!_streamingText.isEmpty())
                appendMessage({timeBasedId(), std::exchange(_streamingText, {}).trimmed(), false});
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
