// Answers a real deployment, or a hostile server, may give: each ends in what the user sees, and
// the app lives on with its memory bounded.
#include "chatagainstserver.h"
#include "preferencestore.h"
#include "serverseam.h"

#include <algorithm>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;
using namespace shown;
using loopback::Answer;
using loopback::ModelServer;

namespace {

QByteArray line(const QString &piece) {
    return ModelServer::pieceLine(kModel, piece) + '\n';
}

Answer stream(QList<QByteArray> pieces) {
    Answer answer;
    answer.contentType = "application/x-ndjson";
    answer.pieces = std::move(pieces);
    return answer;
}

// A body of `total` bytes of `fill`, in pieces of 1 MiB.
QList<QByteArray> filler(qsizetype total, char fill, const QByteArray &head = {}) {
    QList<QByteArray> pieces{head};
    constexpr qsizetype piece = 1024 * 1024;
    for (qsizetype sent = 0; sent < total; sent += piece)
        pieces.append(QByteArray(std::min(piece, total - sent), fill));
    return pieces;
}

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

        Answer slowHead = ModelServer::streamAnswer(kModel, {u"late"_s});
        slowHead.headDelay = std::chrono::milliseconds(3000);
        QTest::newRow("slow head")
            << slowHead
            << QStringList{u"Connection error: the model server sent no answer within 500 ms"_s};

        Answer cut = ModelServer::streamAnswer(kModel, {u"Part"_s, u"ial"_s, u" never"_s});
        cut.breakAfter = 2;
        QTest::newRow("cut mid-body")
            << cut << QStringList{u"Partial"_s, u"Connection error: Connection closed"_s};

        QTest::newRow("deep nesting in a line is skipped like any bad line")
            << stream({line(u"a"_s), QByteArray(400000, '[') + '\n', line(u"b"_s)})
            << QStringList{u"ab"_s};
        QTest::newRow("deep objects in a line")
            << stream({line(u"a"_s), QByteArray("{\"x\":").repeated(200000) + '\n', line(u"b"_s)})
            << QStringList{u"ab"_s};

        QTest::newRow("line over 16 MiB ends the reply, text kept")
            << stream(filler(16 * 1024 * 1024 + 1, 'x', line(u"kept"_s)))
            << QStringList{u"kept"_s,
                           u"Connection error: a line of the answer is longer than 16 MB"_s};
        QTest::newRow("line of 16 MiB without end is still read")
            << stream(filler(16 * 1024 * 1024, ' ', line(u"kept"_s))) << QStringList{u"kept"_s};

        QTest::newRow("error line mid-stream ends the reply, text kept")
            << stream({line(u"Yes"_s), line(u", I can"_s),
                       "{\"error\":\"an error was encountered while running the model\"}\n",
                       line(u" never"_s)})
            << QStringList{u"Yes, I can"_s,
                           u"Connection error: an error was encountered while running the model"_s};
        QTest::newRow("error line that is no text")
            << stream({line(u"a"_s), "{\"error\":{\"code\":5}}\n"})
            << QStringList{u"a"_s, u"Connection error: the model server reported an error"_s};
        QTest::newRow("error line as the last line without end")
            << stream({line(u"a"_s), "{\"error\":\"out of memory\"}"})
            << QStringList{u"a"_s, u"Connection error: out of memory"_s};
        QTest::newRow("null error is no error")
            << stream({line(u"a"_s), "{\"error\":null,\"response\":\"b\"}\n"})
            << QStringList{u"ab"_s};

        QTest::newRow("404 with an error body")
            << ModelServer::errorAnswer(404, u"model 'x' not found"_s)
            << QStringList{u"Failed to connect to Ollama: model 'x' not found"_s};
        QTest::newRow("long error text is cut")
            << ModelServer::errorAnswer(500, QString(1000, u'e'))
            << QStringList{kFailed + u": "_s + QString(300, u'e')};
        QTest::newRow("error body that is no JSON") << [] {
            Answer a = ModelServer::jsonAnswer(502, "<html>Bad Gateway</html>");
            a.contentType = "text/html";
            return a;
        }() << QStringList{kFailed};
        QTest::newRow("error body too big to read")
            << ModelServer::jsonAnswer(500, "{\"error\":\"" + QByteArray(100000, 'e') + "\"}")
            << QStringList{kFailed};
        QTest::newRow("error body that never ends") << [] {
            Answer a = ModelServer::errorAnswer(500, u"slow"_s);
            a.pieces = {"{\"error\":", "\"slow\"}"};
            a.pace = std::chrono::milliseconds(5000);
            return a;
        }() << QStringList{kFailed};
        QTest::newRow("deep error body")
            << ModelServer::jsonAnswer(500, QByteArray(60000, '[')) << QStringList{kFailed};
    }

    void generation() {
        QFETCH(Answer, answer);
        QFETCH(QStringList, added);
        ServerSeam::instance().setGenerationHeadLimit(std::chrono::milliseconds(500));
        ServerSeam::instance().setErrorBodyLimit(std::chrono::milliseconds(500));
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.enqueue("/api/generate", answer);
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().mid(1), added);
        QVERIFY(!chat.state.isGenerating());
        // The app lives on: the next question is answered as usual.
        QVERIFY(chat.ask(u"again"_s));
        QCOMPARE(chat.contents().last(), kHello);
    }

    // An answer that never ends is cut at 16 MiB of text: the connection is closed and what
    // came stays, followed by the reason.
    void answerCap() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        const QString mib(1024 * 1024, u'x');
        const QString accent(512 * 1024, u'é'); // two bytes each
        Answer endless = stream({});
        for (int i = 0; i < 15; ++i)
            endless.pieces.append(line(mib));
        endless.pieces.append(line(accent));
        for (int i = 0; i < 40; ++i)
            endless.pieces.append(line(u"y"_s));
        endless.pace = std::chrono::milliseconds(5);
        chat.server.enqueue("/api/generate", endless);
        QVERIFY(chat.ask(u"q"_s));
        const QStringList added = chat.contents().mid(1);
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.first().size(), 15 * mib.size() + accent.size());
        QVERIFY(added.first().endsWith(u'é'));
        QCOMPARE(added.last(), u"Connection error: the answer is longer than 16 MB"_s);
        QTRY_VERIFY(chat.server.requests().first().clientHungUp);
    }

    // A list the app cannot use falls back like an unreadable one.
    void modelList_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<QString>("status");

        QTest::newRow("deep nesting in the list")
            << ModelServer::jsonAnswer(200, "{\"models\":" + QByteArray(100000, '[') + "]}")
            << QStringList{kFallback} << kListFailed;
        Answer oversized = ModelServer::tagsAnswer({u"a"_s});
        oversized.pieces = filler(9 * 1024 * 1024, ' ', "{\"models\":[{\"name\":\"a\"}]");
        oversized.pieces.append("}");
        oversized.chunked = true;
        QTest::newRow("list over 8 MiB") << oversized << QStringList{kFallback} << kListFailed;
        Answer large = oversized;
        large.pieces = filler(7 * 1024 * 1024, ' ', "{\"models\":[{\"name\":\"a\"}]");
        large.pieces.append("}");
        QTest::newRow("list under 8 MiB") << large << QStringList{u"a"_s} << QString();
        Answer endless = oversized;
        endless.pieces = filler(24 * 1024 * 1024, ' ', "{\"models\":[");
        QTest::newRow("endless list") << endless << QStringList{kFallback} << kListFailed;
        QTest::newRow("404 with an error body")
            << ModelServer::errorAnswer(404, u"no models here \u00fc"_s) << QStringList{kFallback}
            << u"Failed to connect to Ollama: no models here \u00fc"_s;
        QTest::newRow("error body too big to read")
            << ModelServer::jsonAnswer(500, "{\"error\":\"" + QByteArray(100000, 'e') + "\"}")
            << QStringList{kFallback} << u"Failed to connect to Ollama. Using default model."_s;
    }

    void modelList() {
        QFETCH(Answer, answer);
        QFETCH(QStringList, models);
        QFETCH(QString, status);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.enqueue("/api/tags", answer);
        QVERIFY(waitFor(chat.state._loadAvailableModels()));
        QCOMPARE(chat.state.availableModels(), models);
        QCOMPARE(chat.state.modelStatus(), status);
        QVERIFY(waitFor(chat.state._loadAvailableModels()));
        QCOMPARE(chat.state.availableModels(), chat.server.models());
    }
};

QTEST_MAIN(HostileAnswersTest)
#include "tst_hostileanswers.moc"
