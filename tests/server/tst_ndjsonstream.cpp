#include "ndjsonstream.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Read {
    QStringList lines;
    bool wellFormed = true;
};

Read readChunks(const QList<QByteArray> &chunks) {
    Read read;
    NdjsonLineReader reader;
    const auto sink = [&](QStringView line) { read.lines.append(line.toString()); };
    for (const QByteArray &chunk : chunks) {
        if (!reader.feed(chunk, sink)) {
            read.wellFormed = false;
            return read;
        }
    }
    read.wellFormed = reader.finish(sink);
    return read;
}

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
        QTest::newRow("blank lines are lines")
            << QList<QByteArray>{"a\n\nb\r\n\r\nc\r\rd"}
            << QStringList{u"a"_s, u""_s, u"b"_s, u""_s, u"c"_s, u""_s, u"d"_s} << true;
        QTest::newRow("CR ends a chunk, LF begins the next")
            << QList<QByteArray>{"a\r", "\nb\n"} << QStringList{u"a"_s, u"b"_s} << true;
        QTest::newRow("CR ends a chunk, CR begins the next")
            << QList<QByteArray>{"a\r", "\rb\n"} << QStringList{u"a"_s, u""_s, u"b"_s} << true;
        QTest::newRow("CR ends a chunk, text begins the next")
            << QList<QByteArray>{"a\r", "b\n"} << QStringList{u"a"_s, u"b"_s} << true;
        QTest::newRow("last line without terminator")
            << QList<QByteArray>{"a\nb"} << QStringList{u"a"_s, u"b"_s} << true;
        QTest::newRow("line across chunks")
            << QList<QByteArray>{"ab", "c", "d\ne"} << QStringList{u"abcd"_s, u"e"_s} << true;
        QTest::newRow("nothing") << QList<QByteArray>{} << QStringList{} << true;
        QTest::newRow("two-byte character split")
            << QList<QByteArray>{"\xc3", "\xa9\n"} << QStringList{u"é"_s} << true;
        QTest::newRow("four-byte character in three chunks")
            << QList<QByteArray>{"x\xf0\x9f", "\x98", "\x80y\n"} << QStringList{u"x😀y"_s} << true;
        QTest::newRow("invalid byte")
            << QList<QByteArray>{"a\n", "b\nc\xff\nd\n"} << QStringList{u"a"_s, u"b"_s} << false;
        QTest::newRow("invalid byte in an unfinished line")
            << QList<QByteArray>{"a\nb\xff", "c\n"} << QStringList{u"a"_s} << false;
        QTest::newRow("line ends inside a character")
            << QList<QByteArray>{"a\n\xc3\nb\n"} << QStringList{u"a"_s} << false;
        QTest::newRow("overlong encoding")
            << QList<QByteArray>{"\xc0\xaf\n"} << QStringList{} << false;
        QTest::newRow("encoded surrogate")
            << QList<QByteArray>{"\xed\xa0\x80\n"} << QStringList{} << false;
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
    }

    void everySplitOfTheRealStreamReadsTheSame() {
        const QByteArray body = fixture(u"generate-stream.ndjson"_s);
        const QString expected =
            u"A rabbit is a small mammal known for its long ears and fluffy fur. Rabbits "
            u"often hop around and can be found in various colors including white, brown, "
            u"and gray."_s;
        for (const QByteArray &lineEnd : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
            QByteArray variant = body;
            variant.replace("\n", lineEnd);
            for (qsizetype size : {1, 2, 3, 7, 64, 4096}) {
                QList<QByteArray> chunks;
                for (qsizetype at = 0; at < variant.size(); at += size)
                    chunks.append(variant.mid(at, size));
                QString text;
                const Read read = readChunks(chunks);
                for (const QString &line : read.lines)
                    text += responsePiece(line);
                QVERIFY(read.wellFormed);
                QCOMPARE(text, expected);
            }
        }
    }

    void responsePieces_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("piece");

        QTest::newRow("real line")
            << QString::fromUtf8(fixture(u"generate-stream.ndjson"_s).split('\n').at(1))
            << u" rabbit"_s;
        QTest::newRow("escapes undone")
            << u"{\"response\":\"\\u003e92 \\\"q\\\" \\n\"}"_s << u">92 \"q\" \n"_s;
        QTest::newRow("surrogate pair escape") << u"{\"response\":\"\\ud83d\\ude00\"}"_s << u"😀"_s;
        QTest::newRow("white space around") << u"  {\"response\":\"x\"} \t"_s << u"x"_s;
        QTest::newRow("repeated member, last counts")
            << u"{\"response\":\"a\",\"response\":\"b\"}"_s << u"b"_s;
        QTest::newRow("nested member does not count")
            << u"{\"inner\":{\"response\":\"no\"},\"response\":\"yes\"}"_s << u"yes"_s;
        QTest::newRow("only nested") << u"{\"inner\":{\"response\":\"no\"}}"_s << QString();
        QTest::newRow("empty object") << u"{}"_s << QString();
        QTest::newRow("error object") << u"{\"error\":\"boom\"}"_s << QString();
        QTest::newRow("null") << u"{\"response\":null}"_s << QString();
        QTest::newRow("number") << u"{\"response\":5}"_s << QString();
        QTest::newRow("list") << u"{\"response\":[\"a\"]}"_s << QString();
        QTest::newRow("object") << u"{\"response\":{\"a\":\"b\"}}"_s << QString();
        QTest::newRow("root list") << u"[{\"response\":\"a\"}]"_s << QString();
        QTest::newRow("root text") << u"\"response\""_s << QString();
        QTest::newRow("plain text") << u"data: hello"_s << QString();
        QTest::newRow("trailing text") << u"{\"response\":\"a\"} x"_s << QString();
        QTest::newRow("two objects") << u"{\"response\":\"a\"}{\"response\":\"b\"}"_s << QString();
        QTest::newRow("escaped NUL is text")
            << u"{\"response\":\"a\\u0000b\"}"_s << u"a"_s + QChar(0) + u"b"_s;
        QTest::newRow("raw NUL after the object")
            << u"{\"response\":\"a\"}"_s + QChar(0) + u"x"_s << QString();
    }

    void responsePieces() {
        QFETCH(QString, line);
        QFETCH(QString, piece);
        QCOMPARE(responsePiece(line), piece);
    }
};

QTEST_GUILESS_MAIN(NdjsonStreamTest)
#include "tst_ndjsonstream.moc"
