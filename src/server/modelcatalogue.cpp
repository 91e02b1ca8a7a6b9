// Asking the model server which models it offers.
#include "bodytext.h"
#include "chatscreenstate.h"
#include "httpexchange.h"
#include "modellist.h"
#include "serverseam.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct ModelListAnswer {
    enum Kind { Listed, OtherStatus, Failed } kind = Failed;
    QStringList names;
};

QCoro::Task<ModelListAnswer> requestModelList(QString url) {
    HttpExchange exchange;
    exchange.start(url, "GET");
    // The limit covers the whole exchange, body included.
    ExchangeWait done(&exchange, ExchangeWait::Finished, ServerSeam::instance().modelListLimit());
    const bool inTime = co_await done.reached();
    ModelListAnswer answer;
    if (!inTime || exchange.hasFailed())
        co_return answer;
    if (exchange.status() != 200) {
        answer.kind = ModelListAnswer::OtherStatus;
        co_return answer;
    }
    const auto body =
        decodeBodyText(exchange.takeBody(), exchange.header("Content-Type"), BodyUse::Json);
    if (const auto names = body ? modelNamesFromTags(body->toUtf8()) : std::nullopt)
        answer = {ModelListAnswer::Listed, *names};
    co_return answer;
}

} // namespace

QCoro::Task<> ChatScreenState::_loadAvailableModels() {
    QPointer<ChatScreenState> self(this);
    const QString url = _endpoint + u"/api/tags"_s;
    const ModelListAnswer answer = co_await requestModelList(url);
    if (!self)
        co_return;
    switch (answer.kind) {
    case ModelListAnswer::Listed:
        _availableModels = answer.names;
        if (!_selectedModel || !_availableModels.contains(*_selectedModel))
            _selectedModel = _availableModels.first();
        _modelStatus.clear();
        break;
    case ModelListAnswer::OtherStatus:
        _modelStatus = u"Failed to connect to Ollama. Using default model."_s;
        _availableModels = {kFallbackModel};
        _selectedModel = kFallbackModel;
        break;
    case ModelListAnswer::Failed:
        _modelStatus = u"Using default model (Ollama connection failed)"_s;
        _availableModels = {kFallbackModel};
        _selectedModel = kFallbackModel;
        break;
    }
    rebuild(ModelsChange);
}
