/*
 * Checks that one settings folder is held by one running copy at a time, first with SingleInstance
 * objects inside the test and then with the built program started twice. Each case works in
 * temporary folders of its own. The server name derived from the folder ties the parts together:
 * the tests use it to plant a left-over socket, to probe whether a copy is listening and to clean
 * up after a killed one.
 */
#include "singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened and an empty one both come back as an empty array, so comparing
// with known contents fails in either case.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The application itself, with its settings in `configHome`.
void startApp(QProcess &process, const QString &configHome) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CONFIG_HOME"_s, configHome);
    // The offscreen platform and the software renderer let the program run with neither a display
    // nor a GPU.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(LUMORA_APP_PATH), {});
}

// A name counts as served only when a connection is made within 200 ms, so a socket file with no
// process behind it gives false. The probe is a real connection, dropped without sending anything.
bool listening(const QString &name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool up = socket.waitForConnected(200);
    socket.abort();
    return up;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondClaimAsksTheFirstToComeToTheFront() {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.claim());
        QSignalSpy activation(&first, &SingleInstance::activationRequested);

        // The second claim waits for the first to answer, which needs the first's event loop:
        // run it on a thread of its own.
        bool secondRuns = true;
        // The lambda writes secondRuns by reference. The test reads it only after the thread has
        // finished, so the two threads do not touch it at once.
        QThread *asker = QThread::create([&] {
            SingleInstance second(dir.path());
            secondRuns = second.claim();
        });
        asker->start();
        // qWaitFor keeps this thread's events running while it polls. A plain wait() on the thread
        // would block them, and the first copy could not answer.
        QVERIFY(QTest::qWaitFor([&] { return asker->isFinished(); }, 10000));
        delete asker;
        QVERIFY(!secondRuns);
        QCOMPARE(activation.count(), 1);
    }

    void namesDifferPerFolderAndHoldPerFolder() {
        QTemporaryDir a, b;
        // Two spellings of one folder must give one name, or a copy started with the other
        // spelling would miss the first.
        QCOMPARE(SingleInstance::serverName(a.path()),
                 SingleInstance::serverName(a.path() + u"/sub/.."_s));
        QVERIFY(SingleInstance::serverName(a.path()) != SingleInstance::serverName(b.path()));
        SingleInstance first(a.path());
        SingleInstance other(b.path());
        QVERIFY(first.claim());
        QVERIFY(other.claim()); // another settings folder runs its own copy
    }

    void aSocketLeftByAnEndedCopyDoesNotStopTheNext() {
        QTemporaryDir dir;
        const QString name = SingleInstance::serverName(dir.path());
        // What a crashed copy leaves on disk: a socket file nobody listens on.
        QLocalServer::removeServer(name);
        {
            QLocalServer stale;
            QVERIFY(stale.listen(name));
            // Read before close(), which clears the name.
            const QString file = stale.fullServerName();
            // Closing may take the socket file away, so an ordinary file is then put at the same
            // path. Either way the next claim finds the path occupied with nobody behind it.
            stale.close();
            QFile marker(file);
            if (!marker.exists()) {
                QVERIFY(marker.open(QIODevice::WriteOnly));
                marker.close();
            }
        }
        SingleInstance next(dir.path());
        QVERIFY(next.claim());
        QVERIFY(listening(name));
    }

    void twoLaunchesLeaveOneProcessAndLoseNothing() {
        QTemporaryDir configHome;
        const QString folder = configHome.path() + u"/Lumora/Lumora AI Chat"_s;
        const QString store = folder + u"/preferences.json"_s;
        QVERIFY(QDir().mkpath(folder));
        // chat_sessions is a string that itself holds JSON, hence the double escaping. The text is
        // later compared byte for byte, so even a rewrite with other spacing or key order would
        // fail.
        const QByteArray history =
            "{\"active_session_id\":\"100\",\"chat_sessions\":\"[{\\\"id\\\":\\\"100\\\","
            "\\\"title\\\":\\\"Kept\\\",\\\"messages\\\":[{\\\"id\\\":\\\"101\\\",\\\"content\\\":"
            "\\\"hi\\\",\\\"isUser\\\":true}],\\\"updatedAt\\\":\\\"2024-05-06T14:53:29.876\\\"}]"
            "\","
            "\"context_window\":12,\"is_dark_theme\":false,\"ollama_endpoint\":\"http://"
            "127.0.0.1:9\"}";
        {
            // The inner scope closes the file, so its contents are written out before the program
            // starts.
            QFile f(store);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(history);
        }

        QProcess first;
        startApp(first, configHome.path());
        QVERIFY(first.waitForStarted());
        const QString name = SingleInstance::serverName(folder);
        // waitForStarted only tells that the process exists. The second launch has to wait until
        // the first is listening, or the two would race for the claim.
        QVERIFY(QTest::qWaitFor([&] { return listening(name); }, 20000));

        QProcess second;
        startApp(second, configHome.path());
        QVERIFY(second.waitForStarted());
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(listening(name));
        QCOMPARE(readFile(store), history);
        first.kill();
        first.waitForFinished();
        QLocalServer::removeServer(name); // what a killed copy leaves behind
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
