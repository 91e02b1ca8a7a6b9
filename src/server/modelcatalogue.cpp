// Asking the model server which models it offers.
#include "modelcatalogue.h"

#include "apikeystore.h"
#include "bodytext.h"
#include "boundedbody.h"
#include "errorbody.h"
#include "httpoutcome.h"
#include "modellist.h"
#include "modelserverexchange.h"
#include "modelserverrequest.h"
#include "ownedreply.h"
#include "serverseam.h"
#include "settings.h"
#include "workers.h"

#include <QCoroFuture>
#include <QNetworkAccessManager>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

struct ModelListAnswer {
    enum Kind { Listed, OtherStatus, Failed } kind = Failed;
    QStringList names;
    // With OtherStatus: the server's own reason, when its answer gave one.
    std::optional<QString> reason;
    // With Listed: what the list says of the models that carry their capabilities.
    QHash<QString, ModelFacts> facts;
};

namespace {

// Real lists are a few kilobytes; a body beyond this is no list, and is not held.
constexpr qint64 kLargestList = 8 * 1024 * 1024;

bool isRefusal(const QNetworkReply &reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() != 200;
}

QCoro::Task<ModelListAnswer> requestModelList(QNetworkRequest request) {
    // The body is taken as it arrives, up to what a list (or a refusal's short reason) can be.
    std::optional<BoundedBody> body;
    const auto began = [&body](QNetworkReply *r) {
        body.emplace(r, kLargestList, kErrorBodyBytes);
    };
    // The limit covers the whole exchange, redirects and body included.
    const ModelServerExchange exchange =
        co_await exchangeWithModelServer(std::move(request), std::nullopt, ExchangeWait::Finished,
                                         ServerSeam::instance().modelListLimit(), began);
    const OwnedReply reply(exchange.reply);
    ModelListAnswer answer;
    if (!reply.get() || !exchange.inTime || exchange.refusedRedirect)
        co_return answer;
    const bool refused = isRefusal(*reply.get());
    if (refused && body->overCap()) {
        // A refusal's body is read only for a short reason.
        answer.kind = ModelListAnswer::OtherStatus;
        co_return answer;
    }
    if (isTransportFailure(*reply.get()))
        co_return answer;
    if (refused) {
        answer.kind = ModelListAnswer::OtherStatus;
        answer.reason = serverErrorText(body->bytes());
        co_return answer;
    }
    const auto text =
        decodeBodyText(body->bytes(), reply->rawHeader("Content-Type"), BodyUse::Json);
    const QByteArray utf8 = text ? text->toUtf8() : QByteArray();
    if (const auto names = text ? modelNamesFromTags(utf8) : std::nullopt)
        answer = {ModelListAnswer::Listed, *names, std::nullopt, {}};
    if (answer.kind == ModelListAnswer::Listed) {
        // In locals: g++ 12 may destroy a temporary awaited here twice.
        QFuture<QHash<QString, ModelFacts>> facts =
            QtConcurrent::run(&workers(), [utf8] { return modelFactsFromTags(utf8); });
        QCoro::Task<> finished = qCoro(QFuture<void>(facts)).waitForFinished();
        co_await finished;
        answer.facts = facts.takeResult();
    }
    co_return answer;
}

// A model's description: its facts, or nothing when the server gave none in time, in full, as
// JSON. The body is bounded as the list's is.
QCoro::Task<std::optional<ModelFacts>> requestModelFacts(QNetworkRequest request, QByteArray body) {
    std::optional<BoundedBody> taken;
    const auto began = [&taken](QNetworkReply *r) {
        taken.emplace(r, kLargestList, kErrorBodyBytes);
    };
    const ModelServerExchange exchange = co_await exchangeWithModelServer(
        std::move(request), std::move(body), ExchangeWait::Finished,
        ServerSeam::instance().modelListLimit(), began);
    const OwnedReply reply(exchange.reply);
    if (!reply.get() || !exchange.inTime || exchange.refusedRedirect || isRefusal(*reply.get()) ||
        isTransportFailure(*reply.get()) || taken->overCap())
        co_return std::nullopt;
    // Read off the window's thread: a description may be large, or made to be slow to read.
    QFuture<std::optional<ModelFacts>> facts = QtConcurrent::run(
        &workers(), [bytes = taken->bytes(), type = reply->rawHeader("Content-Type")]() {
            const auto text = decodeBodyText(bytes, type, BodyUse::Json);
            return text ? modelFactsFromShow(text->toUtf8()) : std::nullopt;
        });
    QCoro::Task<> finished = qCoro(QFuture<void>(facts)).waitForFinished();
    co_await finished;
    co_return facts.takeResult();
}

} // namespace

ModelCatalogue::ModelCatalogue(Settings *settings, QObject *parent)
    : QObject(parent)
    , _settings(settings) {
    // The list on screen is of the former server until it is loaded again.
    connect(_settings, &Settings::endpointChanged, this, [this] {
        _listedByServer = false;
        forgetFacts();
        showFacts();
    });
}

void ModelCatalogue::setSelectedModel(const QString &model) {
    if (_selectedModel == model)
        return;
    _selectedModel = model;
    Q_EMIT selectedModelChanged();
    showFacts();
    askAboutSelected();
}

void ModelCatalogue::thinkingRefused(const QString &model, bool levelsOnly) {
    // A refusal of thinking outweighs one of levels.
    const auto known = _thinkingRefused.constFind(model);
    _thinkingRefused.insert(model, levelsOnly && (known == _thinkingRefused.cend() || *known));
    showFacts();
}

void ModelCatalogue::forgetFacts() {
    ++_era;
    _facts.clear();
    _described.clear();
    _thinkingRefused.clear();
}

void ModelCatalogue::askAboutSelected() {
    if (!_listedByServer || !_selectedModel || _facts.contains(*_selectedModel) ||
        _described.contains(*_selectedModel))
        return;
    _described.insert(*_selectedModel);
    describe(*_selectedModel, _listedAt, _listedWithKey, _era);
}

QCoro::Task<> ModelCatalogue::describe(QString model, QString endpoint, QString apiKey,
                                       quint64 era) {
    QPointer<ModelCatalogue> self(this);
    QNetworkRequest request = modelServerRequest(endpoint, u"api/show", apiKey);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("application/json; charset=utf-8"));
    const std::optional<ModelFacts> facts =
        co_await requestModelFacts(std::move(request), showRequestBody(model));
    if (!self)
        co_return;
    if (era == _era && facts) {
        _facts.insert(model, *facts);
        showFacts();
    }
    Q_EMIT describeEnded(model);
}

void ModelCatalogue::showFacts() {
    QStringList vision;
    QStringList thinking;
    for (auto it = _facts.cbegin(); it != _facts.cend(); ++it) {
        if (it->vision)
            vision.append(it.key());
        if (it->thinking)
            thinking.append(it.key());
    }
    std::sort(vision.begin(), vision.end());
    std::sort(thinking.begin(), thinking.end());
    if (_visionModels != vision) {
        _visionModels = vision;
        Q_EMIT visionModelsChanged();
    }
    if (_thinkingModels != thinking) {
        _thinkingModels = thinking;
        Q_EMIT thinkingModelsChanged();
    }

    Selected selected;
    if (_selectedModel) {
        selected.facts = _facts.value(*_selectedModel);
        const auto refused = _thinkingRefused.constFind(*_selectedModel);
        const bool refusedAtAll = refused != _thinkingRefused.cend();
        selected.canThink = selected.facts.thinking && !(refusedAtAll && !*refused);
        selected.levelsAccepted = !refusedAtAll;
    }
    if (_selected == selected)
        return;
    _selected = selected;
    Q_EMIT selectedFactsChanged();
}

void ModelCatalogue::setStatus(const QString &status) {
    if (_status == status)
        return;
    _status = status;
    Q_EMIT statusChanged();
}

void ModelCatalogue::clearStatus() {
    setStatus(QString());
}

void ModelCatalogue::load() {
    loadFrom(_settings->endpoint(), ApiKeyStore::instance()->key());
}

void ModelCatalogue::loadFrom(const QString &endpoint, const QString &apiKey) {
    loadFromThenAnnounce(endpoint, apiKey);
}

QCoro::Task<> ModelCatalogue::loadFromThenAnnounce(QString endpoint, QString apiKey) {
    QPointer<ModelCatalogue> self(this);
    const ModelListAnswer answer =
        co_await requestModelList(modelServerRequest(endpoint, u"api/tags", apiKey));
    if (!self)
        co_return;
    // The list of a server that is no longer the one set is not shown.
    if (endpoint == _settings->endpoint()) {
        // Its models are described by the server that listed them, asked as the list was.
        _listedAt = endpoint;
        _listedWithKey = apiKey;
        apply(answer);
    }
    Q_EMIT loaded();
}

void ModelCatalogue::apply(const ModelListAnswer &answer) {
    forgetFacts();
    _listedByServer = answer.kind == ModelListAnswer::Listed;
    _facts = answer.facts;
    QStringList available{kFallbackModel};
    QString selected = kFallbackModel;
    switch (answer.kind) {
    case ModelListAnswer::Listed:
        available = answer.names;
        selected = _selectedModel && available.contains(*_selectedModel) ? *_selectedModel
                                                                         : available.first();
        setStatus(QString());
        break;
    case ModelListAnswer::OtherStatus:
        setStatus(answer.reason ? tr("Failed to connect to Ollama: %1").arg(*answer.reason)
                                : tr("Failed to connect to Ollama. Using default model."));
        break;
    case ModelListAnswer::Failed:
        setStatus(tr("Using default model (Ollama connection failed)"));
        break;
    }
    if (_availableModels != available) {
        _availableModels = available;
        Q_EMIT availableModelsChanged();
    }
    setSelectedModel(selected);
    showFacts();
    askAboutSelected();
}
