#include "testhelpers.h"

#include "chatjson.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "conversationlist.h"
#include "generation.h"
#include "modelcatalogue.h"
#include "statestore.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace {
// Named coroutines: g++ 12 mishandles by-value parameters of coroutine lambdas.
QCoro::Task<> awaitAndFlag(QCoro::Task<> task, std::shared_ptr<bool> flag) {
    co_await task;
    *flag = true;
}

QCoro::Task<> awaitAndKeep(QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> outcome) {
    *outcome = co_await task;
}

// The question of the conversation on screen: it has ended once its request has (answered, or
// dropped with its deleted conversation). Made before the question is asked, so that no signal is
// missed; told the conversation once it asked (a send makes sure there is one first).
class AnswerWatch {
public:
    explicit AnswerWatch(ChatScreenState &state)
        : _generation(state.generation())
        , _answered(state.generation(), &Generation::answered) {}

    void setSessionId(const QString &sessionId) { _sessionId = sessionId; }
    bool ended() const {
        return !_generation ||
               std::any_of(_answered.cbegin(), _answered.cend(), [this](const auto &arguments) {
                   return arguments.value(0).toString() == _sessionId;
               });
    }

private:
    QPointer<Generation> _generation;
    QString _sessionId;
    QSignalSpy _answered;
};

QCoro::Task<> untilEnded(std::unique_ptr<AnswerWatch> watch, bool refused) {
    if (refused)
        co_return;
    while (!watch->ended())
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}
} // namespace

bool waitFor(QCoro::Task<> task, int timeoutMs) {
    auto done = std::make_shared<bool>(false);
    auto runner = awaitAndFlag(std::move(task), done);
    return QTest::qWaitFor([&] { return *done; }, timeoutMs);
}

std::optional<bool> outcomeOf(QCoro::Task<bool> task, int timeoutMs) {
    auto outcome = std::make_shared<std::optional<bool>>();
    auto runner = awaitAndKeep(std::move(task), outcome);
    if (!QTest::qWaitFor([&] { return outcome->has_value(); }, timeoutMs))
        return std::nullopt;
    return *outcome;
}

bool waitFor(QCoro::Task<bool> task, int timeoutMs) {
    return outcomeOf(std::move(task), timeoutMs).has_value();
}

QCoro::Task<> sendPrompt(ChatScreenState &state) {
    auto watch = std::make_unique<AnswerWatch>(state);
    Composer *composer = state.composer();
    const QString before = composer->text();
    composer->send();
    watch->setSessionId(state.conversations()->activeSessionId());
    // A send that goes out takes the text from the prompt at once.
    const bool refused = composer->text() == before && !watch->ended();
    return untilEnded(std::move(watch), refused);
}

QCoro::Task<> regenerateReply(ChatScreenState &state) {
    auto watch = std::make_unique<AnswerWatch>(state);
    const int before = state.conversations()->messageCount();
    state.generation()->regenerate();
    watch->setSessionId(state.conversations()->activeSessionId());
    // Asking again takes the old reply away at once.
    const bool refused = state.conversations()->messageCount() == before && !watch->ended();
    return untilEnded(std::move(watch), refused);
}

bool loadModels(ModelCatalogue &models, int timeoutMs) {
    // Waited for as waitFor waits: in short turns of the event loop.
    bool loaded = false;
    const QMetaObject::Connection watch =
        QObject::connect(&models, &ModelCatalogue::loaded, [&loaded] { loaded = true; });
    models.load();
    const bool inTime = QTest::qWaitFor([&] { return loaded; }, timeoutMs);
    QObject::disconnect(watch);
    return inTime;
}

bool commitMessages(ChatScreenState &state, const std::function<void()> &change, int timeoutMs) {
    change();
    state.conversations()->syncMessagesToSession();
    return waitFor(state.store()->save(), timeoutMs);
}

bool clearAndSave(ChatScreenState &state) {
    state.conversations()->clearHistory();
    // The save the clear asked for may still be preparing its text: a save of the state as it
    // is now ends once the cleared conversation is on disk.
    return waitFor(state.store()->save());
}

StateFixture::StateFixture()
    : state(std::make_unique<ChatScreenState>()) {
    state->store()->setPreferencePath(storePath());
}

StateFixture::~StateFixture() = default;

QString StateFixture::storePath() const {
    return dir.filePath(u"preferences.json"_s);
}

void StateFixture::writeSessions(const QList<ChatSession> &sessions) const {
    writeStore(QJsonDocument(QJsonObject{
                                 {u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(sessions))},
                                 {u"active_session_id"_s, sessions.first().id},
                             })
                   .toJson());
}

void StateFixture::writeStore(const QByteArray &json) const {
    QFile file(storePath());
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
}

QJsonObject StateFixture::savedStore() const {
    QFile file(storePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool StateFixture::startAndWait() {
    QSignalSpy restored(state->store(), &StateStore::restored);
    state->start();
    return restored.count() > 0 || restored.wait(10000);
}
