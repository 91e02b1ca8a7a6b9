// Answers a real deployment, or a hostile server, may give: each ends in what the user sees, and
// the app lives on with its memory bounded.
#include "chatagainstserver.h"
#include "endlessserver.h"
#include "hostileanswers.h"
#include "preferencestore.h"
#include "serverseam.h"

#include <QProcess>

#include <algorithm>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;
using namespace shown;
using loopback::Answer;
using loopback::ModelServer;

namespace {

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class HostileAnswersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        ServerSeam::instance().resetLimits();
        PreferenceStore::closeAll();
    }
    void cleanupTestCase() {
        // Reported, not checked here: the whole table, stream caps included, must stay far
        // below a few hundred megabytes.
        qInfo("peak resident memory over the whole table: %ld MiB", peakResidentKiB() / 1024);
    }

    // What the conversation gains after the question.
    void generation_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("added");
        for (const loopback::HostileCase &row : loopback::hostileGenerations())
            QTest::newRow(row.name) << row.answer() << row.shown;
    }

    void generation() {
        QFETCH(Answer, answer);
        QFETCH(QStringList, added);
        ServerSeam::instance().setGenerationHeadLimit(std::chrono::milliseconds(1500));
        ServerSeam::instance().setErrorBodyLimit(std::chrono::milliseconds(500));
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.enqueue("/api/generate", answer);
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().mid(1), added);
        QVERIFY(!chat.state.generation()->isGenerating());
        // The app lives on: the next question is answered as usual.
        QVERIFY(chat.ask(u"again"_s));
        QCOMPARE(chat.contents().last(), kHello);
    }

    // The server answers while the question is still going out, then drops the connection in
    // the middle of the answer once the question is in. The network layer has then read what
    // came before it began to wait for an answer, and takes the drop for a connection left idle:
    // unless told otherwise it ends the reply as complete and makes ready to ask again.
    void cutWhileAsking_data() {
        QTest::addColumn<int>("piecesBeforeCut");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("after two pieces")
            << 2 << QStringList{u"Partial"_s, kConnectionError + u"Connection closed"_s};
        QTest::newRow("right after the head")
            << 0 << QStringList{kConnectionError + u"Connection closed"_s};
    }

    void cutWhileAsking() {
        QFETCH(int, piecesBeforeCut);
        QFETCH(QStringList, added);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        Answer answer = ModelServer::streamAnswer(kModel, {u"Part"_s, u"ial"_s, u" never"_s});
        answer.breakAfter = piecesBeforeCut;
        answer.beforeRequestBody = true;
        chat.server.enqueue("/api/generate", answer);
        // Long enough to go out in several writes, the answer arriving in between.
        QVERIFY(chat.ask(QString(256 * 1024, u'q')));
        QCOMPARE(chat.contents().mid(1), added);
        QVERIFY(chat.ask(u"again"_s));
        QCOMPARE(chat.contents().last(), kHello);
        // The cut question was sent once.
        QCOMPARE(chat.server.requestsFor("/api/generate").size(), 2);
    }

    // A connection closed before any answer came may be one the server let go idle: the
    // question goes out again on a new connection and is answered there.
    void droppedBeforeAnyAnswer() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        Answer silent;
        silent.raw = true;
        silent.breakAfter = 0;
        chat.server.enqueue("/api/generate", silent);
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().mid(1), QStringList{kHello});
        QCOMPARE(chat.server.requestsFor("/api/generate").size(), 2);
    }

    // An answer that never ends is cut at 16 MiB of text: the connection is closed and what
    // came stays, followed by the reason.
    void answerCap() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        const QString mib(1024 * 1024, u'x');
        const QString accent(512 * 1024, u'é'); // two bytes each
        chat.server.enqueue("/api/generate", loopback::endlessAnswer());
        QVERIFY(chat.ask(u"q"_s));
        const QStringList added = chat.contents().mid(1);
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.first().size(), 15 * mib.size() + accent.size());
        QVERIFY(added.first().endsWith(u'é'));
        QCOMPARE(added.last(), u"Connection error: the answer is longer than 16 MB"_s);
        QTRY_VERIFY(chat.server.requests().first().clientHungUp);
    }

    // From a server in another process, as fast as the loopback carries them: the caps count
    // what has really arrived, so they fire however far the sender is ahead of this thread.
    void endlessAtFullSpeed() {
        QProcess process;
        const std::optional<QString> endless = startEndlessServer(process, 60);
        QVERIFY(endless);
        ChatAgainstServer replying;
        QVERIFY(replying.openAt(*endless + u"/text"_s));
        QVERIFY(replying.ask(u"q"_s));
        const QStringList added = replying.contents().mid(1);
        QCOMPARE(added.size(), 2);
        QVERIFY(added.first().size() <= 16 * 1024 * 1024);
        QCOMPARE(added.last(), u"Connection error: the answer is longer than 16 MB"_s);

        ChatAgainstServer listing;
        QVERIFY(listing.openAt(*endless + u"/list"_s));
        QVERIFY(loadModels(*listing.state.models()));
        QCOMPARE(listing.state.models()->status(), kListFailed);
        process.kill();
        process.waitForFinished();
    }

    // A list the app cannot use falls back like an unreadable one.
    void modelList_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<QString>("status");
        for (const loopback::HostileCase &row : loopback::hostileModelLists())
            QTest::newRow(row.name) << row.answer() << row.shown << row.status;
    }

    void modelList() {
        QFETCH(Answer, answer);
        QFETCH(QStringList, models);
        QFETCH(QString, status);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.enqueue("/api/tags", answer);
        QVERIFY(loadModels(*chat.state.models()));
        QCOMPARE(chat.state.models()->availableModels(), models);
        QCOMPARE(chat.state.models()->status(), status);
        QVERIFY(loadModels(*chat.state.models()));
        QCOMPARE(chat.state.models()->availableModels(), chat.server.models());
    }
};

QTEST_MAIN(HostileAnswersTest)
#include "tst_hostileanswers.moc"
