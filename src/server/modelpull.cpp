// Pulling a model: the streamed progress of the server's download, summed for one bar.
#include "modelmanager.h"

#include "apikeystore.h"
#include "boundedbody.h"
#include "managementtexts.h"
#include "modelserverexchange.h"
#include "modelserverrequest.h"
#include "ndjsonstream.h"
#include "ownedreply.h"
#include "sentoncebody.h"
#include "serverreason.h"
#include "serverseam.h"
#include "settings.h"
#include "shortexchange.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

// The object holds the name alone; the answer is then read as a stream of JSON lines.
QByteArray pullBody(const QString &name) {
    return QJsonDocument(QJsonObject{{u"model"_s, name}}).toJson(QJsonDocument::Compact);
}

} // namespace

// runPull() sets the state to Pulling before its first wait, so a second call made right after
// this one is already turned away here.
void ModelManager::pull(const QString &name) {
    const QString model = name.trimmed();
    if (model.isEmpty() || _pullState == Pulling)
        return;
    runPull(model);
}

void ModelManager::cancelPull() {
    if (_pullState != Pulling)
        return;
    // The number goes up before the abort, so that a coroutine woken by it sees it is outdated and
    // leaves quietly; otherwise it would report a failure over the cancellation. There may be no
    // reply yet, and then the number alone stops the run.
    ++_pullRun;
    if (_pullReply)
        _pullReply->abort();
    endPull(Cancelled, tr("Pull of “%1” cancelled.").arg(_pullName));
}

// A running pull cannot be dismissed, only cancelled, and with nothing to forget no signal is
// sent.
void ModelManager::dismissPull() {
    if (_pullState == Pulling || _pullState == Idle)
        return;
    _pullState = Idle;
    _pullMessage.clear();
    Q_EMIT pullChanged();
}

// The one way a pull ends, whether done, failed or cancelled. The state and message are set before
// the signals, so that listeners read the outcome. A run must check that it is still current
// before it calls this, or it would end a newer pull.
void ModelManager::endPull(PullState state, const QString &message) {
    _pullState = state;
    _pullMessage = message;
    _pullReply = nullptr;
    Q_EMIT pullChanged();
    Q_EMIT settled();
}

// All state of the last pull is reset before the first wait, so the sheet shows the new one at
// once. After each wait the run checks that it is still current before it touches a member.
QCoro::Task<> ModelManager::runPull(QString name) {
    QPointer<ModelManager> self(this);
    const quint64 run = ++_pullRun;
    _pullState = Pulling;
    _pullName = name;
    _pullMessage.clear();
    _figures = PullFigures{};
    _figures.status = u"starting"_s;
    Q_EMIT pullChanged();

    const QString endpoint = _settings->endpoint();
    QNetworkRequest wire =
        modelServerRequest(endpoint, u"api/pull", ApiKeyStore::instance()->key());
    wire.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArray("application/json; charset=utf-8"));
    // Holds its own copies of `self` and `run` and tests the pointer first, so it can be called
    // after the manager is gone.
    const auto current = [self, run] { return self && self->_pullRun == run; };
    // Keeps the reply for cancelPull() to abort; a run already outdated must not put its reply in
    // place of a newer one.
    const auto began = [self, current](QNetworkReply *r) {
        boundReadBuffer(r);
        if (current())
            self->_pullReply = r;
    };
    const std::chrono::milliseconds headLimit = ServerSeam::instance().pullHeadLimit();
    // Made before the wait: g++ 12 cannot keep an initializer list alive across one.
    QByteArray request = pullBody(name);
    const ModelServerExchange sent = co_await exchangeWithModelServer(
        std::move(wire), std::move(request), ExchangeWait::Head, headLimit, began, current);
    const OwnedReply reply(sent.reply);
    const QPointer<SentOnceBody> body = sent.body;
    // A cancelled run leaves without a word here and below, since cancelPull() has already ended
    // it and sent the signals.
    if (!current())
        co_return;
    const auto failWith = [this, &name](const QString &why) {
        endPull(Failed, tr("Pulling “%1” failed: %2").arg(name, why));
    };
    if (sent.refusedRedirect) {
        failWith(*sent.refusedRedirect);
        co_return;
    }
    if (!sent.inTime) {
        failWith(noAnswerWithinText(headLimit));
        co_return;
    }
    // Without a status no HTTP answer came, so the network error is told, with the endpoint and
    // key handed to withoutSecrets() first.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        failWith(
            QCoreApplication::translate("ModelServerAnswer", "could not reach the model server: %1")
                .arg(withoutSecrets(reply->errorString(), endpoint,
                                    ApiKeyStore::instance()->key())));
        co_return;
    }
    if (status.toInt() != 200) {
        // Reading the reason is another wait, in which the pull may be cancelled; hence the check
        // after it.
        const std::optional<QString> reason = co_await readServerReason(reply.get());
        if (current())
            endPull(Failed, pullFailedText(name, status.toInt(), reason));
        co_return;
    }

    // The stream is read as it comes and only its sums are kept: a stream that never ends
    // holds no more than its last line.
    PullProgress progress;
    QElapsedTimer clock;
    clock.start();
    NdjsonLineReader lines;
    std::optional<QString> failure;
    bool inStreamError = false;
    // Once something failed, the other lines of the same chunk are passed over, so the first
    // reason is kept. Blank and unreadable lines are skipped without failing the pull.
    const NdjsonLineReader::LineSink takeLine = [&](QStringView line) {
        if (failure || line.trimmed().isEmpty())
            return;
        const PullLine read = readPullLine(line);
        if (read.error) {
            failure = *read.error;
            inStreamError = true;
        } else if (!read.unreadable && !progress.take(read, clock.elapsed())) {
            failure = tr("the server named more layers than a model has");
        }
    };
    const auto readable = [&failure](NdjsonLineReader::Result result) {
        if (result == NdjsonLineReader::Result::NotUtf8)
            failure = tr("the answer is not valid UTF-8 text");
        else if (result == NdjsonLineReader::Result::LineTooLong)
            failure = tr("a line of the answer is longer than 16 MB");
    };
    // Called on readyRead and by hand before and after the wait. The figures are signalled once
    // for a chunk, not for each line in it.
    const auto drain = [&] {
        if (failure || !current() || !reply.get())
            return;
        const QByteArray bytes = reply->readAll();
        if (bytes.isEmpty())
            return;
        readable(lines.feed(bytes, takeLine));
        _figures = progress.figures();
        Q_EMIT pullChanged();
        // Nothing more of a stream that failed is read.
        if (failure)
            reply->abort();
    };
    // Context object of the connection. It is declared after all that `drain` refers to and so is
    // destroyed before it, which cuts the connection while those variables still exist.
    QObject reader;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &reader, drain);
    // Bytes that came before the connection was made may bring no further signal, so they are read
    // now.
    drain();
    QCoro::Task<bool> done = qCoro(reply.get()).waitForFinished();
    co_await done;
    if (!current())
        co_return;
    // Takes what is left once the reply has finished. It comes before the checks on the
    // connection, so that an error the server wrote in its last lines wins over the general text
    // about a closed connection.
    drain();
    // However the network layer ended a reply whose stream broke off, the pull did not end.
    if (!failure && ((body && body->answerCutShort()) || reply->error() != QNetworkReply::NoError))
        failure = tr("the connection closed before the pull ended");
    else if (!failure)
        readable(lines.finish(takeLine));
    // finish() may have handed over one more line, so the sums are taken again before they are
    // judged.
    _figures = progress.figures();
    if (failure) {
        if (inStreamError)
            endPull(Failed, pullFailedText(name, std::nullopt, failure));
        else
            failWith(*failure);
        co_return;
    }
    // A stream that ends cleanly is not enough: without the server's word of success the pull
    // counts as failed.
    if (!_figures.succeeded) {
        failWith(tr("the server ended the pull without saying it succeeded"));
        co_return;
    }
    // The pull is ended first, so that whoever hears modelsChanged() finds it no longer under way.
    endPull(Succeeded, tr("“%1” is ready to use.").arg(name));
    Q_EMIT modelsChanged();
    refresh();
}
