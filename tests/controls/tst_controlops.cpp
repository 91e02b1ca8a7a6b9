/*
 * Checks what the attachment chips and the settings form do to the state behind them, with no
 * control on screen. The cases call the composer, the store and the settings directly and count
 * the signals that follow. Saving settings is checked in two steps, because the values apply at
 * once while the write ends later and is announced by settingsSaved with the number of its
 * request. A server on the loopback address plays the model service and records what it is asked.
 */
#include "attachments.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "settings.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The stores are closed first and the file is read afterwards, so the check sees what outlives an
// open store.
QJsonObject savedStore(const StateFixture &f) {
    PreferenceStore::closeAll();
    return f.savedStore();
}

// A base URL where nothing listens.
QString deadEndpoint() {
    // Port 0 lets the system choose a free port. The probe gives it up on return, so the address
    // is well formed but has no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return u"http://127.0.0.1:%1"_s.arg(probe.serverPort());
}

} // namespace

class ControlOpsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        PreferenceStore::closeAll();
        // The palette belongs to the whole process, and some saveSettings rows turn it dark.
        // Putting light back keeps one row from affecting the next.
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    void chipNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("Windows path") << u"C:\\Users\\sam\\report.pdf"_s << u"report.pdf"_s;
        QTest::newRow("slash path") << u"/home/sam/report.pdf"_s << u"report.pdf"_s;
        // Whichever separator comes last decides, whatever the others are: here the slash before
        // notes.txt, in the next row the backslash before "a b.md".
        QTest::newRow("mixed, slash last") << u"C:\\Users/sam/notes.txt"_s << u"notes.txt"_s;
        QTest::newRow("mixed, backslash last") << u"/mnt/c/dir\\a b.md"_s << u"a b.md"_s;
        QTest::newRow("no separator") << u"notes.txt"_s << u"notes.txt"_s;
        // A path that ends in a separator would leave an empty name, so the whole path is shown
        // instead.
        QTest::newRow("nothing after the last") << u"/home/sam/"_s << u"/home/sam/"_s;
    }
    void chipNames() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(attachmentName(path), name);
        QCOMPARE(Attachments::name(path), name);
    }

    void aPickYieldsOnlyPaths() {
        const QString local = QUrl::fromLocalFile(u"/tmp/a.txt"_s).toLocalFile();
        // Four URLs go in and two paths come out: the web address and the empty URL are dropped,
        // and the order of the rest is kept.
        const QStringList paths = pickedPaths({QUrl::fromLocalFile(u"/tmp/a.txt"_s),
                                               QUrl(u"https://example.invalid/b.txt"_s), QUrl(),
                                               QUrl::fromLocalFile(u"/tmp/c d.txt"_s)});
        QCOMPARE(paths, (QStringList{QDir::toNativeSeparators(local),
                                     QDir::toNativeSeparators(u"/tmp/c d.txt"_s)}));
    }

    void aCompletedPickReplacesAndACrossRemovesOne() {
        ChatScreenState state;
        QSignalSpy changed(state.composer(), &Composer::attachedFilesChanged);
        state.composer()->takePickedFiles({QUrl::fromLocalFile(u"/f/1"_s),
                                           QUrl::fromLocalFile(u"/f/2"_s),
                                           QUrl::fromLocalFile(u"/f/3"_s)});
        QCOMPARE(state.composer()->attachedFiles().size(), 3);
        state.composer()->takePickedFiles({QUrl::fromLocalFile(u"/f/4"_s)});
        QCOMPARE(state.composer()->attachedFiles(),
                 QStringList{QDir::toNativeSeparators(u"/f/4"_s)});
        // One signal for each pick, not for each file: three files and then one file make two.
        QCOMPARE(changed.count(), 2);

        // The list has one entry, so 1 is just past its end and -1 just before its start. Both are
        // ignored, and no signal is sent for a list that did not change.
        state.composer()->removeAttachedFile(1);
        state.composer()->removeAttachedFile(-1);
        QCOMPARE(state.composer()->attachedFiles().size(), 1);
        QCOMPARE(changed.count(), 2);
        state.composer()->removeAttachedFile(0);
        QVERIFY(state.composer()->attachedFiles().isEmpty());
        QCOMPARE(changed.count(), 3);
    }

    void thePickButtonAsksForTheDialog() {
        ChatScreenState state;
        QSignalSpy asked(state.composer(), &Composer::filePickRequested);
        state.composer()->pickFiles();
        QCOMPARE(asked.count(), 1);
        // Asking for the dialog leaves the list alone; paths arrive later through takePickedFiles.
        QVERIFY(state.composer()->attachedFiles().isEmpty());
    }

    void saveSettings_data() {
        QTest::addColumn<QString>("typed"); // %1 stands for the loopback server's address
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("blank stores the default")
            << u""_s << 12 << false << Settings::defaultEndpoint();
        QTest::newRow("only spaces store the default")
            << u" \t "_s << 4 << true << Settings::defaultEndpoint();
        QTest::newRow("surrounding spaces go") << u"  %1\n"_s << 32 << true << u"%1"_s;
        QTest::newRow("a trailing slash stays") << u"%1/"_s << 8 << false << u"%1/"_s;
        // An address without a scheme is stored as typed, with nothing put in front of it.
        QTest::newRow("no scheme stays") << u"localhost:9"_s << 16 << false << u"localhost:9"_s;
    }
    void saveSettings() {
        QFETCH(QString, typed);
        QFETCH(int, window);
        QFETCH(bool, dark);
        QFETCH(QString, endpoint);
        loopback::ModelServer server;
        QVERIFY(server.listen());
        // The rows are built before the server has a port, so its address is filled in here. Rows
        // without %1 come through unchanged.
        typed.replace(u"%1"_s, server.baseUrl());
        endpoint.replace(u"%1"_s, server.baseUrl());

        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        // A failed list first, so the status text is there to be cleared.
        QSignalSpy saved(state.store(), &StateStore::settingsSaved);
        // The list cannot be fetched from an address where nothing listens, and the status text
        // for that failure arrives later, hence the waiting check below.
        state.store()->saveSettings(deadEndpoint(), 12, false);
        QTRY_VERIFY(!state.models()->status().isEmpty());
        // Counted before the second save, so the comparison at the end sees only requests made
        // after it.
        const auto listRequests = server.requestsFor("/api/tags").size();

        const int request = state.store()->saveSettings(typed, window, dark);
        // Applied at once, in one redraw, before the save has finished.
        QCOMPARE(state.settings()->endpoint(), endpoint);
        QCOMPARE(state.settings()->contextWindow(), window);
        QCOMPARE(state.settings()->isDarkTheme(), dark);
        QCOMPARE(PremiumTheme::instance()->isDark(), dark);
        // No events run between saveSettings and these checks, so each value must have been set
        // inside the call itself.
        QVERIFY(state.models()->status().isEmpty());

        // The save to the dead address is announced by the same signal. Matching the request
        // number keeps that earlier announcement from being taken for this one.
        QTRY_VERIFY(!saved.isEmpty() && saved.constLast().at(0).toInt() == request);
        // The list is asked again, from the new address.
        if (endpoint == server.baseUrl())
            QTRY_VERIFY(server.requestsFor("/api/tags").size() > listRequests);
        // This closes the stores, so it comes after the last use of the running state.
        const QJsonObject store = savedStore(f);
        QCOMPARE(store.value(u"ollama_endpoint"_s).toString(), endpoint);
        QCOMPARE(store.value(u"context_window"_s).toInt(), window);
        QCOMPARE(store.value(u"is_dark_theme"_s).toBool(), dark);
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    ControlOpsTest test;
    // qExec returns the number of failed tests, so the exit code is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_controlops.moc"
