// The command line, asked of the real executable.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The app's environment: with `windowSystem` false there is no display of any kind, as in a
// terminal on a server; otherwise the offscreen one.
QProcessEnvironment environment(bool windowSystem) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        env.remove(name);
    if (windowSystem) {
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    }
    return env;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Questions are answered without a window (and without a display); mistakes end the run
    // with a message and a failure code.
    void answersAndMistakes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("windowSystem");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");

        const QString version = u"Lumora AI Chat " LUMORA_VERSION ""_s;
        QTest::newRow("--version") << QStringList{u"--version"_s} << false << 0 << version;
        QTest::newRow("-v") << QStringList{u"-v"_s} << false << 0 << version;
        QTest::newRow("version after a window-system option")
            << QStringList{u"-platform"_s, u"offscreen"_s, u"--version"_s} << false << 0 << version;
        QTest::newRow("--help") << QStringList{u"--help"_s} << false << 0
                                << u"--config-dir <dir>"_s;
        QTest::newRow("help after another option")
            << QStringList{u"--config-dir"_s, u"x"_s, u"-h"_s} << false << 0 << u"--version"_s;
        QTest::newRow("unknown option") << QStringList{u"--no-such-option"_s} << true << 1
                                        << u"Unknown option 'no-such-option'"_s;
        QTest::newRow("--config-dir without its folder")
            << QStringList{u"--config-dir"_s} << true << 1 << u"Missing value after"_s;
    }

    void answersAndMistakes() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, windowSystem);
        QFETCH(int, exitCode);
        QFETCH(QString, output);

        QProcess app;
        app.setProcessEnvironment(environment(windowSystem));
        app.start(QStringLiteral(LUMORA_APP_PATH), arguments);
        QVERIFY2(app.waitForFinished(30000), "the app did not end by itself");
        const QString printed =
            QString::fromLocal8Bit(app.readAllStandardOutput() + app.readAllStandardError());
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QVERIFY2(printed.contains(output), qPrintable(printed));
        QCOMPARE(app.exitCode(), exitCode);
    }

    // The run reads its store from the folder it is given, not from the per-user folder: a store
    // it cannot read is moved aside there, where the user will find it.
    void configDirHoldsTheStore_data() {
        QTest::addColumn<QString>("given");
        QTest::newRow("absolute") << u"<tmp>/settings"_s;
        QTest::newRow("relative to the working folder") << u"settings"_s;
    }

    void configDirHoldsTheStore() {
        QFETCH(QString, given);
        QTemporaryDir work;
        QTemporaryDir home;
        QVERIFY(work.isValid() && home.isValid());
        const QDir settings(work.filePath(u"settings"_s));
        QVERIFY(settings.mkpath(u"."_s));
        QFile store(settings.filePath(u"preferences.json"_s));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write("not a store");
        store.close();

        QProcessEnvironment env = environment(true);
        env.insert(u"XDG_CONFIG_HOME"_s, home.path());
        env.insert(u"APPDATA"_s, home.path());
        env.insert(u"LOCALAPPDATA"_s, home.path());
        QProcess app;
        app.setProcessEnvironment(env);
        app.setWorkingDirectory(work.path());
        app.start(QStringLiteral(LUMORA_APP_PATH),
                  {u"--config-dir"_s, given.replace(u"<tmp>"_s, work.path())});
        QVERIFY(app.waitForStarted());

        const QStringList asideName{u"preferences.json.unread-*"_s};
        QTRY_VERIFY_WITH_TIMEOUT(!settings.entryList(asideName, QDir::Files).isEmpty(), 30000);
        app.kill();
        app.waitForFinished();
        QVERIFY2(!QDir(home.path()).exists(u"Lumora"_s), "the run used the per-user folder");
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
