/*
 * Checks how NdjsonLineReader cuts a byte stream into lines, and how readStreamLine turns one such
 * line into response, thinking, error and figures. The reader cases go through readChunks, which
 * feeds the chunks in order to a fresh reader, stops at the first result other than Ok, and
 * otherwise calls finish. A function ending in _data fills the rows that the slot of the same name
 * fetches by column, so column names and types must match in both. One case joins the two halves:
 * it cuts a fixture body at several sizes and compares the joined responses with the whole answer.
 */
#include "ndjsonstream.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Lets the enum be a column type of the test tables, whose cells are stored by meta type.
Q_DECLARE_METATYPE(NdjsonLineReader::Result)

namespace {

// What one complete run gave: the lines the sink received, in order, and the result of the last
// call made on the reader.
struct Read {
    QStringList lines;
    bool wellFormed = true;
    NdjsonLineReader::Result result = NdjsonLineReader::Result::Ok;
};

// Lines delivered before a failure stay in the returned value, so a row can demand both the good
// lines and the failure after them.
Read readChunks(const QList<QByteArray> &chunks,
                qsizetype longestLine = NdjsonLineReader::kLongestLine) {
    Read read;
    NdjsonLineReader reader(longestLine);
    // The sink is handed a view, so the text is copied into a QString that outlives the call.
    const auto sink = [&](QStringView line) { read.lines.append(line.toString()); };
    for (const QByteArray &chunk : chunks) {
        read.result = reader.feed(chunk, sink);
        // A failed run returns without calling finish, so the failure from feed is what the row
        // sees and no further line can be added.
        if (read.result != NdjsonLineReader::Result::Ok) {
            read.wellFormed = false;
            return read;
        }
    }
    // Delivers a last line that has no terminator, and is where a body ending in the middle of a
    // character shows as malformed, since feed must accept such a beginning as long as more bytes
    // may follow.
    read.result = reader.finish(sink);
    read.wellFormed = read.result == NdjsonLineReader::Result::Ok;
    return read;
}

// Aborts the whole program when the file can't be opened, because a table function calls this too,
// and an empty body there would lead to an index past the end.
QByteArray fixture(const QString &name) {
    QFile file(QFINDTESTDATA(u"fixtures/"_s + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

} // namespace

class NdjsonStreamTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lines_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("wellFormed");

        QTest::newRow("LF") << QList<QByteArray>{"a\nb\n"} << QStringList{u"a"_s, u"b"_s} << true;
        QTest::newRow("CR LF") << QList<QByteArray>{"a\r\nb\r\n"} << QStringList{u"a"_s, u"b"_s}
                               << true;
        QTest::newRow("lone CR") << QList<QByteArray>{"a\rb\r"} << QStringList{u"a"_s, u"b"_s}
                                 << true;
        // CR LF is one line end, but LF LF and CR CR are two each, so the seven lines include
        // three empty ones.
        QTest::newRow("blank lines are lines")
            << QList<QByteArray>{"a\n\nb\r\n\r\nc\r\rd"}
            << QStringList{u"a"_s, u""_s, u"b"_s, u""_s, u"c"_s, u""_s, u"d"_s} << true;
        // The reader has to remember the CR between two calls of feed; otherwise the LF would end
        // a second, empty line between a and b.
        QTest::newRow("CR ends a chunk, LF begins the next")
            << QList<QByteArray>{"a\r", "\nb\n"} << QStringList{u"a"_s, u"b"_s} << true;
        // Just an LF is swallowed after a remembered CR. A second CR is a line end of its own and
        // gives the empty line.
        QTest::newRow("CR ends a chunk, CR begins the next")
            << QList<QByteArray>{"a\r", "\rb\n"} << QStringList{u"a"_s, u""_s, u"b"_s} << true;
        // The remembered CR must not cost the next chunk its first byte when that byte is text.
        QTest::newRow("CR ends a chunk, text begins the next")
            << QList<QByteArray>{"a\r", "b\n"} << QStringList{u"a"_s, u"b"_s} << true;
        QTest::newRow("last line without terminator")
            << QList<QByteArray>{"a\nb"} << QStringList{u"a"_s, u"b"_s} << true;
        QTest::newRow("line across chunks")
            << QList<QByteArray>{"ab", "c", "d\ne"} << QStringList{u"abcd"_s, u"e"_s} << true;
        // With no chunks, finish is the one call made on the reader, and it must not invent an
        // empty line.
        QTest::newRow("nothing") << QList<QByteArray>{} << QStringList{} << true;
        // C3 A9 is one character, so decoding each chunk by itself would fail on both halves.
        QTest::newRow("two-byte character split")
            << QList<QByteArray>{"\xc3", "\xa9\n"} << QStringList{u"é"_s} << true;
        QTest::newRow("four-byte character in three chunks")
            << QList<QByteArray>{"x\xf0\x9f", "\x98", "\x80y\n"} << QStringList{u"x😀y"_s} << true;
        // The second chunk holds a good line, a bad one and another good one. b is delivered
        // although its chunk fails, while c and d are not.
        QTest::newRow("invalid byte")
            << QList<QByteArray>{"a\n", "b\nc\xff\nd\n"} << QStringList{u"a"_s, u"b"_s} << false;
        QTest::newRow("invalid byte in an unfinished line")
            << QList<QByteArray>{"a\nb\xff", "c\n"} << QStringList{u"a"_s} << false;
        // C3 needs a continuation byte and LF is none, so the line end cannot complete the
        // character.
        QTest::newRow("line ends inside a character")
            << QList<QByteArray>{"a\n\xc3\nb\n"} << QStringList{u"a"_s} << false;
        // C0 AF would give a slash in a decoder that accepts overlong forms; UTF-8 forbids them.
        QTest::newRow("overlong encoding")
            << QList<QByteArray>{"\xc0\xaf\n"} << QStringList{} << false;
        // ED A0 80 would decode to U+D800, a surrogate half, which UTF-8 does not allow.
        QTest::newRow("encoded surrogate")
            << QList<QByteArray>{"\xed\xa0\x80\n"} << QStringList{} << false;
        // E2 82 could still become a three-byte character, so the fault is certain only once
        // finish says that nothing follows.
        QTest::newRow("body ends inside a character")
            << QList<QByteArray>{"a\nb\xe2\x82"} << QStringList{u"a"_s} << false;
    }

    void lines() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, lines);
        QFETCH(bool, wellFormed);
        const Read read = readChunks(chunks);
        QCOMPARE(read.lines, lines);
        QCOMPARE(read.wellFormed, wellFormed);
        // These rows run with the default cap and stay short, so a failure must be the encoding
        // and not the length.
        if (!wellFormed)
            QCOMPARE(read.result, NdjsonLineReader::Result::NotUtf8);
    }

    // A line longer than the cap ends the reading, however the body is cut; one as long as the
    // cap is read. A line that is both is malformed when its bytes within the cap are.
    void longestLine_data() {
        using R = NdjsonLineReader::Result;
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<NdjsonLineReader::Result>("result");
        // Eight bytes, the same number longestLine passes as the cap. Change both together, or the
        // rows no longer sit on the limit.
        const QByteArray cap(8, 'x');
        QTest::newRow("as long as the cap") << QList<QByteArray>{"a\n" + cap + "\nb"}
                                            << QStringList{u"a"_s, u"xxxxxxxx"_s, u"b"_s} << R::Ok;
        // The line before the long one is still delivered, but reading does not resume with b
        // after it.
        QTest::newRow("one byte longer, in one chunk")
            << QList<QByteArray>{"a\n" + cap + "x\nb\n"} << QStringList{u"a"_s} << R::LineTooLong;
        // The count runs on across chunks: 4 + 4 + 1 = 9 bytes, one over the cap, with no line end
        // in sight.
        QTest::newRow("one byte longer, across chunks")
            << QList<QByteArray>{"a\nxxxx", "xxxx", "x"} << QStringList{u"a"_s} << R::LineTooLong;
        // The first chunk is nine bytes long, but the CR ends the line and is not part of its
        // length, nor is the LF that arrives with the next chunk.
        QTest::newRow("CR LF not counted") << QList<QByteArray>{cap + "\r", "\n" + cap + "\r\n"}
                                           << QStringList{u"xxxxxxxx"_s, u"xxxxxxxx"_s} << R::Ok;
        // The cap has to work without a line end: 3 + 3 + 3 = 9 passes it in the third of the
        // twenty chunks.
        QTest::newRow("endless line without line end")
            << QList<QByteArray>(20, QByteArray("xxx")) << QStringList{} << R::LineTooLong;
        // Found by fuzzing: the same body read as too long whole and as malformed in chunks.
        QTest::newRow("malformed within the cap, longer, in one chunk")
            << QList<QByteArray>{"a\nx\xff" + cap + "\n"} << QStringList{u"a"_s} << R::NotUtf8;
        // The bad byte is the second of its line, within the first eight, so the answer is NotUtf8
        // although the whole line would be ten bytes long.
        QTest::newRow("malformed within the cap, longer, across chunks")
            << QList<QByteArray>{"a\nx\xff", cap + "\n"} << QStringList{u"a"_s} << R::NotUtf8;
        QTest::newRow("malformed within the cap, longer, unfinished")
            << QList<QByteArray>{"a\nx\xff" + cap} << QStringList{u"a"_s} << R::NotUtf8;
        // Here the bad byte is the ninth. The eight before it are well formed, so the length
        // decides.
        QTest::newRow("malformed only past the cap, in one chunk")
            << QList<QByteArray>{cap + "\xff\n"} << QStringList{} << R::LineTooLong;
        // The same nine bytes in two pieces must give the same answer as in one.
        QTest::newRow("malformed only past the cap, across chunks")
            << QList<QByteArray>{"xxxx", "xxxx\xff", "\n"} << QStringList{} << R::LineTooLong;
    }

    void longestLine() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, lines);
        QFETCH(NdjsonLineReader::Result, result);
        const Read read = readChunks(chunks, 8);
        QCOMPARE(read.lines, lines);
        QCOMPARE(read.result, result);
    }

    // Runs three line ends with six chunk sizes, eighteen readings of one body, each of which must
    // give the same text.
    void everySplitOfTheRealStreamReadsTheSame() {
        const QByteArray body = fixture(u"generate-stream.ndjson"_s);
        const QString expected =
            u"A rabbit is a small mammal known for its long ears and fluffy fur. Rabbits "
            u"often hop around and can be found in various colors including white, brown, "
            u"and gray."_s;
        for (const QByteArray &lineEnd : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
            QByteArray variant = body;
            // A raw line feed cannot stand inside a JSON string, so this swaps line ends and
            // leaves the texts alone.
            variant.replace("\n", lineEnd);
            // Size 1 separates each CR from its LF and splits every multi-byte character; the
            // larger sizes put the cuts at other places.
            for (qsizetype size : {1, 2, 3, 7, 64, 4096}) {
                QList<QByteArray> chunks;
                for (qsizetype at = 0; at < variant.size(); at += size)
                    chunks.append(variant.mid(at, size));
                QString text;
                const Read read = readChunks(chunks);
                for (const QString &line : read.lines)
                    text += readStreamLine(line).response;
                QVERIFY(read.wellFormed);
                QCOMPARE(text, expected);
            }
        }
    }

    void streamLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("error"); // empty: none

        // Takes the second line of the fixture. The leading space belongs to the piece, since
        // pieces are joined without a separator.
        QTest::newRow("real line")
            << QString::fromUtf8(fixture(u"generate-stream.ndjson"_s).split('\n').at(1))
            << u" rabbit"_s << QString();
        QTest::newRow("escapes undone")
            << u"{\"response\":\"\\u003e92 \\\"q\\\" \\n\"}"_s << u">92 \"q\" \n"_s << QString();
        // The two escapes are halves of one character and must come out as a single U+1F600.
        QTest::newRow("surrogate pair escape")
            << u"{\"response\":\"\\ud83d\\ude00\"}"_s << u"😀"_s << QString();
        QTest::newRow("white space around")
            << u"  {\"response\":\"x\"} \t"_s << u"x"_s << QString();
        QTest::newRow("repeated member, last counts")
            << u"{\"response\":\"a\",\"response\":\"b\"}"_s << u"b"_s << QString();
        // Members count at the root object only, so the earlier "response" one level down is
        // passed over.
        QTest::newRow("nested member does not count")
            << u"{\"inner\":{\"response\":\"no\"},\"response\":\"yes\"}"_s << u"yes"_s << QString();
        QTest::newRow("only nested")
            << u"{\"inner\":{\"response\":\"no\"}}"_s << QString() << QString();
        QTest::newRow("empty object") << u"{}"_s << QString() << QString();
        QTest::newRow("error object") << u"{\"error\":\"boom\"}"_s << QString() << u"boom"_s;
        // An error wins over a piece in the same line: the response must come back empty.
        QTest::newRow("error beside a piece")
            << u"{\"response\":\"a\",\"error\":\"boom\"}"_s << QString() << u"boom"_s;
        // An error of another type is still an error, so a general text stands in for the missing
        // one.
        QTest::newRow("error that is no text") << u"{\"error\":{\"message\":\"x\"}}"_s << QString()
                                               << u"the model server reported an error"_s;
        QTest::newRow("empty error text")
            << u"{\"error\":\"\"}"_s << QString() << u"the model server reported an error"_s;
        // null counts as absent, so the piece beside it is kept.
        QTest::newRow("null error is none")
            << u"{\"error\":null,\"response\":\"a\"}"_s << u"a"_s << QString();
        QTest::newRow("nested error is none")
            << u"{\"inner\":{\"error\":\"no\"},\"response\":\"a\"}"_s << u"a"_s << QString();
        // 400 characters go in and the first 300 come out, which bounds what a server can put into
        // the message.
        QTest::newRow("long error text is cut")
            << u"{\"error\":\"%1\"}"_s.arg(QString(400, u'e')) << QString() << QString(300, u'e');
        // A reader that recursed once per bracket could run out of stack here; the line must
        // simply give nothing.
        QTest::newRow("deep nesting is skipped") << QString(100000, u'[') << QString() << QString();
        // These brackets are balanced, so the line is valid and the response before them has to
        // survive.
        QTest::newRow("deep nesting inside the object is skipped")
            << u"{\"response\":\"a\",\"x\":"_s + QString(100000, u'[') + QString(100000, u']') +
                   u"}"_s
            << u"a"_s << QString();
        QTest::newRow("null") << u"{\"response\":null}"_s << QString() << QString();
        QTest::newRow("number") << u"{\"response\":5}"_s << QString() << QString();
        QTest::newRow("list") << u"{\"response\":[\"a\"]}"_s << QString() << QString();
        QTest::newRow("object") << u"{\"response\":{\"a\":\"b\"}}"_s << QString() << QString();
        QTest::newRow("root list") << u"[{\"response\":\"a\"}]"_s << QString() << QString();
        QTest::newRow("root text") << u"\"response\""_s << QString() << QString();
        QTest::newRow("plain text") << u"data: hello"_s << QString() << QString();
        // Anything but white space after the object spoils the whole line, even though the object
        // itself is complete.
        QTest::newRow("trailing text") << u"{\"response\":\"a\"} x"_s << QString() << QString();
        QTest::newRow("two objects")
            << u"{\"response\":\"a\"}{\"response\":\"b\"}"_s << QString() << QString();
        // The escape yields a real U+0000 inside the text, so the result has three characters and
        // must not end at the NUL.
        QTest::newRow("escaped NUL is text")
            << u"{\"response\":\"a\\u0000b\"}"_s << u"a"_s + QChar(0) + u"b"_s << QString();
        // A raw NUL is not white space and must not pass for the end of the input, which would
        // hide the x behind it.
        QTest::newRow("raw NUL after the object")
            << u"{\"response\":\"a\"}"_s + QChar(0) + u"x"_s << QString() << QString();
    }

    void streamLines() {
        QFETCH(QString, line);
        QFETCH(QString, piece);
        QFETCH(QString, error);
        const StreamLine read = readStreamLine(line);
        QCOMPARE(read.response, piece);
        QCOMPARE(read.error.value_or(QString()), error);
        // An empty column means no error, so this catches an error that is present but empty,
        // which the comparison before it would let through.
        QCOMPARE(read.error.has_value(), !error.isEmpty());
    }

    // The shapes a thinking model's stream has: reasoning alone, both at the switch, neither,
    // and the last line with its figures.
    void reasoningAndFigures_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("thinking");
        QTest::addColumn<bool>("done");
        QTest::addColumn<qint64>("evalCount"); // -1: absent
        QTest::addColumn<qint64>("promptEvalCount");
        QTest::newRow("reasoning")
            << u"{\"model\":\"qwen3\",\"created_at\":\"t\",\"response\":\"\",\"thinking\":\"Okay, the user\",\"done\":false}"_s
            << QString() << u"Okay, the user"_s << false << -1LL << -1LL;
        QTest::newRow("both at the switch")
            << u"{\"response\":\"The\",\"thinking\":\" done.\",\"done\":false}"_s << u"The"_s
            << u" done."_s << false << -1LL << -1LL;
        QTest::newRow("neither") << u"{\"response\":\"\",\"done\":false}"_s << QString()
                                 << QString() << false << -1LL << -1LL;
        // 290 and 26 are the two counts compared; the list and the durations around them must not
        // disturb the reading.
        QTest::newRow("last line")
            << u"{\"response\":\"\",\"done\":true,\"done_reason\":\"stop\",\"context\":[1,2],"
               "\"total_duration\":5043500667,\"load_duration\":5025959,"
               "\"prompt_eval_count\":26,\"prompt_eval_duration\":325953000,"
               "\"eval_count\":290,\"eval_duration\":4709213000}"_s
            << QString() << QString() << true << 290LL << 26LL;
        QTest::newRow("figures of another type are absent")
            << u"{\"done\":true,\"eval_count\":-1,\"prompt_eval_count\":2.5}"_s << QString()
            << QString() << true << -1LL << -1LL;
        // As with the response, a count or reasoning inside a nested object is not taken for the
        // line's own.
        QTest::newRow("nested figures do not count")
            << u"{\"x\":{\"eval_count\":3,\"thinking\":\"no\"},\"done\":true}"_s << QString()
            << QString() << true << -1LL << -1LL;
        // A wrongly typed member is dropped by itself; the response beside it stays.
        QTest::newRow("reasoning that is no text") << u"{\"response\":\"a\",\"thinking\":[\"b\"]}"_s
                                                   << u"a"_s << QString() << false << -1LL << -1LL;
    }
    void reasoningAndFigures() {
        QFETCH(QString, line);
        QFETCH(QString, response);
        QFETCH(QString, thinking);
        QFETCH(bool, done);
        QFETCH(qint64, evalCount);
        QFETCH(qint64, promptEvalCount);
        const StreamLine read = readStreamLine(line);
        QCOMPARE(read.response, response);
        QCOMPARE(read.thinking, thinking);
        QCOMPARE(read.done, done);
        QCOMPARE(read.figures.evalCount.value_or(-1), evalCount);
        QCOMPARE(read.figures.promptEvalCount.value_or(-1), promptEvalCount);
    }
};

QTEST_GUILESS_MAIN(NdjsonStreamTest)
#include "tst_ndjsonstream.moc"
