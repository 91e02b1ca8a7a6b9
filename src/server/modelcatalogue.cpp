// Asking the model server which models it offers.
#include "apikeystore.h"
#include "bodytext.h"
#include "chatscreenstate.h"
#include "errorbody.h"
#include "httpoutcome.h"
#include "modellist.h"
#include "modelserverrequest.h"
#include "ownedreply.h"
#include "replywait.h"
#include "serverseam.h"

#include <QNetworkAccessManager>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ModelListAnswer {
    enum Kind { Listed, OtherStatus, Failed } kind = Failed;
    QStringList names;
    // With OtherStatus: the server's own reason, when its answer gave one.
    std::optional<QString> reason;
};

// Real lists are a few kilobytes; a body beyond this is no list, and is not held.
constexpr qint64 kLargestList = 8 * 1024 * 1024;

bool isRefusal(const QNetworkReply &reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() != 200;
}

QCoro::Task<ModelListAnswer> requestModelList(QNetworkRequest request) {
    const OwnedReply reply(ServerSeam::instance().network()->get(request));
    // A refusal's body is read only for a short reason; a longer one is not read on.
    auto reasonTooLong = std::make_shared<bool>(false);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                     [r = reply.get(), reasonTooLong] {
                         const bool refused = isRefusal(*r);
                         if (r->bytesAvailable() > (refused ? kErrorBodyBytes : kLargestList)) {
                             *reasonTooLong = refused;
                             r->abort();
                         }
                     });
    // The limit covers the whole exchange, body included.
    ReplyWait done(reply.get(), ReplyWait::Finished, ServerSeam::instance().modelListLimit());
    const bool inTime = co_await done.reached();
    ModelListAnswer answer;
    if (!reply.get() || !inTime)
        co_return answer;
    if (*reasonTooLong) {
        answer.kind = ModelListAnswer::OtherStatus;
        co_return answer;
    }
    if (isTransportFailure(*reply.get()))
        co_return answer;
    if (isRefusal(*reply.get())) {
        answer.kind = ModelListAnswer::OtherStatus;
        answer.reason = serverErrorText(reply->read(kErrorBodyBytes));
        co_return answer;
    }
    const auto body =
        decodeBodyText(reply->readAll(), reply->rawHeader("Content-Type"), BodyUse::Json);
    if (const auto names = body ? modelNamesFromTags(body->toUtf8()) : std::nullopt)
        answer = {ModelListAnswer::Listed, *names, std::nullopt};
    co_return answer;
}

} // namespace

QCoro::Task<> ChatScreenState::_loadAvailableModels() {
    QPointer<ChatScreenState> self(this);
    const ModelListAnswer answer = co_await requestModelList(
        modelServerRequest(_endpoint, u"api/tags", ApiKeyStore::instance()->key()));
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
        _modelStatus = answer.reason ? u"Failed to connect to Ollama: "_s + *answer.reason
                                     : u"Failed to connect to Ollama. Using default model."_s;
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
