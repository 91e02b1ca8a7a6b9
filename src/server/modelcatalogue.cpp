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

#include <QNetworkAccessManager>

using namespace Qt::Literals::StringLiterals;

struct ModelListAnswer {
    enum Kind { Listed, OtherStatus, Failed } kind = Failed;
    QStringList names;
    // With OtherStatus: the server's own reason, when its answer gave one.
    std::optional<QString> reason;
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
    if (const auto names = text ? modelNamesFromTags(text->toUtf8()) : std::nullopt)
        answer = {ModelListAnswer::Listed, *names, std::nullopt};
    co_return answer;
}

} // namespace

ModelCatalogue::ModelCatalogue(Settings *settings, QObject *parent)
    : QObject(parent)
    , _settings(settings) {}

void ModelCatalogue::setSelectedModel(const QString &model) {
    if (_selectedModel == model)
        return;
    _selectedModel = model;
    Q_EMIT selectedModelChanged();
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
    if (endpoint == _settings->endpoint())
        apply(answer);
    Q_EMIT loaded();
}

void ModelCatalogue::apply(const ModelListAnswer &answer) {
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
        setStatus(answer.reason ? u"Failed to connect to Ollama: "_s + *answer.reason
                                : u"Failed to connect to Ollama. Using default model."_s);
        break;
    case ModelListAnswer::Failed:
        setStatus(u"Using default model (Ollama connection failed)"_s);
        break;
    }
    if (_availableModels != available) {
        _availableModels = available;
        Q_EMIT availableModelsChanged();
    }
    setSelectedModel(selected);
}
