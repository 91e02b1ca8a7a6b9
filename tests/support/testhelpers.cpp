#include "testhelpers.h"

#include "chatjson.h"
#include "chatscreenstate.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// A named coroutine: g++ 12 mishandles by-value parameters of coroutine lambdas.
QCoro::Task<> awaitAndFlag(QCoro::Task<> task, std::shared_ptr<bool> flag) {
    co_await task;
    *flag = true;
}
} // namespace

bool waitFor(QCoro::Task<> task, int timeoutMs) {
    auto done = std::make_shared<bool>(false);
    auto runner = awaitAndFlag(std::move(task), done);
    return QTest::qWaitFor([&] { return *done; }, timeoutMs);
}

StateFixture::StateFixture()
    : state(std::make_unique<ChatScreenState>()) {
    state->setPreferencePath(storePath());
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
    QSignalSpy restored(state.get(), &ChatScreenState::restored);
    state->start();
    return restored.count() > 0 || restored.wait(10000);
}
