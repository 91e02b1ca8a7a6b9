// What a model server behind a reverse proxy, a TLS front or an authenticating gateway needs
// of the client: redirects, credentials, proxies and certificates, each against loopback
// servers the test starts.
#include "apikeystore.h"
#include "chatagainstserver.h"
#include "loopbacksearchengine.h"
#include "modelserverrequest.h"
#include "preferencestore.h"
#include "searchsettings.h"
#include "serverseam.h"
#include "testcertificates.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace shown;
using loopback::Answer;
using loopback::ModelServer;

namespace {

const QString kListRefused = u"Failed to connect to Ollama: unauthorized"_s;

// Loads the model list of `chat` and tells what the user sees: the list, or the status text.
QString loadedList(ChatAgainstServer &chat) {
    if (!waitFor(chat.state._loadAvailableModels()))
        return u"(never finished)"_s;
    return chat.state.modelStatus().isEmpty() ? chat.state.availableModels().join(u',')
                                              : chat.state.modelStatus();
}

} // namespace

class ServerDeploymentTest : public QObject {
    Q_OBJECT

    std::optional<TestCertificates> _certificates;

private Q_SLOTS:
    void initTestCase() {
        // Nothing here may reach a keychain of the machine that runs the tests.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumora-test-bus");
        _certificates = TestCertificates::make();
        QVERIFY2(_certificates, "the openssl tool could not make the test certificates");
        _certificates->trustCa();
    }
    void cleanup() {
        ServerSeam::instance().resetLimits();
        PreferenceStore::closeAll();
        searchEngineSettings() = SearchEngineSettings();
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
        QVERIFY(waitFor(ApiKeyStore::instance()->store(QString())));
    }

    // A chain of redirects from hop to hop; each hop is plain HTTP or TLS.
    void redirects_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("hops");
        QTest::addColumn<QString>("seen");
        const QStringList six(6, u"http"_s);
        QTest::newRow("301 to another path")
            << 301 << QStringList{u"http"_s, u"http"_s} << u"end"_s;
        QTest::newRow("http to https") << 301 << QStringList{u"http"_s, u"https"_s} << u"end"_s;
        QTest::newRow("https to https") << 308 << QStringList{u"https"_s, u"https"_s} << u"end"_s;
        QTest::newRow("https to http is refused")
            << 301 << QStringList{u"https"_s, u"http"_s} << kListFailed;
        QTest::newRow("five redirects") << 302 << six << u"end"_s;
        QTest::newRow("six redirects are too many")
            << 302 << (six + QStringList{u"http"_s}) << kListFailed;
    }

    void redirects() {
        QFETCH(int, status);
        QFETCH(QStringList, hops);
        QFETCH(QString, seen);
        ModelServer secure;
        secure.useTls(_certificates->signedByCa);
        QVERIFY(secure.listen());
        ChatAgainstServer chat;
        const auto serverOf = [&](int hop) -> ModelServer & {
            return hops.at(hop) == u"https"_s ? secure : chat.server;
        };
        QVERIFY(chat.server.listen());
        QVERIFY(chat.openAt(serverOf(0).baseUrl()));
        for (int hop = 0; hop < hops.size(); ++hop) {
            const QByteArray path = hop == 0 ? "/api/tags" : "/r" + QByteArray::number(hop);
            if (hop + 1 == hops.size()) {
                serverOf(hop).enqueue(path, ModelServer::tagsAnswer({u"end"_s}));
                break;
            }
            const QByteArray next =
                serverOf(hop + 1).baseUrl().toUtf8() + "/r" + QByteArray::number(hop + 1);
            serverOf(hop).enqueue(path, ModelServer::redirectAnswer(status, next));
        }
        QCOMPARE(loadedList(chat), seen);
    }

    // A 307 or 308 keeps the method and the body: the question still reaches the model.
    void generationFollowsARedirect() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.enqueue("/api/generate",
                            ModelServer::redirectAnswer(308, chat.server.baseUrl().toUtf8() +
                                                                 "/moved/api/generate"));
        chat.server.enqueue("/moved/api/generate", ModelServer::streamAnswer(kModel, {u"ok"_s}));
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents(), (QStringList{u"q"_s, u"ok"_s}));
        const auto moved = chat.server.requestsFor("/moved/api/generate");
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first().method, QByteArray("POST"));
        QVERIFY(moved.first().body.contains("\"prompt\""));
    }

    // Credentials in the base URL are offered as HTTP Basic when the server asks for them.
    void basicFromTheBaseUrl_data() {
        QTest::addColumn<QString>("userInfo");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("reply");
        QTest::newRow("right credentials") << u"lumo:p%40ss word"_s << kModel << kHello;
        QTest::newRow("wrong password")
            << u"lumo:wrong"_s << kListRefused << u"Failed to connect to Ollama: unauthorized"_s;
        QTest::newRow("none") << QString() << kListRefused
                              << u"Failed to connect to Ollama: unauthorized"_s;
    }

    void basicFromTheBaseUrl() {
        QFETCH(QString, userInfo);
        QFETCH(QString, list);
        QFETCH(QString, reply);
        ChatAgainstServer chat;
        QVERIFY(chat.server.listen());
        chat.server.requireAuthorization("Basic " + QByteArray("lumo:p@ss word").toBase64(),
                                         "Basic realm=\"loopback\"");
        QString base = chat.server.baseUrl();
        if (!userInfo.isEmpty())
            base.replace(u"://"_s, u"://"_s + userInfo + u'@');
        QVERIFY(chat.openAt(base));
        QCOMPARE(loadedList(chat).split(u',').first(), list);
        chat.state.setSelectedModel(kModel);
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().last(), reply);
    }

    // The API key goes to the model server as a bearer token, and nowhere else.
    void bearerKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("reply");
        QTest::newRow("right key") << u"k-123"_s << kModel << kHello;
        QTest::newRow("no key") << QString() << kListRefused
                                << u"Failed to connect to Ollama: unauthorized"_s;
    }

    void bearerKey() {
        QFETCH(QString, key);
        QFETCH(QString, list);
        QFETCH(QString, reply);
        loopback::SearchEngine search;
        QVERIFY(search.listen());
        search.serveSearches();
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.requireAuthorization("Bearer k-123");
        QVERIFY(waitFor(ApiKeyStore::instance()->store(key)));
        QCOMPARE(loadedList(chat).split(u',').first(), list);
        chat.state.setSelectedModel(kModel);
        chat.state.setInternetEnabled(true);
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().last(), reply);
        QVERIFY(!search.requests().isEmpty());
        for (const auto &request : search.requests())
            QVERIFY(request.header("Authorization").isEmpty());
        // Never in the saved preferences.
        PreferenceStore::closeAll();
        QFile store(chat.fixture.storePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY(!store.readAll().contains("k-123"));
    }

    // The system's proxy is used, except for the loopback host.
    void proxyFromTheEnvironment() {
        ModelServer proxy;
        QVERIFY(proxy.listen());
        proxy.enqueue("http://models.example.invalid:11434/api/tags",
                      ModelServer::tagsAnswer({u"through the proxy"_s}));
        qputenv("http_proxy", proxy.baseUrl().toUtf8());
        {
            ChatAgainstServer far;
            QVERIFY(far.openAt(u"http://models.example.invalid:11434"_s));
            QCOMPARE(loadedList(far), u"through the proxy"_s);
            QCOMPARE(proxy.requests().size(), 1);
        }
        ChatAgainstServer near;
        QVERIFY(near.open());
        QCOMPARE(loadedList(near), near.server.models().join(u','));
        QVERIFY(near.ask(u"q"_s));
        QCOMPARE(near.contents().last(), kHello);
        QCOMPARE(proxy.requests().size(), 1);
    }

    // TLS on loopback: a certificate from a CA the client trusts works; a self-signed one fails
    // with the TLS library's reason.
    void tls_data() {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("certificate from a trusted CA") << true;
        QTest::newRow("self-signed certificate") << false;
    }

    void tls() {
        QFETCH(bool, trusted);
        ChatAgainstServer chat;
        chat.server.useTls(trusted ? _certificates->signedByCa : _certificates->selfSigned);
        QVERIFY(chat.open());
        QVERIFY(chat.server.baseUrl().startsWith(u"https://"_s));
        QVERIFY(chat.ask(u"q"_s));
        const QString reply = chat.contents().last();
        if (trusted) {
            QCOMPARE(reply, kHello);
            QCOMPARE(loadedList(chat), chat.server.models().join(u','));
        } else {
            QVERIFY2(reply.startsWith(u"Connection error: SSL handshake failed"_s),
                     qPrintable(reply));
            QCOMPARE(loadedList(chat), kListFailed);
        }
    }

    // A failure's text may be shown and saved: the password and the key are masked in it.
    void secretsNeverInErrorTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("password") << u"Error transferring http://u:p%40ss@h/api - refused"_s
                                  << u"Error transferring http://u:***@h/api - refused"_s;
        QTest::newRow("decoded password") << u"bad p@ss"_s << u"bad ***"_s;
        QTest::newRow("key") << u"header Bearer sk-9 refused"_s << u"header Bearer *** refused"_s;
        QTest::newRow("nothing secret") << u"Connection refused"_s << u"Connection refused"_s;
    }

    void secretsNeverInErrorTexts() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(withoutSecrets(text, u"http://u:p%40ss@h:11434"_s, u"sk-9"_s), shown);
    }

    // Every request names the app; the path follows the base URL after exactly one "/".
    void requestOnTheWire_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("plain") << QString() << QByteArray();
        QTest::newRow("trailing slash") << u"/"_s << QByteArray();
        QTest::newRow("trailing slashes") << u"///"_s << QByteArray();
        QTest::newRow("with a path") << u"/ollama"_s << QByteArray("/ollama");
        QTest::newRow("with a path and a slash") << u"/ollama/"_s << QByteArray("/ollama");
    }

    void requestOnTheWire() {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, prefix);
        ChatAgainstServer chat;
        QVERIFY(chat.open(suffix));
        chat.server.enqueue(prefix + "/api/tags", ModelServer::tagsAnswer({kModel}));
        chat.server.enqueue(prefix + "/api/generate", ModelServer::streamAnswer(kModel, {u"ok"_s}));
        QCOMPARE(loadedList(chat), kModel);
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().last(), u"ok"_s);
        const auto requests = chat.server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).target, prefix + "/api/tags");
        QCOMPARE(requests.at(1).target, prefix + "/api/generate");
        for (const auto &request : requests) {
            QCOMPARE(request.header("User-Agent"), appUserAgent());
            QVERIFY(request.header("Authorization").isEmpty());
        }
        QVERIFY(appUserAgent().startsWith("LumoraChat/"));
    }
};

QTEST_MAIN(ServerDeploymentTest)
#include "tst_serverdeployment.moc"
