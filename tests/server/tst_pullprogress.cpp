/*
 * Feeds made-up download lines through readPullLine into PullProgress and checks the figures that
 * come out, then checks the sentences shown for figures and failures. A PullProgress gathers state
 * over the lines it takes, each with its arrival time in milliseconds, so the order and times of a
 * row decide its speed and time left. The tests set those times themselves and need no real clock.
 * The text functions are tested apart, with figures and reasons given by hand. In the tables, -1
 * stands for an absent speed or time left.
 */
#include "managementtexts.h"
#include "pullprogress.h"

#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// One line of a made-up pull: when it arrives (ms) and its JSON.
struct Timed {
    qint64 atMs;
    QString json;
};
using Timeline = QList<Timed>;

// Builds the line for one layer. Without a completed count the member is left out altogether,
// which differs from sending 0.
QString layerLine(const QString &digest, qint64 total, std::optional<qint64> completed) {
    // The first arg fills both places marked %1 with the digest, and the second puts the total
    // into %2.
    QString line =
        u"{\"status\":\"pulling %1\",\"digest\":\"sha256:%1\",\"total\":%2"_s.arg(digest).arg(
            total);
    if (completed)
        line += u",\"completed\":%1"_s.arg(*completed);
    // The brace comes last so that the optional member can still be added before it.
    return line + u'}';
}

// The status goes in without escaping, so it must hold no quote or backslash.
QString statusLine(const QString &status) {
    return u"{\"status\":\"%1\"}"_s.arg(status);
}

} // namespace

Q_DECLARE_METATYPE(Timeline)

class PullProgressTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A sequence of lines, and what the bar shows after the last; after every line, the bar and
    // the bytes done never went back. -1 is "not shown".
    void figures_data() {
        QTest::addColumn<Timeline>("lines");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("speed");
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("succeeded");

        // Both layers are complete the first time they are named. Their 150 bytes count as done,
        // but nothing arrived during the pull, so there is no speed.
        QTest::newRow("layers already on disk: done at once, no speed")
            << Timeline{{0, statusLine(u"pulling manifest"_s)},
                        {10, layerLine(u"aaaa"_s, 100, 100)},
                        {20, layerLine(u"bbbb"_s, 50, 50)},
                        {30, statusLine(u"verifying sha256 digest"_s)},
                        {40, statusLine(u"writing manifest"_s)},
                        {50, statusLine(u"success"_s)}}
            << u"success"_s << qint64(150) << qint64(150) << 1.0 << -1.0 << qint64(-1) << true;
        // The speed counts from the first bytes to arrive, not from the first line: (700 - 100) /
        // 3 s = 200. The 300 bytes left take 1.5 s, shown as 2.
        QTest::newRow("one layer growing: speed, then time left once steady")
            << Timeline{{0, layerLine(u"aaaa"_s, 1000, std::nullopt)},
                        {1000, layerLine(u"aaaa"_s, 1000, 100)},
                        {2000, layerLine(u"aaaa"_s, 1000, 300)},
                        {3000, layerLine(u"aaaa"_s, 1000, 500)},
                        {4000, layerLine(u"aaaa"_s, 1000, 700)}}
            << u"pulling aaaa"_s << qint64(700) << qint64(1000) << 0.7 << 200.0 << qint64(2)
            << false;
        // The speed is already known, (300 - 100) / 1 s, but one second of it is too little to
        // base a time left on.
        QTest::newRow("not steady yet: no time left")
            << Timeline{{0, layerLine(u"aaaa"_s, 1000, std::nullopt)},
                        {1000, layerLine(u"aaaa"_s, 1000, 100)},
                        {2000, layerLine(u"aaaa"_s, 1000, 300)}}
            << u"pulling aaaa"_s << qint64(300) << qint64(1000) << 0.3 << 200.0 << qint64(-1)
            << false;
        // Done over total would drop to 500 / 2000 when bbbb appears. Instead the bar stays at 0.5
        // and the remaining half is shared over the 1500 bytes still to come; 500 of them bring it
        // to about 0.667.
        QTest::newRow("a second layer named midway: the bar shares what is left")
            << Timeline{{0, layerLine(u"aaaa"_s, 1000, std::nullopt)},
                        {1000, layerLine(u"aaaa"_s, 1000, 500)},
                        {1500, layerLine(u"bbbb"_s, 1000, std::nullopt)},
                        {2000, layerLine(u"aaaa"_s, 1000, 1000)}}
            << u"pulling aaaa"_s << qint64(1000) << qint64(2000) << 0.5 + 0.5 * (500.0 / 1500.0)
            << 500.0 << qint64(-1) << false;
        // Every byte is in, yet the bar stops at the cap until the success line. The status line
        // moves the clock on as well: 1500 bytes from 1000 to 3100 ms make 1500 / 2.1.
        QTest::newRow("all layers done: full only on success")
            << Timeline{{0, layerLine(u"aaaa"_s, 1000, std::nullopt)},
                        {1000, layerLine(u"aaaa"_s, 1000, 500)},
                        {1500, layerLine(u"bbbb"_s, 1000, std::nullopt)},
                        {2000, layerLine(u"aaaa"_s, 1000, 1000)},
                        {3000, layerLine(u"bbbb"_s, 1000, 1000)},
                        {3100, statusLine(u"verifying sha256 digest"_s)}}
            << u"verifying sha256 digest"_s << qint64(2000) << qint64(2000)
            << PullProgress::kMostBeforeSuccess << 1500.0 / 2.1 << qint64(-1) << false;
        // At 7000 ms the span starts at 2000 ms: (8000 - 5000) / 5 s = 600, and the early jump to
        // 4000 no longer counts. The 2000 bytes left take 3.33 s, rounded up to 4.
        QTest::newRow("the speed is the average of the last five seconds")
            << Timeline{{0, layerLine(u"aaaa"_s, 10000, std::nullopt)},
                        {1000, layerLine(u"aaaa"_s, 10000, 4000)},
                        {2000, layerLine(u"aaaa"_s, 10000, 5000)},
                        {3000, layerLine(u"aaaa"_s, 10000, 6000)},
                        {4000, layerLine(u"aaaa"_s, 10000, 6500)},
                        {5000, layerLine(u"aaaa"_s, 10000, 7000)},
                        {6000, layerLine(u"aaaa"_s, 10000, 7500)},
                        {7000, layerLine(u"aaaa"_s, 10000, 8000)}}
            << u"pulling aaaa"_s << qint64(8000) << qint64(10000) << 0.8 << 600.0 << qint64(4)
            << false;
        // The 600 bytes in the first line count for the bar but not for the speed, which is the
        // 100 bytes a second that came after.
        QTest::newRow("a resumed layer: what it had is done, not downloaded")
            << Timeline{{0, layerLine(u"aaaa"_s, 1000, 600)},
                        {1000, layerLine(u"aaaa"_s, 1000, 700)},
                        {2000, layerLine(u"aaaa"_s, 1000, 800)}}
            << u"pulling aaaa"_s << qint64(800) << qint64(1000) << 0.8 << 100.0 << qint64(-1)
            << false;
        // The layer holds its highest count, 500, so the bar does not go back. The speed is then a
        // known 0, not an absent one, and gives no time left.
        QTest::newRow("a layer's count going back keeps its most")
            << Timeline{{0, layerLine(u"aaaa"_s, 1000, std::nullopt)},
                        {1000, layerLine(u"aaaa"_s, 1000, 500)},
                        {2000, layerLine(u"aaaa"_s, 1000, 300)}}
            << u"pulling aaaa"_s << qint64(500) << qint64(1000) << 0.5 << 0.0 << qint64(-1)
            << false;
        // No layer was ever named, so the total is 0. The full bar comes from the success line and
        // not from a division.
        QTest::newRow("statuses only")
            << Timeline{{0, statusLine(u"pulling manifest"_s)},
                        {10, statusLine(u"writing manifest"_s)},
                        {20, statusLine(u"success"_s)}}
            << u"success"_s << qint64(0) << qint64(0) << 1.0 << -1.0 << qint64(-1) << true;
        // The bytes arrived in a single step, and one arrival spans no time, so there is no speed
        // yet.
        QTest::newRow("unreadable lines are skipped")
            << Timeline{{0, layerLine(u"aaaa"_s, 1000, std::nullopt)},
                        {500, u"not json"_s},
                        {1000, u"[1,2]"_s},
                        {1000, layerLine(u"aaaa"_s, 1000, 250)}}
            << u"pulling aaaa"_s << qint64(250) << qint64(1000) << 0.25 << -1.0 << qint64(-1)
            << false;
    }

    void figures() {
        QFETCH(Timeline, lines);
        QFETCH(QString, status);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(double, fraction);
        QFETCH(double, speed);
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, succeeded);

        // One object takes all lines of the row, as the figures depend on what came before.
        PullProgress progress;
        double lastFraction = 0;
        qint64 lastDone = 0;
        for (const Timed &line : lines) {
            const PullLine read = readPullLine(line.json);
            // An unreadable line is not passed on, but the checks below still run and must find
            // the figures unharmed.
            if (!read.unreadable)
                QVERIFY(progress.take(read, line.atMs));
            // Checked after each line, since a bar that dips midway could still end at the right
            // value.
            QVERIFY(progress.figures().fraction >= lastFraction);
            QVERIFY(progress.figures().bytesDone >= lastDone);
            QVERIFY(progress.figures().fraction <= 1.0);
            lastFraction = progress.figures().fraction;
            lastDone = progress.figures().bytesDone;
        }
        const PullFigures &shown = progress.figures();
        QCOMPARE(shown.status, status);
        QCOMPARE(shown.bytesDone, done);
        QCOMPARE(shown.bytesTotal, total);
        // The expected fractions come out of divisions, so a tiny rounding difference is allowed.
        QVERIFY2(std::abs(shown.fraction - fraction) < 1e-9,
                 qPrintable(QString::number(shown.fraction)));
        // An expected 0 demands a speed that is present and zero; just the negative value stands
        // for absent.
        QCOMPARE(shown.bytesPerSecond.has_value(), speed >= 0);
        if (speed >= 0)
            QVERIFY2(std::abs(*shown.bytesPerSecond - speed) < 1e-6,
                     qPrintable(QString::number(*shown.bytesPerSecond)));
        QCOMPARE(shown.secondsLeft.value_or(-1), secondsLeft);
        QCOMPARE(shown.succeeded, succeeded);
    }

    // Fills the object with as many different digests as it may hold. The next new one must be
    // refused by a false return, which bounds what a stream can make it store.
    void tooManyLayersStop() {
        PullProgress progress;
        for (int i = 0; i < PullProgress::kMostLayers; ++i)
            QVERIFY(progress.take(readPullLine(layerLine(QString::number(i), 1, 1)), i));
        QVERIFY(!progress.take(readPullLine(layerLine(u"one-more"_s, 1, 1)), 0));
        // A layer already counted still counts.
        QVERIFY(progress.take(readPullLine(layerLine(u"0"_s, 1, 1)), 0));
    }

    void lines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("unreadable");

        QTest::newRow("error inside the stream")
            << u"{\"error\":\"pull model manifest: file does not exist\"}"_s << QString()
            << qint64(0) << qint64(0) << u"pull model manifest: file does not exist"_s << false;
        // An error object without text is still an error and gets the general message.
        QTest::newRow("error without text")
            << u"{\"error\":{}}"_s << QString() << qint64(0) << qint64(0)
            << u"the model server reported an error"_s << false;
        QTest::newRow("error null is none")
            << u"{\"status\":\"success\",\"error\":null}"_s << u"success"_s << qint64(0)
            << qint64(0) << QString() << false;
        // Neither -5 nor 1.5 is a usable count, so both fall back to 0 while the status of the
        // same line is kept.
        QTest::newRow("negative and fractional counts are none")
            << u"{\"status\":\"x\",\"digest\":\"d\",\"total\":-5,\"completed\":1.5}"_s << u"x"_s
            << qint64(0) << qint64(0) << QString() << false;
        // The number is 2^64 - 1, beyond what a qint64 can hold, so it is held at the maximum and
        // does not wrap to a negative value.
        QTest::newRow("a count past 64 bits is the largest")
            << u"{\"status\":\"x\",\"digest\":\"d\",\"total\":18446744073709551615}"_s << u"x"_s
            << std::numeric_limits<qint64>::max() << qint64(0) << QString() << false;
        // A status of another type reads as empty, but the line is still an object and therefore
        // readable.
        QTest::newRow("status of another type")
            << u"{\"status\":7}"_s << QString() << qint64(0) << qint64(0) << QString() << false;
        // Valid JSON is not enough: a root that is no object makes the line unreadable, just as
        // broken JSON does.
        QTest::newRow("not an object")
            << u"\"success\""_s << QString() << qint64(0) << qint64(0) << QString() << true;
        QTest::newRow("not JSON") << u"{\"status\":"_s << QString() << qint64(0) << qint64(0)
                                  << QString() << true;
    }

    void lines() {
        QFETCH(QString, line);
        QFETCH(QString, status);
        QFETCH(qint64, total);
        QFETCH(qint64, completed);
        QFETCH(QString, error);
        QFETCH(bool, unreadable);

        const PullLine read = readPullLine(line);
        QCOMPARE(read.status, status);
        QCOMPARE(read.total, total);
        QCOMPARE(read.completed, completed);
        QCOMPARE(read.error.value_or(QString()), error);
        QCOMPARE(read.unreadable, unreadable);
    }

    void figuresText_data() {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("speed");
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("text");

        // The units are decimal, in steps of 1000, with one digit after the point: 2,019,393,189
        // bytes read as 2.0 GB.
        QTest::newRow("everything known")
            << qint64(1'200'000'000) << qint64(2'019'393'189) << 24'300'000.0 << qint64(40) << false
            << u"1.2 GB of 2.0 GB · 24.3 MB/s · about 40 s left"_s;
        // A speed without a time left gives the "Calculating" text in the place of the time.
        QTest::newRow("speed not steady yet")
            << qint64(512'000) << qint64(2'000'000) << 1'000.0 << qint64(-1) << false
            << u"512.0 kB of 2.0 MB · 1.0 kB/s · Calculating time left…"_s;
        // Without a speed both later parts are dropped, so nothing claims to be calculating before
        // bytes arrive.
        QTest::newRow("nothing arriving yet") << qint64(0) << qint64(4'683'073'184) << -1.0
                                              << qint64(-1) << false << u"0 B of 4.7 GB"_s;
        // Plain bytes have no decimals, and 3900 s is split into 1 h and 5 min.
        QTest::newRow("long wait") << qint64(1) << qint64(10'000'000'000) << 999.0 << qint64(3900)
                                   << false << u"1 B of 10.0 GB · 999 B/s · about 1 h 5 min left"_s;
        // Success hides the speed even though one is set, leaving just the sizes.
        QTest::newRow("done") << qint64(387) << qint64(387) << 50.0 << qint64(-1) << true
                              << u"387 B of 387 B"_s;
        // With a total of 0 there is nothing to say, so the text is empty and not "0 B of 0 B".
        QTest::newRow("no sizes") << qint64(0) << qint64(0) << -1.0 << qint64(-1) << false
                                  << QString();
    }

    void figuresText() {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(double, speed);
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, succeeded);
        QFETCH(QString, text);

        PullFigures figures;
        figures.bytesDone = done;
        figures.bytesTotal = total;
        // Optional fields are set for values from 0 up and otherwise stay empty, which is how the
        // -1 of the table becomes absent.
        if (speed >= 0)
            figures.bytesPerSecond = speed;
        if (secondsLeft >= 0)
            figures.secondsLeft = secondsLeft;
        figures.succeeded = succeeded;
        QCOMPARE(pullFiguresText(figures), text);
    }

    // What a failure says, in plain words, for the server's known reasons and others.
    void failureTexts_data() {
        // The first column already holds the sentence made by the function under test, so the
        // calls run while the table is built and the slot just compares two strings.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // An empty status stands for an error that came inside a stream already begun, where no
        // HTTP status goes with it.
        const std::optional<int> inStream;
        // A known reason is replaced by advice that names the model; the server's own words do not
        // appear.
        QTest::newRow("unknown model, inside the stream")
            << pullFailedText(u"llama9"_s, inStream, u"pull model manifest: file does not exist"_s)
            << u"There is no model named “llama9” to pull. Check the name and its tag."_s;
        QTest::newRow("invalid name, before the stream")
            << pullFailedText(u"a b"_s, 400, u"invalid model name"_s)
            << u"“a b” is not a valid model name. Names look like “llama3.2:3b” or "
               "“hf.co/user/repo”."_s;
        // A reason without a sentence of its own is passed on as the server gave it.
        QTest::newRow("other reason") << pullFailedText(u"m"_s, inStream, u"disk full"_s)
                                      << u"Pulling “m” failed: disk full"_s;
        // With no reason to quote, the status number is the one detail left to show.
        QTest::newRow("refused without reason")
            << pullFailedText(u"m"_s, 500, std::nullopt)
            << u"The server refused to pull “m” (status 500)."_s;
        // The missing model gets a sentence of its own, since it may simply be gone already. Other
        // reasons, as in the next row, are quoted.
        QTest::newRow("delete of a model the server lacks")
            << deleteRefusedText(u"m"_s, 404, u"model 'm' not found"_s)
            << u"The server has no model named “m”: it may have been deleted already."_s;
        QTest::newRow("delete refused with a reason")
            << deleteRefusedText(u"m"_s, 400, u"name \"m\" is invalid"_s)
            << u"The server did not delete “m”: name \"m\" is invalid"_s;
    }

    void failureTexts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }
};

QTEST_GUILESS_MAIN(PullProgressTest)
#include "tst_pullprogress.moc"
