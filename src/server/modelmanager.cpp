// The short exchanges of model management: the lists, the version, deletes and unloads.
#include "modelmanager.h"

#include "apikeystore.h"
#include "managementtexts.h"
#include "modelinventory.h"
#include "modelrows.h"
#include "modelserverrequest.h"
#include "serverseam.h"
#include "settings.h"
#include "shortexchange.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

using namespace Qt::Literals::StringLiterals;

namespace {

// A list of a few hundred models is a few hundred kilobytes; more is no list.
constexpr qint64 kLargestList = 8 * 1024 * 1024;
// The other answers are a line or two.
constexpr qint64 kLargestShortAnswer = 64 * 1024;

// The endpoint and key are read anew for each request, so a changed setting counts from the next
// one on.
QNetworkRequest jsonRequest(const QString &endpoint, QStringView path) {
    QNetworkRequest request = modelServerRequest(endpoint, path, ApiKeyStore::instance()->key());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("application/json; charset=utf-8"));
    return request;
}

// The plain body is {"model":"x"}; with `unload` it also has "keep_alive":0.
QByteArray modelBody(const QString &name, bool unload = false) {
    QJsonObject body{{u"model"_s, name}};
    if (unload)
        body.insert(u"keep_alive"_s, 0);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace

// The rows are children of this object and go with it. The timer is only set up here;
// setWatching() starts and stops it.
ModelManager::ModelManager(Settings *settings, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _installed(new InstalledModelRows(this))
    , _loaded(new LoadedModelRows(this)) {
    _loadedTimer.setInterval(kLoadedRefresh);
    connect(&_loadedTimer, &QTimer::timeout, this, [this] { loadLoaded(); });
}

// The number is raised before the abort because abort() can wake the coroutine at once. The
// QPointer it holds is not yet cleared while this body runs, so only the number tells it to stop.
ModelManager::~ModelManager() {
    // The pull ends with the application; its coroutine, woken by the abort, sees it is over.
    ++_pullRun;
    if (_pullReply)
        _pullReply->abort();
}

// Setting the same value again does nothing, so the lists are not asked for twice. Lists already
// asked for when watching stops still arrive and are shown.
void ModelManager::setWatching(bool watching) {
    if (_watching == watching)
        return;
    _watching = watching;
    if (watching) {
        // The timer first fires after a full interval, so the first lists are asked for here.
        refresh();
        _loadedTimer.start();
    } else {
        _loadedTimer.stop();
        setNotice(QString());
    }
    Q_EMIT watchingChanged();
}

void ModelManager::setListProblem(const QString &problem) {
    if (_listProblem == problem)
        return;
    _listProblem = problem;
    Q_EMIT listProblemChanged();
}

void ModelManager::setLoadedProblem(const QString &problem) {
    if (_loadedProblem == problem)
        return;
    _loadedProblem = problem;
    Q_EMIT loadedProblemChanged();
}

void ModelManager::setNotice(const QString &notice) {
    if (_notice == notice)
        return;
    _notice = notice;
    Q_EMIT noticeChanged();
}

void ModelManager::refresh() {
    loadInstalled();
    loadLoaded();
}

// The callers drop the returned task: QCoro runs the body up to its first wait at once and goes on
// with it when the answer comes. If runs 4 and 5 overlap, the answer to run 4 finds the counter at
// 5 and is dropped, whichever comes first.
QCoro::Task<> ModelManager::loadInstalled() {
    QPointer<ModelManager> self(this);
    const quint64 run = ++_installedRun;
    const ShortAnswer answer = co_await askModelServer(
        modelServerRequest(_settings->endpoint(), u"api/tags", ApiKeyStore::instance()->key()),
        std::nullopt, ServerSeam::instance().managementLimit(), kLargestList);
    // `self` is tested first, since the counter is a member and cannot be read once the object is
    // gone.
    if (!self || run != _installedRun)
        co_return;
    const auto models = answer.ok() ? installedModelsFromTags(answer.body) : std::nullopt;
    if (models) {
        _installed->replace(*models);
        setListProblem(QString());
    } else {
        // The rows are emptied on failure, so that old models do not stand beside a message saying
        // the list could not be had.
        _installed->replace({});
        setListProblem(
            answer.ok()
                ? tr("The server's list of models could not be read.")
                : tr("The list of models could not be had: %1").arg(unexpectedAnswerText(answer)));
    }
}

// Works as loadInstalled() does but with a counter of its own, so a timer tick that reloads this
// list does not make a pending list of installed models stale.
QCoro::Task<> ModelManager::loadLoaded() {
    QPointer<ModelManager> self(this);
    const quint64 run = ++_loadedRun;
    const ShortAnswer answer = co_await askModelServer(
        modelServerRequest(_settings->endpoint(), u"api/ps", ApiKeyStore::instance()->key()),
        std::nullopt, ServerSeam::instance().managementLimit(), kLargestList);
    if (!self || run != _loadedRun)
        co_return;
    const auto models = answer.ok() ? loadedModelsFromPs(answer.body) : std::nullopt;
    if (models) {
        _loaded->replace(*models);
        setLoadedProblem(QString());
    } else {
        _loaded->replace({});
        setLoadedProblem(
            answer.ok()
                ? tr("The server's list of loaded models could not be read.")
                : tr("The loaded models could not be had: %1").arg(unexpectedAnswerText(answer)));
    }
}

// Callable from QML, where the coroutine behind it is private; the outcome comes through signals.
void ModelManager::checkVersion() {
    askVersion();
}

QCoro::Task<> ModelManager::askVersion() {
    QPointer<ModelManager> self(this);
    const quint64 run = ++_versionRun;
    const ShortAnswer answer = co_await askModelServer(
        modelServerRequest(_settings->endpoint(), u"api/version", ApiKeyStore::instance()->key()),
        std::nullopt, ServerSeam::instance().managementLimit(), kLargestShortAnswer);
    // An outdated run leaves without settled(); the run that replaced it sends the signal.
    if (!self || run != _versionRun)
        co_return;
    const auto version = answer.ok() ? serverVersionFrom(answer.body) : std::nullopt;
    _connected = version.has_value();
    if (version)
        _serverVersion = tr("Connected to server %1").arg(*version);
    else if (answer.ok())
        _serverVersion = tr("Connected, but the server did not tell its version");
    else
        _serverVersion = tr("Not connected: %1").arg(unexpectedAnswerText(answer));
    // serverVersion and connected share this signal, so both are set before it is sent.
    Q_EMIT serverVersionChanged();
    Q_EMIT settled();
}

void ModelManager::deleteModel(const QString &name) {
    deleteThenReload(name);
}

// The name is taken by value, because the coroutine still needs it after the wait, when a caller's
// reference may be gone.
QCoro::Task<> ModelManager::deleteThenReload(QString name) {
    QPointer<ModelManager> self(this);
    QNetworkRequest request = jsonRequest(_settings->endpoint(), u"api/delete");
    // The name travels in a body, which Qt's deleteResource() does not take; the verb is therefore
    // set as an attribute.
    request.setAttribute(QNetworkRequest::CustomVerbAttribute, QByteArray("DELETE"));
    const ShortAnswer answer =
        co_await askModelServer(std::move(request), modelBody(name),
                                ServerSeam::instance().managementLimit(), kLargestShortAnswer);
    if (!self)
        co_return;
    // A nonzero status means the server answered and refused, so its status and reason are shown;
    // with status 0 the text tells what became of the exchange instead.
    if (answer.ok())
        setNotice(QString());
    else if (answer.status != 0)
        setNotice(deleteRefusedText(name, answer.status, answer.reason));
    else
        setNotice(tr("“%1” was not deleted: %2").arg(name, unexpectedAnswerText(answer)));
    // A refusal may mean the list shown is out of date: it is asked again either way.
    Q_EMIT modelsChanged();
    // The reloads are only started here: settled() marks the end of the delete, not the arrival of
    // the new lists.
    refresh();
    Q_EMIT settled();
}

void ModelManager::unload(const QString &name) {
    unloadThenReload(name);
}

// Takes the name by value for the same reason as deleteThenReload().
QCoro::Task<> ModelManager::unloadThenReload(QString name) {
    QPointer<ModelManager> self(this);
    // No prompt and a keep-alive of 0: the server takes the model out of memory and answers
    // one line.
    const ShortAnswer answer = co_await askModelServer(
        jsonRequest(_settings->endpoint(), u"api/generate"), modelBody(name, true),
        ServerSeam::instance().managementLimit(), kLargestShortAnswer);
    if (!self)
        co_return;
    if (answer.ok())
        setNotice(QString());
    else
        setNotice(tr("“%1” was not unloaded: %2").arg(name, unexpectedAnswerText(answer)));
    // Only the list of models in memory is asked for again, since an unload leaves those on disk
    // as they were. A failed unload reloads it too.
    loadLoaded();
    Q_EMIT settled();
}
