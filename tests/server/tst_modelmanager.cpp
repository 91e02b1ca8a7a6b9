#include "chatscreenstate.h"
#include "endlessserver.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "modelmanager.h"
#include "modelrows.h"
#include "preferencestore.h"
#include "serverseam.h"
#include "settings.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using loopback::Answer;
using loopback::ModelServer;

namespace {

QByteArray fixture(const QString &name) {
    QFile file(QFINDTESTDATA(u"fixtures/"_s + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

// A stream as the server writes it: a chunk a line.
Answer streamOf(const QByteArray &ndjson) {
    Answer answer;
    answer.contentType = "application/x-ndjson";
    for (const QByteArray &line : ndjson.split('\n')) {
        if (!line.isEmpty())
            answer.pieces.append(line + '\n');
    }
    return answer;
}

quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// A manager talking to `endpoint`.
struct Managed {
    explicit Managed(const QString &endpoint) { settings.setEndpoint(endpoint); }

    // Runs `act` and waits until the manager says a request of it has ended.
    bool settle(const std::function<void()> &act) {
        QSignalSpy settled(&manager, &ModelManager::settled);
        act();
        return settled.wait(10000);
    }

    Settings settings;
    ModelManager manager{&settings};
};

QJsonObject jsonOf(const QByteArray &body) {
    return QJsonDocument::fromJson(body).object();
}

} // namespace

class ModelManagerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ServerSeam::instance().resetLimits(); }

    // Captured and broken pull streams: how each ends, and what the sheet says.
    void pull_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("fraction");

        QTest::newRow("captured: layers growing and already on disk")
            << u"deepseek-r1:7b"_s << streamOf(fixture(u"pull-stream.ndjson"_s))
            << int(ModelManager::Succeeded) << u"“deepseek-r1:7b” is ready to use."_s << 1.0;
        QTest::newRow("captured: an unknown model, the error inside the stream")
            << u"llama9"_s << streamOf(fixture(u"pull-unknown-model.ndjson"_s))
            << int(ModelManager::Failed)
            << u"There is no model named “llama9” to pull. Check the name and its tag."_s << 0.0;
        QTest::newRow("captured: an invalid name, refused before the stream")
            << u"no good"_s << ModelServer::jsonAnswer(400, fixture(u"pull-invalid-name.json"_s))
            << int(ModelManager::Failed)
            << u"“no good” is not a valid model name. Names look like “llama3.2:3b” or "
               "“hf.co/user/repo”."_s
            << 0.0;
        QTest::newRow("refused with a reason of its own")
            << u"m"_s << ModelServer::errorAnswer(500, u"disk full"_s) << int(ModelManager::Failed)
            << u"Pulling “m” failed: disk full"_s << 0.0;

        Answer cut = streamOf(fixture(u"pull-stream.ndjson"_s));
        cut.breakAfter = 4;
        QTest::newRow("cut in the middle of the stream")
            << u"m"_s << cut << int(ModelManager::Failed)
            << u"Pulling “m” failed: the connection closed before the pull ended"_s << -1.0;
        Answer unfinished = streamOf(fixture(u"pull-stream.ndjson"_s));
        unfinished.pieces.removeLast();
        QTest::newRow("ended without success")
            << u"m"_s << unfinished << int(ModelManager::Failed)
            << u"Pulling “m” failed: the server ended the pull without saying it succeeded"_s
            << PullProgress::kMostBeforeSuccess;
        QTest::newRow("not UTF-8")
            << u"m"_s << streamOf("{\"status\":\"pulling manifest\"}\n{\"status\":\"\xff\"}\n")
            << int(ModelManager::Failed)
            << u"Pulling “m” failed: the answer is not valid UTF-8 text"_s << 0.0;
        // One line longer than any reply's line: the reader stops at the cap, holding no more.
        Answer overlong;
        overlong.contentType = "application/x-ndjson";
        overlong.pieces = {"{\"status\":\""};
        for (int i = 0; i < 17; ++i)
            overlong.pieces.append(QByteArray(1024 * 1024, 'x'));
        QTest::newRow("a line past the cap")
            << u"m"_s << overlong << int(ModelManager::Failed)
            << u"Pulling “m” failed: a line of the answer is longer than 16 MB"_s << 0.0;
    }

    void pull() {
        QFETCH(QString, model);
        QFETCH(Answer, answer);
        QFETCH(int, state);
        QFETCH(QString, message);
        QFETCH(double, fraction);

        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue("/api/pull", answer);
        Managed m(server.baseUrl());
        QSignalSpy changed(&m.manager, &ModelManager::modelsChanged);
        double shown = 0;
        bool wentBack = false;
        connect(&m.manager, &ModelManager::pullChanged, this, [&] {
            wentBack = wentBack || m.manager.pullFraction() < shown;
            shown = m.manager.pullFraction();
        });
        QVERIFY(m.settle([&] { m.manager.pull(u"  "_s + model + u"\n"_s); }));

        QCOMPARE(int(m.manager.pullState()), state);
        QCOMPARE(m.manager.pullMessage(), message);
        if (fraction >= 0)
            QCOMPARE(m.manager.pullFraction(), fraction);
        QVERIFY(!wentBack);
        QCOMPARE(changed.count(), state == ModelManager::Succeeded ? 1 : 0);
        const loopback::RecordedRequest sent = server.requestsFor("/api/pull").first();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(jsonOf(sent.body), (QJsonObject{{u"model"_s, model}}));
    }

    // Cancel closes the connection: the server sees its reader go.
    void cancelClosesTheConnection() {
        ModelServer server;
        QVERIFY(server.listen());
        Answer slow = streamOf(fixture(u"pull-stream.ndjson"_s));
        slow.pace = 10min;
        server.enqueue("/api/pull", slow);
        Managed m(server.baseUrl());
        m.manager.pull(u"m"_s);
        QTRY_COMPARE(m.manager.pullStatus(), u"pulling manifest"_s);
        QSignalSpy abandoned(&server, &ModelServer::answerAbandoned);
        m.manager.cancelPull();
        QCOMPARE(int(m.manager.pullState()), int(ModelManager::Cancelled));
        QCOMPARE(m.manager.pullMessage(), u"Pull of “m” cancelled."_s);
        QVERIFY(abandoned.wait(5000));
        // A new pull may start at once.
        server.enqueue("/api/pull", streamOf(fixture(u"pull-stream.ndjson"_s)));
        QVERIFY(m.settle([&] { m.manager.pull(u"m"_s); }));
        QCOMPARE(int(m.manager.pullState()), int(ModelManager::Succeeded));
    }

    // A pull stops with the app: the connection closes when its manager goes.
    void pullEndsWithTheApp() {
        ModelServer server;
        QVERIFY(server.listen());
        Answer slow = streamOf(fixture(u"pull-stream.ndjson"_s));
        slow.pace = 10min;
        server.enqueue("/api/pull", slow);
        auto m = std::make_unique<Managed>(server.baseUrl());
        m->manager.pull(u"m"_s);
        QTRY_COMPARE(m->manager.pullStatus(), u"pulling manifest"_s);
        QSignalSpy abandoned(&server, &ModelServer::answerAbandoned);
        m.reset();
        QVERIFY(abandoned.wait(5000));
    }

    // A head that does not come within the limit, and a server that is not there.
    void pullWithoutAnswer() {
        ServerSeam::instance().setPullHeadLimit(300ms);
        ModelServer server;
        QVERIFY(server.listen());
        Answer silent = streamOf(fixture(u"pull-stream.ndjson"_s));
        silent.headDelay = 10min;
        server.enqueue("/api/pull", silent);
        Managed m(server.baseUrl());
        QVERIFY(m.settle([&] { m.manager.pull(u"m"_s); }));
        QCOMPARE(m.manager.pullMessage(),
                 u"Pulling “m” failed: the model server sent no answer within 300 ms"_s);

        Managed nowhere(u"http://127.0.0.1:%1"_s.arg(closedPort()));
        QVERIFY(nowhere.settle([&] { nowhere.manager.pull(u"m"_s); }));
        QCOMPARE(nowhere.manager.pullMessage(),
                 u"Pulling “m” failed: could not reach the model server: Connection refused"_s);
    }

    // From a server in another process whose stream never ends: it is read as it comes and
    // only its sums are kept; the pull goes on until it is cancelled.
    void endlessStream() {
        QProcess process;
        const std::optional<QString> endless = startEndlessServer(process, 60);
        QVERIFY(endless);
        Managed m(*endless + u"/text"_s);
        m.manager.pull(u"m"_s);
        QTest::qWait(1500);
        QCOMPARE(int(m.manager.pullState()), int(ModelManager::Pulling));
        m.manager.cancelPull();
        QCOMPARE(int(m.manager.pullState()), int(ModelManager::Cancelled));
        process.kill();
        process.waitForFinished();
    }

    void deleteSendsItsBody() {
        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue("/api/delete", ModelServer::jsonAnswer(200, {}));
        Managed m(server.baseUrl());
        QSignalSpy changed(&m.manager, &ModelManager::modelsChanged);
        QVERIFY(m.settle([&] { m.manager.deleteModel(u"llama3:13b"_s); }));
        const loopback::RecordedRequest sent = server.requestsFor("/api/delete").first();
        QCOMPARE(sent.method, "DELETE");
        QCOMPARE(sent.target, "/api/delete");
        QCOMPARE(jsonOf(sent.body), (QJsonObject{{u"model"_s, u"llama3:13b"_s}}));
        QVERIFY(sent.header("Content-Type").startsWith("application/json"));
        QCOMPARE(m.manager.notice(), QString());
        QCOMPARE(changed.count(), 1);
    }

    void deleteRefused_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("notice");

        QTest::newRow("404") << ModelServer::errorAnswer(404, u"model 'x' not found"_s)
                             << u"The server has no model named “x”: it may have been deleted "
                                "already."_s;
        QTest::newRow("400 with a reason")
            << ModelServer::errorAnswer(400, u"name \"x\" is invalid"_s)
            << u"The server did not delete “x”: name \"x\" is invalid"_s;
        Answer plain = ModelServer::jsonAnswer(405, "405 method not allowed");
        plain.contentType = "text/plain";
        QTest::newRow("a proxy's refusal")
            << plain << u"The server did not delete “x” (status 405)."_s;
    }

    void deleteRefused() {
        QFETCH(Answer, answer);
        QFETCH(QString, notice);
        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue("/api/delete", answer);
        Managed m(server.baseUrl());
        QVERIFY(m.settle([&] { m.manager.deleteModel(u"x"_s); }));
        QCOMPARE(m.manager.notice(), notice);
    }

    // The model selector follows: a pulled model can be chosen at once, a deleted chosen one
    // falls back as after any reload.
    void selectorFollows() {
        ModelServer server;
        QVERIFY(server.listen());
        server.setModels({u"a:latest"_s, u"b:latest"_s});
        StateFixture f;
        f.writeStore("{\"ollama_endpoint\":" + ModelServer::jsonString(server.baseUrl()) + '}');
        QVERIFY(waitFor(f.state->store()->restore()));
        QVERIFY(loadModels(*f.state->models()));
        f.state->models()->setSelectedModel(u"b:latest"_s);
        ModelManager &manager = *f.state->modelManager();
        ModelCatalogue &models = *f.state->models();

        server.setModels({u"a:latest"_s, u"b:latest"_s, u"c:3b"_s});
        server.enqueue("/api/pull", streamOf(fixture(u"pull-stream.ndjson"_s)));
        manager.pull(u"c:3b"_s);
        QTRY_VERIFY(models.availableModels().contains(u"c:3b"_s));
        QCOMPARE(models.selectedModel(), u"b:latest"_s);

        server.setModels({u"a:latest"_s, u"c:3b"_s});
        server.enqueue("/api/delete", ModelServer::jsonAnswer(200, {}));
        manager.deleteModel(u"b:latest"_s);
        QTRY_COMPARE(models.availableModels(), (QStringList{u"a:latest"_s, u"c:3b"_s}));
        QCOMPARE(models.selectedModel(), u"a:latest"_s);
        PreferenceStore::closeAll();
    }

    void unloadSendsKeepAliveZero() {
        ModelServer server;
        QVERIFY(server.listen());
        server.setModels({u"mistral:latest"_s});
        server.enqueue("/api/ps", ModelServer::jsonAnswer(200, fixture(u"ps.json"_s)));
        Managed m(server.baseUrl());
        QVERIFY(m.settle([&] { m.manager.unload(u"mistral:latest"_s); }));
        const loopback::RecordedRequest sent = server.requestsFor("/api/generate").first();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(jsonOf(sent.body),
                 (QJsonObject{{u"model"_s, u"mistral:latest"_s}, {u"keep_alive"_s, 0}}));
        QCOMPARE(m.manager.notice(), QString());
        // The models in memory are asked for again.
        QTRY_COMPARE(server.requestsFor("/api/ps").size(), 1);

        QVERIFY(m.settle([&] { m.manager.unload(u"gone"_s); }));
        QCOMPARE(
            m.manager.notice(),
            u"“gone” was not unloaded: the model server answered 404: model 'gone' not found"_s);
    }

    void loadedModels_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("problem");

        QTest::newRow("captured") << ModelServer::jsonAnswer(200, fixture(u"ps.json"_s))
                                  << QStringList{u"mistral:latest"_s} << QString();
        QTest::newRow("models absent")
            << ModelServer::jsonAnswer(200, "{}") << QStringList{} << QString();
        QTest::newRow("not a list")
            << ModelServer::jsonAnswer(200, "{\"models\":7}") << QStringList{}
            << u"The server's list of loaded models could not be read."_s;
        QTest::newRow("an error") << ModelServer::errorAnswer(500, u"boom"_s) << QStringList{}
                                  << u"The loaded models could not be had: the model server "
                                     "answered 500: boom"_s;
    }

    void loadedModels() {
        QFETCH(Answer, answer);
        QFETCH(QStringList, names);
        QFETCH(QString, problem);
        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue("/api/ps", answer);
        server.enqueue("/api/tags", ModelServer::jsonAnswer(200, fixture(u"tags.json"_s)));
        Managed m(server.baseUrl());
        m.manager.refresh();
        QTRY_COMPARE(server.requestsFor("/api/ps").size() + server.requestsFor("/api/tags").size(),
                     2);
        QTRY_COMPARE(m.manager.loaded()->rowCount(), int(names.size()));
        QTRY_COMPARE(m.manager.loadedProblem(), problem);
        QStringList shown;
        for (int row = 0; row < m.manager.loaded()->rowCount(); ++row)
            shown.append(m.manager.loaded()->index(row).data(LoadedModelRows::NameRole).toString());
        QCOMPARE(shown, names);
        QTRY_COMPARE(m.manager.installed()->rowCount(), 2);
        QCOMPARE(m.manager.installed()->index(1).data(InstalledModelRows::DetailsRole).toString(),
                 u"2.0 GB · llama · 3.2B · Q4_K_M"_s);
    }

    void version_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("connected");

        QTest::newRow("captured") << ModelServer::jsonAnswer(200, fixture(u"version.json"_s))
                                  << u"Connected to server 0.5.1"_s << true;
        QTest::newRow("version absent")
            << ModelServer::jsonAnswer(200, "{}")
            << u"Connected, but the server did not tell its version"_s << false;
        Answer notFound = ModelServer::jsonAnswer(404, "404 page not found");
        notFound.contentType = "text/plain";
        QTest::newRow("not a model server")
            << notFound << u"Not connected: the model server answered 404"_s << false;
        Answer slow = ModelServer::jsonAnswer(200, fixture(u"version.json"_s));
        slow.headDelay = 10min;
        QTest::newRow("no answer in time")
            << slow << u"Not connected: the model server sent no answer within 300 ms"_s << false;
    }

    void version() {
        QFETCH(Answer, answer);
        QFETCH(QString, shown);
        QFETCH(bool, connected);
        ServerSeam::instance().setManagementLimit(300ms);
        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue("/api/version", answer);
        Managed m(server.baseUrl());
        QVERIFY(m.settle([&] { m.manager.checkVersion(); }));
        QCOMPARE(m.manager.serverVersion(), shown);
        QCOMPARE(m.manager.connected(), connected);
    }

    // The base URL's user and password go with every request, as with the model list.
    void credentialsGoAlong() {
        ModelServer server;
        QVERIFY(server.listen());
        server.requireAuthorization("Basic " + QByteArray("sam:secret").toBase64(),
                                    "Basic realm=\"models\"");
        server.enqueue("/api/version", ModelServer::jsonAnswer(200, fixture(u"version.json"_s)));
        server.enqueue("/api/delete", ModelServer::jsonAnswer(200, {}));
        server.enqueue("/api/pull", streamOf(fixture(u"pull-stream.ndjson"_s)));
        Managed m(u"http://sam:secret@127.0.0.1:%1"_s.arg(server.port()));
        QVERIFY(m.settle([&] { m.manager.checkVersion(); }));
        QCOMPARE(m.manager.serverVersion(), u"Connected to server 0.5.1"_s);
        QVERIFY(m.settle([&] { m.manager.deleteModel(u"x"_s); }));
        QCOMPARE(m.manager.notice(), QString());
        QVERIFY(m.settle([&] { m.manager.pull(u"x"_s); }));
        QCOMPARE(int(m.manager.pullState()), int(ModelManager::Succeeded));

        Managed wrong(u"http://sam:wrong@127.0.0.1:%1"_s.arg(server.port()));
        QVERIFY(wrong.settle([&] { wrong.manager.checkVersion(); }));
        QVERIFY(!wrong.manager.serverVersion().contains(u"wrong"_s));
        QVERIFY(!wrong.manager.connected());
    }
};

QTEST_MAIN(ModelManagerTest)
#include "tst_modelmanager.moc"
