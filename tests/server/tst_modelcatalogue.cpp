#include "chatscreenstate.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "modelserverrequest.h"
#include "preferencestore.h"
#include "serverseam.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using loopback::Answer;
using loopback::ModelServer;

namespace {

const QString kFallback = u"mistral:latest"_s;
const QString kOtherStatus = u"Failed to connect to Ollama. Using default model."_s;
const QString kFailed = u"Using default model (Ollama connection failed)"_s;

QByteArray fixture(const QString &name) {
    QFile file(QFINDTESTDATA(u"fixtures/"_s + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

// A state whose saved base URL is `endpoint`, restored but not started: the only model-list
// loads are the ones a test makes.
bool restoreWithEndpoint(StateFixture &f, const QString &endpoint) {
    f.writeStore("{\"ollama_endpoint\":" + ModelServer::jsonString(endpoint) + '}');
    return waitFor(f.state->store()->restore());
}

// A port nothing listens on.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class ModelCatalogueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        ServerSeam::instance().resetLimits();
        PreferenceStore::closeAll();
    }

    void answers_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("selectedBefore");
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("status");

        const auto ok = [](const QByteArray &body) { return ModelServer::jsonAnswer(200, body); };
        const QByteArray abc =
            "{\"models\":[{\"name\":\"a\"},{\"name\":\"\",\"size\":1},{\"name\":\"b\"}]}";

        QTest::newRow("real list") << ok(fixture(u"tags.json"_s)) << QString()
                                   << QStringList{u"deepseek-r1:latest"_s, u"llama3.2:latest"_s}
                                   << u"deepseek-r1:latest"_s << QString();
        QTest::newRow("long list goes out chunked")
            << ModelServer::tagsAnswer(
                   {u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s, u"m5"_s, u"m6"_s, u"m7"_s, u"m8"_s})
            << QString()
            << QStringList{u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s, u"m5"_s, u"m6"_s, u"m7"_s, u"m8"_s}
            << u"m1"_s << QString();
        QTest::newRow("empty names left out, chosen one kept")
            << ok(abc) << u"b"_s << QStringList{u"a"_s, u"b"_s} << u"b"_s << QString();
        QTest::newRow("chosen one not offered")
            << ok(abc) << u"c"_s << QStringList{u"a"_s, u"b"_s} << u"a"_s << QString();
        QTest::newRow("duplicates kept, order kept")
            << ok("{\"models\":[{\"name\":\"z\"},{\"name\":\"a\"},{\"name\":\"z\"}]}") << QString()
            << QStringList{u"z"_s, u"a"_s, u"z"_s} << u"z"_s << QString();
        QTest::newRow("empty list") << ok("{\"models\":[]}") << QString() << QStringList{kFallback}
                                    << kFallback << QString();
        QTest::newRow("only empty names") << ok("{\"models\":[{\"name\":\"\"}]}") << u"x"_s
                                          << QStringList{kFallback} << kFallback << QString();
        QTest::newRow("models null") << ok("{\"models\":null}") << QString()
                                     << QStringList{kFallback} << kFallback << QString();
        QTest::newRow("models absent")
            << ok("{\"other\":1}") << QString() << QStringList{kFallback} << kFallback << QString();
        QTest::newRow("404") << ModelServer::errorAnswer(404, u"not found"_s) << u"a"_s
                             << QStringList{kFallback} << kFallback
                             << u"Failed to connect to Ollama: not found"_s;
        QTest::newRow("500 with a list") << ModelServer::jsonAnswer(500, abc) << QString()
                                         << QStringList{kFallback} << kFallback << kOtherStatus;
        QTest::newRow("element without name")
            << ok("{\"models\":[{\"name\":\"a\"},{\"model\":\"b\"}]}") << u"a"_s
            << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("number as name") << ok("{\"models\":[{\"name\":7}]}") << QString()
                                        << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("element not an object") << ok("{\"models\":[\"a\"]}") << QString()
                                               << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("models not a list") << ok("{\"models\":{\"name\":\"a\"}}") << QString()
                                           << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("root is a list") << ok("[{\"name\":\"a\"}]") << QString()
                                        << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("not JSON") << ok("Model server is running") << QString()
                                  << QStringList{kFallback} << kFallback << kFailed;
        QTest::newRow("malformed UTF-8") << ok("{\"models\":[{\"name\":\"a\xff\"}]}") << QString()
                                         << QStringList{kFallback} << kFallback << kFailed;
        Answer broken = ModelServer::tagsAnswer({u"a"_s, u"b"_s});
        broken.pieces = {broken.pieces.first().left(20), broken.pieces.first().mid(20)};
        broken.breakAfter = 1;
        QTest::newRow("connection breaks in the body")
            << broken << QString() << QStringList{kFallback} << kFallback << kFailed;
    }

    void answers() {
        QFETCH(Answer, answer);
        QFETCH(QString, selectedBefore);
        QFETCH(QStringList, models);
        QFETCH(QString, selected);
        QFETCH(QString, status);

        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue("/api/tags", answer);
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        if (!selectedBefore.isEmpty())
            f.state->models()->setSelectedModel(selectedBefore);
        QSignalSpy changed(f.state->models(), &ModelCatalogue::availableModelsChanged);

        QVERIFY(loadModels(*f.state->models()));
        QCOMPARE(f.state->models()->availableModels(), models);
        QCOMPARE(f.state->models()->selectedModel(), selected);
        QCOMPARE(f.state->models()->status(), status);
        QCOMPARE(changed.count(), 1);
    }

    void unreachableServer() {
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, u"http://127.0.0.1:%1"_s.arg(closedPort())));
        f.state->models()->setSelectedModel(u"chosen"_s);
        QVERIFY(loadModels(*f.state->models()));
        QCOMPARE(f.state->models()->availableModels(), QStringList{kFallback});
        QCOMPARE(f.state->models()->selectedModel(), kFallback);
        QCOMPARE(f.state->models()->status(), kFailed);
    }

    void baseUrlThatIsNoUrl() {
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, u"not a url"_s));
        QVERIFY(loadModels(*f.state->models()));
        QCOMPARE(f.state->models()->status(), kFailed);
    }

    // The limit covers the whole exchange: a head in time with a body that is late fails too.
    void wholeExchangeLimit_data() {
        QTest::addColumn<int>("headDelayMs");
        QTest::addColumn<int>("bodyPaceMs");
        QTest::addColumn<QString>("status");
        QTest::newRow("head late") << 1500 << 0 << kFailed;
        QTest::newRow("body late") << 0 << 1500 << kFailed;
        QTest::newRow("both in time") << 50 << 50 << QString();
    }

    void wholeExchangeLimit() {
        QFETCH(int, headDelayMs);
        QFETCH(int, bodyPaceMs);
        QFETCH(QString, status);
        ServerSeam::instance().setModelListLimit(std::chrono::milliseconds(400));
        ModelServer server;
        QVERIFY(server.listen());
        Answer answer = ModelServer::tagsAnswer({u"a"_s});
        const QByteArray body = answer.pieces.first();
        answer.pieces = {body.left(10), body.mid(10)};
        answer.headDelay = std::chrono::milliseconds(headDelayMs);
        answer.pace = std::chrono::milliseconds(bodyPaceMs);
        server.enqueue("/api/tags", answer);
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        QVERIFY(loadModels(*f.state->models()));
        QCOMPARE(f.state->models()->status(), status);
    }

    void requestIsAPlainGet_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("base URL") << QString() << QByteArray("/api/tags");
        // Exactly one "/" between the base URL and the path.
        QTest::newRow("base URL ending in a slash") << u"/"_s << QByteArray("/api/tags");
        QTest::newRow("base URL with a path") << u"/proxy"_s << QByteArray("/proxy/api/tags");
    }

    void requestIsAPlainGet() {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, target);
        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue(target, ModelServer::tagsAnswer({u"a"_s}));
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl() + suffix));
        QVERIFY(loadModels(*f.state->models()));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().target, target);
        QCOMPARE(f.state->models()->availableModels(), QStringList{u"a"_s});
        const loopback::RecordedRequest &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, target);
        QVERIFY(request.body.isEmpty());
        QCOMPARE(request.header("Host"), "127.0.0.1:" + QByteArray::number(server.port()));
        QCOMPARE(request.header("User-Agent"), appUserAgent());
        QVERIFY(request.header("Authorization").isEmpty());
    }

    // Nothing cancels a load: each applies its own answer and the last to finish decides.
    void overlappingLoadsEachApply() {
        ModelServer server;
        QVERIFY(server.listen());
        Answer slow = ModelServer::tagsAnswer({u"slow"_s});
        slow.headDelay = std::chrono::milliseconds(400);
        server.enqueue("/api/tags", slow);
        server.enqueue("/api/tags", ModelServer::tagsAnswer({u"fast"_s}));
        StateFixture f;
        QVERIFY(restoreWithEndpoint(f, server.baseUrl()));
        QStringList seen;
        connect(f.state->models(), &ModelCatalogue::availableModelsChanged, this,
                [&] { seen.append(f.state->models()->availableModels().join(u',')); });

        QSignalSpy loaded(f.state->models(), &ModelCatalogue::loaded);
        f.state->models()->load();
        QTRY_COMPARE(server.requests().size(), 1);
        f.state->models()->load();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 10000);
        QCOMPARE(seen, (QStringList{u"fast"_s, u"slow"_s}));
        QCOMPARE(f.state->models()->selectedModel(), u"slow"_s);
    }

    void nothingAppliedOnceTheStateIsGone() {
        ModelServer server;
        QVERIFY(server.listen());
        Answer slow = ModelServer::tagsAnswer({u"late"_s});
        slow.headDelay = std::chrono::milliseconds(200);
        server.enqueue("/api/tags", slow);
        auto f = std::make_unique<StateFixture>();
        QVERIFY(restoreWithEndpoint(*f, server.baseUrl()));
        f->state->models()->load();
        QTRY_COMPARE(server.requests().size(), 1);
        f.reset();
        // The answer comes to a load whose catalogue is gone.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().first().answered, 10000);
        QTest::qWait(50);
    }
};

QTEST_MAIN(ModelCatalogueTest)
#include "tst_modelcatalogue.moc"
