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
    // The three outcomes come back as one string, so a test can compare it in one step and a
    // failed comparison shows what happened. This text stands for a load that didn't finish in
    // time.
    if (!loadModels(*chat.state.models()))
        return u"(never finished)"_s;
    // The status is looked at first, so a list left beside an error text isn't reported as a
    // success. Several names are joined by commas, which callers split again when they need the
    // first.
    return chat.state.models()->status().isEmpty()
               ? chat.state.models()->availableModels().join(u',')
               : chat.state.models()->status();
}

} // namespace

class ServerDeploymentTest : public QObject {
    Q_OBJECT

    std::optional<TestCertificates> _certificates;

private Q_SLOTS:
    void initTestCase() {
        // Nothing here may reach a keychain of the machine that runs the tests.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumora-test-bus");
        // Made once for the whole class, because the tests only read them. The optional is empty
        // if they could not be made, so it is checked before its first use.
        _certificates = TestCertificates::make();
        QVERIFY2(_certificates, "the openssl tool could not make the test certificates");
        // From here on the client accepts certificates signed by this CA. The self-signed one
        // stays unknown to it, which the TLS test relies on.
        _certificates->trustCa();
    }
    // Runs after each data row, not just after each test function. Limits, search settings,
    // environment and key belong to the whole process, so a value left behind would change the
    // next row.
    void cleanup() {
        ServerSeam::instance().resetLimits();
        PreferenceStore::closeAll();
        searchEngineSettings() = SearchEngineSettings();
        // Both spellings are removed, since a proxy named by either could catch the requests of
        // later tests.
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
        // Storing an empty key returns the store to having none. The call is asynchronous, so it
        // is awaited before the next row starts.
        QVERIFY(waitFor(ApiKeyStore::instance()->store(QString())));
    }

    // A chain of redirects from hop to hop; each hop is plain HTTP or TLS.
    void redirects_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("hops");
        QTest::addColumn<QString>("seen");
        // Six hops have five redirects between them, the most that is followed; the last row adds
        // a seventh hop and so a sixth redirect.
        const QStringList six(6, u"http"_s);
        QTest::newRow("301 to another path")
            << 301 << QStringList{u"http"_s, u"http"_s} << u"end"_s;
        QTest::newRow("http to https") << 301 << QStringList{u"http"_s, u"https"_s} << u"end"_s;
        QTest::newRow("https to https") << 308 << QStringList{u"https"_s, u"https"_s} << u"end"_s;
        // Leaving TLS for plain HTTP must end in a failed list, though the second server is ready
        // to answer.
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
        // Stands for the https hops, while the chat's own server stands for the http ones.
        ModelServer secure;
        secure.useTls(_certificates->signedByCa);
        QVERIFY(secure.listen());
        ChatAgainstServer chat;
        // Neighbouring hops of the same kind share a server and differ only in their path.
        const auto serverOf = [&](int hop) -> ModelServer & {
            return hops.at(hop) == u"https"_s ? secure : chat.server;
        };
        // Both servers must be listening before baseUrl is used, because the redirect targets
        // below contain it.
        QVERIFY(chat.server.listen());
        QVERIFY(chat.openAt(serverOf(0).baseUrl()));
        // Hop 0 is the path the client asks for by itself, and later hops are /r1, /r2 and so on.
        // For http then https, the plain server redirects /api/tags to /r1 on the secure one,
        // which answers with the list.
        for (int hop = 0; hop < hops.size(); ++hop) {
            const QByteArray path = hop == 0 ? "/api/tags" : "/r" + QByteArray::number(hop);
            // The last hop answers instead of redirecting, so the model name "end" is seen only if
            // the whole chain was followed.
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
        // A client that turned the POST into a GET would still reach the new path, so the method
        // and the body are checked as well as the answer.
        QCOMPARE(moved.first().method, QByteArray("POST"));
        QVERIFY(moved.first().body.contains("\"prompt\""));
    }

    // Credentials belong to the base URL's origin. A redirect of the model list (302) or of a
    // question (307) within it is followed with them; to another port, address or host name it
    // is followed without them; from https to http it is not followed at all.
    void credentialsStayWithTheirOrigin_data() {
        QTest::addColumn<QString>("credential");
        QTest::addColumn<QString>("target");
        // Three kinds of credential against five targets make 15 rows.
        for (const QString &credential : {u"none"_s, u"key"_s, u"user in the URL"_s}) {
            for (const QString &target : {u"same origin"_s, u"other port"_s, u"other address"_s,
                                          u"other name"_s, u"https to http"_s}) {
                QTest::addRow("%s, %s", qPrintable(credential), qPrintable(target))
                    << credential << target;
            }
        }
    }

    void credentialsStayWithTheirOrigin() {
        QFETCH(QString, credential);
        QFETCH(QString, target);
        const QByteArray basic = "Basic " + QByteArray("lumo:p@ss").toBase64();
        // The exact header value the server should see, or empty for a row without credentials.
        // The Basic form is built from the decoded password p@ss, while the URL further down holds
        // it as p%40ss.
        const QByteArray sent = credential == u"key"_s               ? QByteArray("Bearer k-1")
                                : credential == u"user in the URL"_s ? basic
                                                                     : QByteArray();
        ChatAgainstServer chat;
        const bool secure = target == u"https to http"_s;
        // Only the chat's server gets TLS, so the redirect to the other one leaves https for http.
        if (secure)
            chat.server.useTls(_certificates->signedByCa);
        QVERIFY(chat.server.listen());
        // A row without credentials leaves the server open, as otherwise its requests would be
        // refused before any redirect.
        if (!sent.isEmpty())
            chat.server.requireAuthorization(sent, "Basic realm=\"loopback\"");
        ModelServer elsewhere;
        const quint16 port = chat.server.port();
        QByteArray moved;
        // The server that should get the redirected requests. It remains the chat's own server
        // when just the path or the host name changes.
        ModelServer *receiver = &chat.server;
        if (target == u"same origin"_s) {
            moved = chat.server.baseUrl().toUtf8() + "/moved";
        } else if (target == u"other name"_s) {
            // The same server under another name: it would take the question without them.
            chat.server.openWithoutAuthorization("/moved");
            moved = "http://localhost:" + QByteArray::number(port) + "/moved";
        } else if (target == u"other address"_s) {
            QVERIFY(elsewhere.listen(0, QHostAddress(u"127.0.0.2"_s)));
            receiver = &elsewhere;
            moved = elsewhere.baseUrl().toUtf8() + "/moved";
        } else {
            // Serves two targets: another port, and the plain HTTP end of the redirect from https.
            QVERIFY(elsewhere.listen());
            receiver = &elsewhere;
            moved = elsewhere.baseUrl().toUtf8() + "/moved";
        }
        chat.server.enqueue("/api/tags", ModelServer::redirectAnswer(302, moved + "/api/tags"));
        chat.server.enqueue("/api/generate",
                            ModelServer::redirectAnswer(307, moved + "/api/generate"));
        receiver->enqueue("/moved/api/tags", ModelServer::tagsAnswer({u"moved"_s}));
        receiver->enqueue("/moved/api/generate", ModelServer::streamAnswer(kModel, {u"ok"_s}));

        // The @ in the password has to be written as %40, since a bare one would be taken for the
        // end of the user info.
        QString base = chat.server.baseUrl();
        if (credential == u"user in the URL"_s)
            base.replace(u"://"_s, u"://lumo:p%40ss@"_s);
        // Stored before the chat opens, so the key is in place for its first request; the other
        // rows store an empty one.
        QVERIFY(
            waitFor(ApiKeyStore::instance()->store(credential == u"key"_s ? u"k-1"_s : QString())));
        QVERIFY(chat.openAt(base));
        const QString list = loadedList(chat);
        QVERIFY(chat.ask(u"q"_s));
        const QString reply = chat.contents().last();

        if (secure) {
            // Refused as the network layer refuses it for a request without credentials.
            QCOMPARE(list, kListFailed);
            QCOMPARE(reply, kConnectionError + u"Insecure redirect"_s);
            // A failed list alone wouldn't show that the redirect was not followed, so the target
            // must also have received no request.
            QVERIFY(receiver->requestsFor("/moved/api/tags").isEmpty());
            QVERIFY(receiver->requestsFor("/moved/api/generate").isEmpty());
            return;
        }
        QCOMPARE(list, u"moved"_s);
        QCOMPARE(reply, u"ok"_s);
        const bool sameOrigin = target == u"same origin"_s;
        for (const QByteArray &path :
             {QByteArray("/moved/api/tags"), QByteArray("/moved/api/generate")}) {
            const auto requests = receiver->requestsFor(path);
            // Checked first, because the loop below would pass on an empty list.
            QVERIFY(!requests.isEmpty());
            // Within the origin the server sees the credentials; elsewhere, never.
            QCOMPARE(requests.last().header("Authorization"), sameOrigin ? sent : QByteArray());
            // Basic credentials may be sent only after the server has asked for them, so within
            // the origin just the last request must carry them. Elsewhere every attempt must be
            // without.
            for (const auto &request : requests) {
                if (!sameOrigin)
                    QVERIFY(request.header("Authorization").isEmpty());
            }
        }
        const auto asked = receiver->requestsFor("/moved/api/generate");
        QCOMPARE(asked.last().method, QByteArray("POST"));
        QVERIFY(asked.last().body.contains("\"prompt\""));
    }

    // Credentials in the base URL are offered as HTTP Basic when the server asks for them.
    void basicFromTheBaseUrl_data() {
        QTest::addColumn<QString>("userInfo");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("reply");
        // The password has both an encoded @ and a plain space, and the server expects the decoded
        // form "p@ss word".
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
        // The second argument is the challenge sent with a refusal; it is what makes the client
        // offer the credentials from its URL.
        chat.server.requireAuthorization("Basic " + QByteArray("lumo:p@ss word").toBase64(),
                                         "Basic realm=\"loopback\"");
        QString base = chat.server.baseUrl();
        if (!userInfo.isEmpty())
            base.replace(u"://"_s, u"://"_s + userInfo + u'@');
        QVERIFY(chat.openAt(base));
        // Only the first name is compared, since the server may list several. A refusal text has
        // no comma, so it comes through the split whole.
        QCOMPARE(loadedList(chat).split(u',').first(), list);
        // Set by hand so that the question can be sent even in the rows where the list was
        // refused.
        chat.state.models()->setSelectedModel(kModel);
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
        // A second server that the same question also reaches, to show that the key isn't sent
        // along to it.
        loopback::SearchEngine search;
        QVERIFY(search.listen());
        search.serveSearches();
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.requireAuthorization("Bearer k-123");
        QVERIFY(waitFor(ApiKeyStore::instance()->store(key)));
        QCOMPARE(loadedList(chat).split(u',').first(), list);
        chat.state.models()->setSelectedModel(kModel);
        // Makes the question run a web search too, without which the search engine would see no
        // request.
        chat.state.composer()->setInternetEnabled(true);
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().last(), reply);
        // Without a single request the loop below would check nothing and still pass.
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
        // A model server plays the proxy. An HTTP proxy is asked for the full URL instead of a
        // path, so the answer is queued under the full URL.
        ModelServer proxy;
        QVERIFY(proxy.listen());
        proxy.enqueue("http://models.example.invalid:11434/api/tags",
                      ModelServer::tagsAnswer({u"through the proxy"_s}));
        // Set before either chat is opened, so both run with the proxy in place.
        qputenv("http_proxy", proxy.baseUrl().toUtf8());
        {
            // Names ending in .invalid never resolve, so a list can arrive only through the proxy.
            // The block ends this chat before the next one starts, which keeps its requests out of
            // the final count.
            ChatAgainstServer far;
            QVERIFY(far.openAt(u"http://models.example.invalid:11434"_s));
            QCOMPARE(loadedList(far), u"through the proxy"_s);
            QCOMPARE(proxy.requestsFor("http://models.example.invalid:11434/api/tags").size(), 1);
            // The chosen model's description goes through it too.
            QTRY_COMPARE(proxy.requestsFor("http://models.example.invalid:11434/api/show").size(),
                         1);
        }
        ChatAgainstServer near;
        QVERIFY(near.open());
        QCOMPARE(loadedList(near), near.server.models().join(u','));
        QVERIFY(near.ask(u"q"_s));
        QCOMPARE(near.contents().last(), kHello);
        // The two are the list and the description asked for by the first chat; one more would
        // mean that a loopback request went through the proxy.
        QCOMPARE(proxy.requests().size(), 2);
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
        // TLS is set up before the server is opened, so its base URL starts with https, which is
        // checked below.
        chat.server.useTls(trusted ? _certificates->signedByCa : _certificates->selfSigned);
        QVERIFY(chat.open());
        QVERIFY(chat.server.baseUrl().startsWith(u"https://"_s));
        QVERIFY(chat.ask(u"q"_s));
        const QString reply = chat.contents().last();
        if (trusted) {
            QCOMPARE(reply, kHello);
            QCOMPARE(loadedList(chat), chat.server.models().join(u','));
        } else {
            // Only the beginning is compared, because the reason after it comes from the TLS
            // library and its wording can differ.
            QVERIFY2(reply.startsWith(u"Connection error: SSL handshake failed"_s),
                     qPrintable(reply));
            QCOMPARE(loadedList(chat), kListFailed);
        }
    }

    // A failure's text may be shown and saved: the password and the key are masked in it.
    void secretsNeverInErrorTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The password is masked in the encoded form used in the URL; the user name u stays
        // readable.
        QTest::newRow("password") << u"Error transferring http://u:p%40ss@h/api - refused"_s
                                  << u"Error transferring http://u:***@h/api - refused"_s;
        // The same password is masked in its decoded form too, since an error text may quote
        // either.
        QTest::newRow("decoded password") << u"bad p@ss"_s << u"bad ***"_s;
        QTest::newRow("key") << u"header Bearer sk-9 refused"_s << u"header Bearer *** refused"_s;
        QTest::newRow("nothing secret") << u"Connection refused"_s << u"Connection refused"_s;
    }

    void secretsNeverInErrorTexts() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // What to mask is taken from the base URL and the key given here, so p%40ss, p@ss and sk-9
        // are replaced and the remaining text is unchanged.
        QCOMPARE(withoutSecrets(text, u"http://u:p%40ss@h:11434"_s, u"sk-9"_s), shown);
    }

    // Every request names the app; the path follows the base URL after exactly one "/".
    void requestOnTheWire_data() {
        // The suffix is added to the server's base URL, and the prefix is what should then stand
        // before /api on the wire.
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("plain") << QString() << QByteArray();
        QTest::newRow("trailing slash") << u"/"_s << QByteArray();
        // All trailing slashes are dropped: "///" still leads to /api/tags, not to a path with
        // several slashes.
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
        // The chosen model's description is asked at the same place.
        QTRY_COMPARE(chat.server.requestsFor(prefix + "/api/show").size(), 1);
        const auto requests = chat.server.requests();
        // One list, one question and one description. The counts by path show that each went to
        // the expected place, with nothing sent to a wrong one.
        QCOMPARE(requests.size(), 3);
        QCOMPARE(chat.server.requestsFor(prefix + "/api/tags").size(), 1);
        QCOMPARE(chat.server.requestsFor(prefix + "/api/generate").size(), 1);
        for (const auto &request : requests) {
            QCOMPARE(request.header("User-Agent"), appUserAgent());
            // This chat has neither a key nor user info in its URL, so no request may carry the
            // header.
            QVERIFY(request.header("Authorization").isEmpty());
        }
        // Only the part up to the slash is fixed; what follows it is left open.
        QVERIFY(appUserAgent().startsWith("LumoraChat/"));
    }
};

QTEST_MAIN(ServerDeploymentTest)
#include "tst_serverdeployment.moc"
