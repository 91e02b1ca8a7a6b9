// The API key's round trip through a real Secret Service: a private D-Bus session with
// gnome-keyring in it, both started for this test alone and gone after it.
#include "apikeystore.h"
#include "chatscreenstate.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const char kPrivateBusMark[] = "LUMORA_TEST_PRIVATE_BUS";

bool secretServiceIsUp() {
    QProcess ask;
    ask.start(u"dbus-send"_s, {u"--session"_s, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s,
                               u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus.NameHasOwner"_s,
                               u"string:org.freedesktop.secrets"_s});
    return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true");
}

} // namespace

class ApiKeyStoreTest : public QObject {
    Q_OBJECT

    QProcess _keyring;

    // What the Secret Service holds under the store's entry, read by another client.
    QString lookedUp() {
        QProcess tool;
        tool.start(u"secret-tool"_s, {u"lookup"_s, u"server"_s, ApiKeyStore::serviceName(),
                                      u"user"_s, u"model-server-api-key"_s});
        if (!tool.waitForFinished(10000))
            return u"(no answer)"_s;
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(qEnvironmentVariableIsSet(kPrivateBusMark));
        ApiKeyStore::serviceName() = u"Lumora AI Chat test"_s;
        // Unlocked with a password on its input, which creates the default keyring.
        _keyring.start(u"gnome-keyring-daemon"_s,
                       {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        QVERIFY2(_keyring.waitForStarted(), "gnome-keyring-daemon is not installed");
        _keyring.write("test-password");
        _keyring.closeWriteChannel();
        // Nothing asks for the service before this one owns its name: the bus would start
        // another, locked one.
        QVERIFY(QTest::qWaitFor([] { return secretServiceIsUp(); }, 15000));
        ApiKeyStore probe(nullptr);
        QVERIFY(QTest::qWaitFor(
            [&] {
                waitFor(probe.store(u"probe"_s));
                return !probe.runOnly();
            },
            15000));
        QVERIFY(waitFor(probe.store(QString())));
    }

    void cleanupTestCase() {
        _keyring.terminate();
        if (!_keyring.waitForFinished(5000))
            _keyring.kill();
    }

    void roundTrip() {
        {
            ApiKeyStore first(nullptr);
            QVERIFY(waitFor(first.load()));
            QCOMPARE(first.key(), QString());
            QSignalSpy changed(&first, &ApiKeyStore::changed);
            QVERIFY(waitFor(first.store(u"  sk-round-trip \n"_s)));
            QCOMPARE(first.key(), u"sk-round-trip"_s);
            QVERIFY(!first.runOnly());
            QVERIFY(changed.count() >= 1);
        }
        QCOMPARE(lookedUp(), u"sk-round-trip"_s);

        // A later run finds it.
        ApiKeyStore later(nullptr);
        QVERIFY(waitFor(later.load()));
        QCOMPARE(later.key(), u"sk-round-trip"_s);
        QVERIFY(!later.runOnly());

        // A new key replaces it; an empty one removes it.
        QVERIFY(waitFor(later.store(u"sk-second"_s)));
        QCOMPARE(lookedUp(), u"sk-second"_s);
        QVERIFY(waitFor(later.store(QString())));
        QCOMPARE(lookedUp(), QString());
        ApiKeyStore empty(nullptr);
        QVERIFY(waitFor(empty.load()));
        QCOMPARE(empty.key(), QString());
    }

    // A key given while the first read is under way is not replaced by what that read finds.
    void givenKeyWinsOverALateRead() {
        ApiKeyStore writer(nullptr);
        QVERIFY(waitFor(writer.store(u"old"_s)));
        ApiKeyStore store(nullptr);
        auto reading = store.load();
        auto giving = store.store(u"new"_s);
        QVERIFY(waitFor(std::move(reading)));
        QVERIFY(waitFor(std::move(giving)));
        QCOMPARE(store.key(), u"new"_s);
        QVERIFY(waitFor(store.store(QString())));
    }

    // At start the key waits for the saved base URL: the list asked at once goes to the default
    // address without it, and once the restore has set the user's server the list is asked
    // again from there, with the key, even when the key was read before the restore ended.
    void theKeyGoesOnlyToTheRestoredServer() {
        loopback::ModelServer atDefault;
        if (!atDefault.listen(11434))
            QSKIP("the default port 11434 is taken on this machine");
        loopback::ModelServer own;
        QVERIFY(own.listen());
        own.requireAuthorization("Bearer k-start");
        own.setModels({u"own-model:latest"_s});
        ApiKeyStore writer(nullptr);
        QVERIFY(waitFor(writer.store(u"k-start"_s)));

        StateFixture fixture;
        // A large history: the key is read long before the restore ends.
        QByteArray sessions = "[";
        for (int i = 0; i < 4000; ++i)
            sessions += QByteArray(i ? "," : "") + "{\"id\":\"" + QByteArray::number(100 + i) +
                        "\",\"title\":\"Saved\",\"messages\":[{\"id\":\"1\",\"content\":\"" +
                        QByteArray(4000, 'x') +
                        "\",\"isUser\":true}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}";
        sessions += "]";
        fixture.writeStore(
            "{\"ollama_endpoint\":" + loopback::ModelServer::jsonString(own.baseUrl()) +
            ",\"chat_sessions\":" + loopback::ModelServer::jsonString(QString::fromUtf8(sessions)) +
            "}");
        ChatScreenState &state = *fixture.state;
        QStringList order;
        connect(ApiKeyStore::instance(), &ApiKeyStore::keyLoaded, &state,
                [&] { order.append(u"key"_s); });
        connect(state.store(), &StateStore::restored, &state, [&] { order.append(u"restored"_s); });
        state.start();
        QTRY_COMPARE_WITH_TIMEOUT(state.models()->availableModels(), own.models(), 20000);
        QCOMPARE(order.join(u","_s), u"key,restored"_s);

        QVERIFY(!atDefault.requestsFor("/api/tags").isEmpty());
        for (const auto &request : atDefault.requests())
            QVERIFY(request.header("Authorization").isEmpty());
        const auto asked = own.requestsFor("/api/tags");
        QVERIFY(!asked.isEmpty());
        for (const auto &request : asked)
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer k-start"));
        QVERIFY(waitFor(writer.store(QString())));
    }
};

// Runs itself again inside a private D-Bus session, which ends with it, and a home of its own:
// nothing the keyring writes lands in the user's.
int main(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsSet(kPrivateBusMark)) {
        QCoreApplication app(argc, argv);
        QTemporaryDir home;
        QProcess inner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPrivateBusMark), u"1"_s);
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_DATA_HOME"_s, home.path() + u"/data"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/config"_s);
        env.insert(u"XDG_CACHE_HOME"_s, home.path() + u"/cache"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        inner.setProcessEnvironment(env);
        inner.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{u"--"_s};
        arguments += app.arguments();
        inner.start(u"dbus-run-session"_s, arguments);
        if (!inner.waitForStarted() || !inner.waitForFinished(240000))
            return 1;
        return inner.exitStatus() == QProcess::NormalExit ? inner.exitCode() : 1;
    }
    QGuiApplication app(argc, argv);
    ApiKeyStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_apikeystore.moc"
