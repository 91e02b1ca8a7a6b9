// Sending a question and streaming the reply.
#include "generation.h"

#include "apikeystore.h"
#include "boundedbody.h"
#include "contextcheck.h"
#include "conversationlist.h"
#include "errorbody.h"
#include "generationrequests.h"
#include "httpoutcome.h"
#include "keptfiles.h"
#include "modelcatalogue.h"
#include "modelserverexchange.h"
#include "modelserverrequest.h"
#include "ndjsonstream.h"
#include "ownedreply.h"
#include "prompt.h"
#include "sentoncebody.h"
#include "serverreason.h"
#include "serverseam.h"
#include "settings.h"
#include "statestore.h"
#include "websearch.h"
#include "workers.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcKeptFiles, "lumora.keptfiles", QtFatalMsg)

namespace {

// Kept in the state as English, as it was always written; the bubble shows it translated.
const char *const kSearchingSource = QT_TRANSLATE_NOOP("Generation", "🌐 Searching the web...");
const QString kSearching = QString::fromUtf8(kSearchingSource);
const QString kConnectionError = u"Connection error: "_s;
const QString kFailed = u"Failed to connect to Ollama"_s;
const QString kNotUtf8 = u"the answer is not valid UTF-8 text"_s;
const QString kLineTooLong = u"a line of the answer is longer than 16 MB"_s;
const QString kAnswerTooLong = u"the answer is longer than 16 MB"_s;

QString thinkingRefused(const QString &model) {
    return u"%1 cannot be told whether to think: the model server refused the Thinking "
           u"setting. The setting is hidden for this model now; ask again to send the question "
           u"without it."_s.arg(model);
}

QString thinkingLevelRefused(const QString &model) {
    return u"%1 takes no thinking level: the model server refused Low, Medium and High for it. "
           u"Those levels are hidden for this model now; choose \"Thinking: default\" or "
           u"\"Off\" and ask again."_s.arg(model);
}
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

// The bytes a question's files are kept as: a text as the UTF-8 of what was framed, a picture
// as it was encoded.
QList<FileBytes> bytesOf(const QuestionFiles &files) {
    QList<FileBytes> out;
    for (const AttachedText &t : files.texts)
        out.append(FileBytes{t.name, u"text/plain"_s, t.text.toUtf8()});
    for (const AttachedImage &i : files.images)
        out.append(FileBytes{i.name, i.mimeType, i.bytes});
    return out;
}

QuestionFiles questionFilesOf(const QList<FileBytes> &files) {
    QuestionFiles out;
    for (const FileBytes &f : files) {
        if (f.type.startsWith(u"image/"_s))
            out.images.append(AttachedImage{f.name, f.type, f.bytes});
        else
            out.texts.append(AttachedText{f.name, QString::fromUtf8(f.bytes)});
    }
    return out;
}

// What a question goes out with: the files of the edited question read back, then the new
// ones, all kept; or why the edited question's files cannot go again.
struct FilesToSend {
    QList<FileBytes> files;
    KeptFiles kept;
    RecalledFiles recalled;
};

FilesToSend keepForQuestion(const QString &folder, const QList<MessageFile> &carried,
                            const QuestionFiles &added) {
    FilesToSend out;
    if (!carried.isEmpty()) {
        out.recalled = recallFiles(folder, carried);
        if (out.recalled.problem != RecalledFiles::Problem::None) {
            // The question is kept with every file it names, to show what was missing.
            out.kept.records = carried;
            const KeptFiles extra = keepFiles(folder, bytesOf(added));
            out.kept.records.append(extra.records);
            return out;
        }
        out.files = std::exchange(out.recalled.files, {});
    }
    out.files.append(bytesOf(added));
    out.kept = keepFiles(folder, out.files);
    return out;
}

// Lets go of the hold on a question's kept files once it has joined its conversation (or was
// dropped), however the sending goes on.
struct KeptFilesRelease {
    QList<MessageFile> records;
    ~KeptFilesRelease() { KeptFilesHold::release(records); }
};

// Why a question was not asked again, saved in English as the reply's error and shown in the
// user's language (Generation::replyTextOnScreen).
const char *const kNotSentMissing =
    QT_TRANSLATE_NOOP("Generation", "The question was not sent: “%1”, which it was sent with, is "
                                    "no longer kept on this computer. Attach the file again and "
                                    "ask in a new message.");
const char *const kNotSentChanged =
    QT_TRANSLATE_NOOP("Generation", "The question was not sent: “%1”, which it was sent with, was "
                                    "changed on disk since it was sent. Attach the file again and "
                                    "ask in a new message.");
const char *const kNotSentUnreadable =
    QT_TRANSLATE_NOOP("Generation", "The question was not sent: “%1”, which it was sent with, "
                                    "cannot be read (%2). Attach the file again and ask in a new "
                                    "message.");

// The error of a question whose kept files cannot go again; none when they can.
std::optional<QString> notSentText(const RecalledFiles &recalled) {
    switch (recalled.problem) {
    case RecalledFiles::Problem::None:
        return std::nullopt;
    case RecalledFiles::Problem::Missing:
        return QString::fromUtf8(kNotSentMissing).arg(recalled.name);
    case RecalledFiles::Problem::Changed:
        return QString::fromUtf8(kNotSentChanged).arg(recalled.name);
    case RecalledFiles::Problem::Unreadable:
        return QString::fromUtf8(kNotSentUnreadable).arg(recalled.name, recalled.detail);
    }
    return std::nullopt;
}

} // namespace

QString Generation::searchingText() {
    return kSearching;
}

QString Generation::searchingTextOnScreen() {
    return tr(kSearchingSource);
}

QString Generation::replyTextOnScreen(const QString &saved) {
    static const QString kHead = u"The question was not sent: “"_s;
    if (!saved.startsWith(kHead))
        return saved;
    struct Pattern {
        const char *source;
        QRegularExpression saved;
    };
    // Each English sentence as a pattern whose groups are its arguments.
    static const QList<Pattern> patterns = [] {
        QList<Pattern> out;
        for (const char *source : {kNotSentMissing, kNotSentChanged, kNotSentUnreadable}) {
            QString pattern = QRegularExpression::escape(QString::fromUtf8(source));
            pattern.replace(u"\\%1"_s, u"(.*)"_s).replace(u"\\%2"_s, u"(.*)"_s);
            out.append(
                {source, QRegularExpression(u'^' + pattern + u'$',
                                            QRegularExpression::DotMatchesEverythingOption)});
        }
        return out;
    }();
    for (const Pattern &p : patterns) {
        const QRegularExpressionMatch match = p.saved.match(saved);
        if (!match.hasMatch())
            continue;
        // Both at once: a name holding "%2" stays as it is.
        return match.lastCapturedIndex() >= 2
                   ? tr(p.source).arg(match.captured(1), match.captured(2))
                   : tr(p.source).arg(match.captured(1));
    }
    return saved;
}

Generation::Generation(ConversationList *conversations, Settings *settings, ModelCatalogue *models,
                       StateStore *store, QObject *parent)
    : QObject(parent)
    , _conversations(conversations)
    , _settings(settings)
    , _models(models)
    , _store(store)
    , _requests(new GenerationRequests(this))
    , _contextCheck(std::make_unique<ContextCheck>()) {
    connect(_requests, &GenerationRequests::redrawDue, this, [this] {
        Q_EMIT streamingTextChanged();
        Q_EMIT followWanted();
    });
    connect(_conversations, &ConversationList::activeSessionIdChanged, this,
            &Generation::moveRequestView);
    // The conversation is being deleted: its request stops and nothing of it is kept.
    connect(_conversations, &ConversationList::sessionDeleting, _requests,
            &GenerationRequests::abandon);
    connect(_conversations, &ConversationList::sessionDeleting, this,
            [this](const QString &id) { _contextCheck->forget(id); });
    connect(_conversations, &ConversationList::historyCleared, this, [this] {
        _streamingThinking.clear();
        setStreamingText(QString());
        setLastError(std::nullopt);
    });
}

Generation::~Generation() = default;

void Generation::setGenerating(bool generating) {
    if (_isGenerating == generating)
        return;
    _isGenerating = generating;
    Q_EMIT isGeneratingChanged();
}

void Generation::setStreamingText(const QString &text) {
    if (_streamingText.isEmpty() && text.isEmpty())
        return;
    _streamingText = text;
    Q_EMIT streamingTextChanged();
}

void Generation::setLastError(std::optional<QString> error) {
    if (_lastError == error)
        return;
    _lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void Generation::moveRequestView(const QString &previousId) {
    if (!previousId.isEmpty()) {
        if (const auto left = _requests->find(previousId); left && left->onScreen) {
            left->parkedText = std::exchange(_streamingText, {});
            left->parkedThinking = std::exchange(_streamingThinking, {});
            left->parkedError = std::exchange(_lastError, {});
            left->onScreen = false;
        }
    }
    _isGenerating = false;
    _streamingText.clear();
    _streamingThinking.clear();
    _lastError.reset();
    if (_conversations->hasActiveSession()) {
        if (const auto shown = _requests->find(_conversations->activeSessionId());
            shown && !shown->onScreen) {
            _streamingText = std::exchange(shown->parkedText, {});
            _streamingThinking = std::exchange(shown->parkedThinking, {});
            _lastError = std::exchange(shown->parkedError, {});
            _isGenerating = true;
            shown->onScreen = true;
        }
    }
    // Another reply is drawn, or none: everything that shows it follows.
    Q_EMIT isGeneratingChanged();
    Q_EMIT streamingTextChanged();
    Q_EMIT lastErrorChanged();
}

bool Generation::canAsk() const {
    return _models->hasSelectedModel() && !_isGenerating && !_store->restoring();
}

std::shared_ptr<GenerationRequest> Generation::startRequest() {
    std::shared_ptr<GenerationRequest> request =
        _requests->start(_conversations->activeSessionId());
    setGenerating(true);
    _streamingThinking.clear();
    setStreamingText(QString());
    setLastError(std::nullopt);
    return request;
}

int Generation::thinkingSeconds() const {
    if (!_isGenerating || !_conversations->hasActiveSession())
        return 0;
    const auto shown = _requests->find(_conversations->activeSessionId());
    return shown ? thoughtSeconds(shown->thinkingMillis) : 0;
}

void Generation::noteAnswerBegan(GenerationRequest &request) {
    if (request.thinkingMillis == 0 && request.thinkingClock.isValid())
        request.thinkingMillis = std::max<qint64>(1, request.thinkingClock.elapsed());
}

void Generation::showText(GenerationRequest &request, const QString &text) {
    if (!request.onScreen) {
        request.parkedText = text;
        return;
    }
    _streamingText = text;
    Q_EMIT streamingTextChanged();
}

void Generation::receive(GenerationRequest &request, const QString &piece) {
    QString &answer = request.onScreen ? _streamingText : request.parkedText;
    QString &thinking = request.onScreen ? _streamingThinking : request.parkedThinking;
    // Reasoning written inline may turn out to be reasoning only at its end: its time runs from
    // the reply's first piece.
    if (!request.thinkingClock.isValid())
        request.thinkingClock.start();
    request.inlineThinking.feed(piece, thinking, answer);
    if (!thinking.isEmpty() && !answer.isEmpty())
        noteAnswerBegan(request);
    if (request.onScreen)
        _requests->streamingTextGrew();
}

void Generation::receiveThinking(GenerationRequest &request, const QString &piece) {
    // Reasoning sent apart: the answer holds none inline.
    request.inlineThinking.stopWatching();
    if (!request.thinkingClock.isValid())
        request.thinkingClock.start();
    if (!request.onScreen) {
        request.parkedThinking += piece;
        return;
    }
    _streamingThinking += piece;
    _requests->streamingTextGrew();
}

void Generation::endStopped(GenerationRequest &request) {
    if (!request.stoppedByUser()) {
        fail(request, *request.stopText);
        return;
    }
    // Stopped by the user: what came stays as the reply, unless nothing did (the interim search
    // text is no reply, nor is white space).
    const QString &text = request.onScreen ? _streamingText : request.parkedText;
    const QString &thinking = request.onScreen ? _streamingThinking : request.parkedThinking;
    if (request.answerBytes == 0 || (text.trimmed().isEmpty() && thinking.trimmed().isEmpty())) {
        (request.onScreen ? _streamingThinking : request.parkedThinking).clear();
        request.inlineThinking = {};
        showText(request, QString());
    }
}

void Generation::fail(GenerationRequest &request, const QString &error) {
    if (!request.onScreen) {
        request.parkedError = error;
        return;
    }
    _lastError = error;
    Q_EMIT lastErrorChanged();
}

void Generation::stopSession(const QString &sessionId) {
    if (const auto request = _requests->find(sessionId))
        request->stop();
}

void Generation::stop() {
    if (_isGenerating && _conversations->hasActiveSession())
        stopSession(_conversations->activeSessionId());
}

QCoro::Task<> Generation::saveMessages() {
    QPointer<Generation> self(this);
    _conversations->syncMessagesToSession(true);
    co_await _store->save();
    if (self)
        Q_EMIT followWanted();
}

void Generation::ask(const QString &question, std::optional<int> replacing, QuestionFiles files) {
    askThenAnswer(question, replacing, std::move(files));
}

QCoro::Task<> Generation::askThenAnswer(QString question, std::optional<int> replacing,
                                        QuestionFiles files) {
    if (question.isEmpty() || !canAsk())
        co_return;
    QPointer<Generation> self(this);
    _conversations->ensureSession();
    // An edited question keeps the files it was sent with.
    QList<MessageFile> carried;
    // What the edit removes: the files only they named are let go once the question is saved.
    QList<ChatMessage> dropped;
    if (replacing) {
        if (*replacing >= 0 && *replacing < _conversations->messages().size()) {
            carried = _conversations->messages().at(*replacing).files;
            dropped = _conversations->messages().mid(*replacing);
        }
        _conversations->setMessages(_conversations->messages().first(*replacing));
    }
    ChatMessage asked{timeBasedId(), question, true};
    if (carried.isEmpty() && files.isEmpty()) {
        _conversations->appendMessage(std::move(asked));
        const std::shared_ptr<GenerationRequest> request = startRequest();
        co_await saveMessages();
        if (!self)
            co_return;
        _store->removeKeptFilesOf(dropped);
        co_await answerQuestion(request, question);
        co_return;
    }
    // The request holds the send control while the files are kept, off the window's thread;
    // the question joins its conversation with their records once they are on disk.
    const std::shared_ptr<GenerationRequest> request = startRequest();
    const QString folder = keptFilesFolder(_store->preferencePath());
    QFuture<FilesToSend> job = QtConcurrent::run(
        &workers(), [folder, carried, files] { return keepForQuestion(folder, carried, files); });
    QCoro::Task<> kept = qCoro(QFuture<void>(job)).waitForFinished();
    co_await kept;
    FilesToSend toSend = job.takeResult();
    const KeptFilesRelease released{toSend.kept.records};
    if (!self)
        co_return;
    // The question still goes out with the bytes at hand; asked again later, it says that its
    // files are not kept.
    if (!toSend.kept.error.isEmpty())
        qCWarning(lcKeptFiles) << "the files sent with a question cannot be kept:"
                               << toSend.kept.error;
    asked.files = toSend.kept.records;
    if (const std::optional<QString> notSent = notSentText(toSend.recalled))
        request->stopWith(*notSent);
    else
        request->files = questionFilesOf(toSend.files);
    if (request->abandoned) {
        co_await answerQuestion(request, question);
        co_return;
    }
    if (request->onScreen) {
        _conversations->appendMessage(std::move(asked));
        co_await saveMessages();
    } else if (_conversations->appendToSession(request->sessionId, {std::move(asked)})) {
        co_await _store->save();
    }
    if (!self)
        co_return;
    _store->removeKeptFilesOf(dropped);
    co_await answerQuestion(request, question);
}

void Generation::regenerate() {
    regenerateThenAnswer();
}

QCoro::Task<> Generation::regenerateThenAnswer() {
    const int reply = _conversations->regenerateIndex();
    if (reply < 0 || !canAsk() || !_conversations->hasActiveSession())
        co_return;
    // The reply is everything after the last question: the answer and any error after it.
    const QList<ChatMessage> &messages = _conversations->messages();
    int asked = reply;
    while (!messages.at(asked).isUser)
        --asked;
    const QString question = messages.at(asked).content;
    const QList<MessageFile> kept = messages.at(asked).files;
    QPointer<Generation> self(this);
    _conversations->setMessages(messages.first(asked + 1));
    const std::shared_ptr<GenerationRequest> request = startRequest();
    co_await saveMessages();
    if (!self)
        co_return;
    if (!kept.isEmpty()) {
        // The same bytes as the first time, read back off the window's thread.
        const QString folder = keptFilesFolder(_store->preferencePath());
        QFuture<RecalledFiles> job =
            QtConcurrent::run(&workers(), [folder, kept] { return recallFiles(folder, kept); });
        QCoro::Task<> read = qCoro(QFuture<void>(job)).waitForFinished();
        co_await read;
        if (!self)
            co_return;
        const RecalledFiles recalled = job.takeResult();
        if (const std::optional<QString> notSent = notSentText(recalled))
            request->stopWith(*notSent);
        else
            request->files = questionFilesOf(recalled.files);
    }
    co_await answerQuestion(request, question);
}

QCoro::Task<> Generation::answerQuestion(std::shared_ptr<GenerationRequest> request,
                                         QString question) {
    QPointer<Generation> self(this);
    if (!request->abandoned) {
        // Built after the question was added, so it ends with the question.
        const int window = _settings->contextWindow();
        const QString history = buildHistoryText(
            request->onScreen ? _conversations->messages()
                              : _conversations->sessionMessages(request->sessionId),
            window);
        co_await requestAnswer(request, question, window, history);
        if (!self)
            co_return;
    }
    co_await finish(request);
}

QCoro::Task<> Generation::requestAnswer(std::shared_ptr<GenerationRequest> request,
                                        QString question, int window, QString history) {
    QPointer<Generation> self(this);
    // Stopped while the question was being saved: nothing goes out.
    if (request->stopText) {
        endStopped(*request);
        co_return;
    }
    // The files' text goes to the model alone: the web search is given the question.
    const QString asked = questionWithFiles(request->files.texts, question);
    QString prompt = plainPrompt(window, history, asked);
    if (_searchesWeb) {
        showText(*request, kSearching);
        if (request->onScreen)
            Q_EMIT followWanted();
        const QString found = co_await searchTheWeb(question, request);
        if (!self || request->abandoned)
            co_return;
        if (request->stopText) {
            endStopped(*request);
            co_return;
        }
        prompt = webSearchPrompt(found, window, history, asked);
    }

    // A reply of its own, dropped when the request ends however it ends. Only the head has a
    // time limit; the body may stream for as long as the model writes.
    QNetworkRequest wire =
        modelServerRequest(_settings->endpoint(), u"api/generate", ApiKeyStore::instance()->key());
    wire.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArray("application/json; charset=utf-8"));
    const std::chrono::milliseconds headLimit = ServerSeam::instance().generationHeadLimit();
    const auto began = [request](QNetworkReply *r) {
        boundReadBuffer(r);
        request->reply = r;
    };
    const auto goOn = [self, request] { return self && !request->abandoned && !request->stopText; };
    const QString model = _models->selectedModel();
    GenerateOptions options;
    // Only a model known to think is told how to: another refuses the member. A level the
    // server refused for the model is its default again.
    if (_models->selectedCanThink()) {
        const QString mode = _settings->thinkMode();
        if (mode == u"off"_s || _models->thinkLevelsAccepted())
            options.think = mode;
    }
    options.contextTokens = _settings->modelContext();
    options.instructions = _conversations->instructionsOf(request->sessionId);
    for (const AttachedImage &image : request->files.images)
        options.images.append(image.bytes);
    request->promptLength = prompt.size();
    request->promptShared = _contextCheck->sending(prompt);
    const ModelServerExchange sent = co_await exchangeWithModelServer(
        std::move(wire), generateRequestBody(model, prompt, options), ExchangeWait::Head, headLimit,
        began, goOn);
    const OwnedReply reply(sent.reply);
    const QPointer<SentOnceBody> body = sent.body;
    if (!self || request->abandoned)
        co_return;
    if (request->stopText) {
        endStopped(*request);
        co_return;
    }
    if (sent.refusedRedirect) {
        fail(*request, kConnectionError + *sent.refusedRedirect);
        co_return;
    }
    if (!sent.inTime) {
        reply->abort();
        fail(*request, kConnectionError + headTimeoutDescription(headLimit));
        co_return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply whose body broke off may have ended by now; what it brought is still read below.
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() || error == QNetworkReply::TooManyRedirectsError ||
        error == QNetworkReply::InsecureRedirectError) {
        fail(*request,
             kConnectionError + withoutSecrets(reply->errorString(), _settings->endpoint(),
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
        if (status.toInt() == 400 && !options.think.isEmpty() && reason &&
            reason->contains(u"think"_s, Qt::CaseInsensitive)) {
            const bool levelsOnly = !reason->contains(u"does not support thinking"_s);
            fail(*request, levelsOnly ? thinkingLevelRefused(model) : thinkingRefused(model));
            if (_models)
                _models->thinkingRefused(model, levelsOnly);
            co_return;
        }
        fail(*request, reason ? kFailed + u": "_s + *reason : kFailed);
        co_return;
    }

    showText(*request, QString());
    NdjsonLineReader lines;
    const NdjsonLineReader::LineSink takeLine = [this, request](QStringView line) {
        if (line.isEmpty() || request->stopText)
            return;
        const StreamLine content = readStreamLine(line);
        if (content.error)
            request->stopWith(kConnectionError + *content.error);
        if (!content.figures.isEmpty())
            request->figures = content.figures;
        if (request->stopText || (content.response.isEmpty() && content.thinking.isEmpty()))
            return;
        request->answerBytes += utf8Length(content.response) + utf8Length(content.thinking);
        if (request->answerBytes > kLongestAnswer) {
            request->stopWith(kConnectionError + kAnswerTooLong);
            return;
        }
        // At the switch one line may bring the end of the reasoning and the answer's start.
        if (!content.thinking.isEmpty())
            receiveThinking(*request, content.thinking);
        if (!content.response.isEmpty())
            receive(*request, content.response);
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
    QCoro::Task<bool> done = qCoro(reply.get()).waitForFinished();
    co_await done;
    if (!self || request->abandoned)
        co_return;
    drain();
    // A connection that dropped in the middle of the answer is no end of it, however the
    // network layer ended the reply.
    if (!request->stopText && body && body->answerCutShort())
        fail(*request, kConnectionError + connectionClosedText());
    else if (!request->stopText && reply->error() != QNetworkReply::NoError)
        fail(*request,
             kConnectionError + withoutSecrets(reply->errorString(), _settings->endpoint(),
                                               ApiKeyStore::instance()->key()));
    else if (!request->stopText)
        readable(lines.finish(takeLine));
    if (request->stopText)
        endStopped(*request);
}

QList<ChatMessage> Generation::endingMessages(GenerationRequest &request, QString text,
                                              QString thinking,
                                              const std::optional<QString> &error) {
    // Reasoning that was never closed is reasoning all the same: the reply was stopped or cut
    // while the model thought.
    request.inlineThinking.finish(thinking, text);
    if (request.thinkingClock.isValid())
        noteAnswerBegan(request);
    QList<ChatMessage> messages;
    // Only a reply that was answered is checked for a cut prompt: a failed one has no figures.
    if (!text.isEmpty() || !thinking.isEmpty()) {
        auto details = std::make_shared<ReplyDetails>();
        // The text is trimmed where it lies: a copy of a long reply costs more than the rest of
        // the finishing.
        details->thinking = std::move(thinking).trimmed();
        if (!details->thinking.isEmpty())
            details->thinkingMillis = request.thinkingMillis;
        details->figures = request.figures;
        if (!error && !request.stopText)
            details->contextCut = _contextCheck->answered(request.sessionId, request.promptLength,
                                                          request.promptShared, request.figures,
                                                          _settings->modelContext());
        ChatMessage reply{timeBasedId(), std::move(text).trimmed(), false};
        if (!details->isEmpty())
            reply.details = std::move(details);
        messages.append(std::move(reply));
    }
    if (error)
        messages.append({timeBasedId(), *error, false});
    return messages;
}

QCoro::Task<> Generation::finish(std::shared_ptr<GenerationRequest> request) {
    QPointer<Generation> self(this);
    _requests->remove(request.get());
    const QString asker = request->sessionId;
    if (request->abandoned) {
        Q_EMIT answered(asker);
        co_return;
    }
    if (request->onScreen) {
        for (ChatMessage &m : endingMessages(*request, std::exchange(_streamingText, {}),
                                             std::exchange(_streamingThinking, {}), _lastError))
            _conversations->appendMessage(std::move(m));
        setGenerating(false);
        Q_EMIT streamingTextChanged();
        setLastError(std::nullopt);
        co_await saveMessages();
        if (self)
            Q_EMIT answered(asker);
        co_return;
    }
    // The conversation that asked is no longer on screen: the answer joins it there.
    const QList<ChatMessage> answer =
        endingMessages(*request, std::exchange(request->parkedText, {}),
                       std::exchange(request->parkedThinking, {}), request->parkedError);
    if (!answer.isEmpty() && _conversations->appendToSession(asker, answer))
        co_await _store->save();
    if (self)
        Q_EMIT answered(asker);
}
