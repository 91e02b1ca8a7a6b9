/*
 * Checks how ReplyContentModel cuts a reply into rows of text and code, both when the reply is
 * read whole through setText() and when it arrives bit by bit through follow(). Each follow() call
 * passes the full text so far, not just the new part. Tests compare a snapshot of the rows with
 * the expected pieces, and signal spies show which rows were touched on the way. A model tester
 * set up before the first change watches the row signals for consistency, so a wrong insert or
 * remove fails the test even if the final rows are right.
 */
#include "replycontentmodel.h"
#include "segments.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row's three roles held by value. The defaulted comparison covers every field, so comparing
// two lists checks kind, body, language and order at once. An empty language matches a null one,
// as QString treats them as equal.
struct Piece {
    bool isCode;
    QString body;
    QString language;
    friend bool operator==(const Piece &, const Piece &) = default;
};

// Reads through data() as a view would and copies the strings, so a snapshot stays valid after the
// model changes.
QList<Piece> piecesOf(const ReplyContentModel &model) {
    QList<Piece> pieces;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex i = model.index(row);
        pieces.append({i.data(ReplyContentModel::IsCodeRole).toBool(),
                       i.data(ReplyContentModel::BodyRole).toString(),
                       i.data(ReplyContentModel::LanguageRole).toString()});
    }
    return pieces;
}

// A reply with what a model writes: prose, lists, a table, fenced blocks (one unclosed).
QString sampleReply() {
    // The Python block has a blank line inside it, which outside a fence would separate
    // paragraphs. The js fence is never closed, so following this reply ends with a block still
    // open.
    return u"# Title\n\nSome text with `code` and **bold**.\nA soft break.\n\n"
           "- one\n- two\n\n- three\n\n"
           "| a | b |\n|---|---|\n| 1 | 2 |\n\n"
           "```python\ndef f():\n\n    return 1\n```\n"
           "Between blocks.\n\n```\nplain\n```\n\n"
           "> quote\n\nLast paragraph.\n\n```js\nlet open = true;\n\nstill open\n"_s;
}

} // namespace

class ReplyContentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Text is cut after a blank line, and the fence lines belong to no piece. The line feed that
    // ends the closing fence stays with the text after it: that piece starts with two line feeds,
    // one from the fence line and one from the blank line.
    void aFinishedReplyIsItsSegmentsInRuns() {
        ReplyContentModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setText(u"Intro\n\nMore\n```js\nlet a;\n```\n\nAfter\n"_s);
        const QList<Piece> expected{{false, u"Intro\n\n"_s, {}},
                                    {false, u"More\n"_s, {}},
                                    {true, u"let a;\n"_s, u"js"_s},
                                    {false, u"\n\nAfter\n"_s, {}}};
        QCOMPARE(piecesOf(model), expected);

        // The text of the pieces is the reply's text: nothing is lost or doubled.
        QString joined;
        for (const Piece &p : piecesOf(model))
            joined += p.body;
        QCOMPARE(joined, u"Intro\n\nMore\nlet a;\n\n\nAfter\n"_s);

        model.setText({});
        QCOMPARE(model.rowCount(), 0);
        // A closing fence that ends the reply without a line feed still closes the block, and no
        // empty text piece follows it.
        model.setText(u"```\nonly code\n```"_s);
        QCOMPARE(piecesOf(model), (QList<Piece>{{true, u"only code\n"_s, {}}}));
    }

    void followingAGrowingReplyEndsWithTheSamePieces() {
        const QString reply = sampleReply();
        ReplyContentModel whole;
        whole.setText(reply);
        // Every text segment of the reply is one or more text pieces, in order.
        QString wholeText;
        for (const Piece &p : piecesOf(whole))
            if (!p.isCode)
                wholeText += p.body;
        // A segment may be cut into several runs, so the joined texts are compared rather than the
        // pieces one by one.
        QString segmentText;
        for (const auto &s : Reply::_parseMarkdownSegments(reply))
            if (!s.isCode)
                segmentText += s.body;
        QCOMPARE(wholeText, segmentText);

        auto *random = QRandomGenerator::global();
        // The global generator is seeded differently in each run, so the cuts vary between runs as
        // well as between rounds.
        for (int round = 0; round < 30; ++round) {
            ReplyContentModel followed;
            QAbstractItemModelTester tester(&followed,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            qsizetype at = 0;
            while (at < reply.size()) {
                // Steps are 1 or 2 characters in the first five rounds and 1 to 40 after that.
                // Each step is at least 1, so the loop ends, and the minimum makes the last call
                // pass the whole reply.
                at = std::min(reply.size(), at + 1 + random->bounded(round < 5 ? 2 : 40));
                followed.follow(QStringView(reply).first(at));
            }
            QCOMPARE(piecesOf(followed), piecesOf(whole));
        }
    }

    void onlyTheOpenRunChangesWhileTextArrives() {
        ReplyContentModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString reply = u"First paragraph.\n\nSecond paragraph, growing"_s;
        // The first paragraph and its blank line take 18 characters, so 30 leave "Second parag" as
        // the open run in row 1. The spies are made after this call and don't count its inserts.
        model.follow(QStringView(reply).first(30));
        QCOMPARE(model.rowCount(), 2);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        for (qsizetype at = 31; at <= reply.size(); ++at)
            model.follow(QStringView(reply).first(at));
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(reset.size(), 0);
        // The first two arguments are the corners of the changed range. Both must be row 1, so a
        // range that also took in the finished row 0 would fail.
        for (const auto &args : changed) {
            QCOMPARE(args.at(0).toModelIndex().row(), 1);
            QCOMPARE(args.at(1).toModelIndex().row(), 1);
        }
        QCOMPARE(model.index(1).data(ReplyContentModel::BodyRole).toString(),
                 u"Second paragraph, growing"_s);
    }

    void aClosingFenceTurnsTheOpenTextIntoACodeBlock() {
        ReplyContentModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.follow(u"Intro.\n\n```py\nx = 1\n"_s);
        // The open fence is still Markdown text, in the open run.
        QCOMPARE(piecesOf(model),
                 (QList<Piece>{{false, u"Intro.\n\n"_s, {}}, {false, u"```py\nx = 1\n"_s, {}}}));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.follow(u"Intro.\n\n```py\nx = 1\n```\nDone"_s);
        QCOMPARE(piecesOf(model), (QList<Piece>{{false, u"Intro.\n\n"_s, {}},
                                                {true, u"x = 1\n"_s, u"py"_s},
                                                {false, u"\nDone"_s, {}}}));
        // The finished run before the block stayed as it was.
        QCOMPARE(removed.size(), 1);
        // Argument 1 of rowsRemoved is the first removed row: the open run in row 1 goes, and the
        // code block and the text after it take its place.
        QCOMPARE(removed.first().at(1).toInt(), 1);
    }

    void anOpenBlockCanBeACodeBlockThatGrows() {
        // As the bubble follows a reply with code coloured: the open block is a code piece
        // from its tag line on, grows in place and stays the same row when it closes.
        ReplyContentModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setOpenCodeAsBlock(true);
        // Without its line feed the tag line may still grow, so it stays text even with the choice
        // set.
        model.follow(u"Intro.\n\n```py"_s);
        QCOMPARE(piecesOf(model),
                 (QList<Piece>{{false, u"Intro.\n\n"_s, {}}, {false, u"```py"_s, {}}}));
        model.follow(u"Intro.\n\n```py\nx = 1\n"_s);
        QCOMPARE(piecesOf(model),
                 (QList<Piece>{{false, u"Intro.\n\n"_s, {}}, {true, u"x = 1\n"_s, u"py"_s}}));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.follow(u"Intro.\n\n```py\nx = 1\ny = 2"_s);
        QCOMPARE(piecesOf(model),
                 (QList<Piece>{{false, u"Intro.\n\n"_s, {}}, {true, u"x = 1\ny = 2"_s, u"py"_s}}));
        model.follow(u"Intro.\n\n```py\nx = 1\ny = 2\n```\nDone"_s);
        QCOMPARE(piecesOf(model), (QList<Piece>{{false, u"Intro.\n\n"_s, {}},
                                                {true, u"x = 1\ny = 2\n"_s, u"py"_s},
                                                {false, u"\nDone"_s, {}}}));
        // Two rows become three without a removal: row 1 keeps its place while its body grows and
        // then closes, so a view can keep the item it made for it.
        QCOMPARE(removed.size(), 0);
        QCOMPARE(inserted.size(), 1); // the text after the block
        QVERIFY(!changed.isEmpty());
        QVERIFY(std::all_of(changed.cbegin(), changed.cend(), [](const QList<QVariant> &c) {
            return c.at(0).toModelIndex().row() == 1;
        }));

        // The same text read whole, or followed without the choice, gives the same pieces.
        ReplyContentModel whole;
        whole.setText(u"Intro.\n\n```py\nx = 1\ny = 2\n```\nDone"_s);
        QCOMPARE(piecesOf(whole), piecesOf(model));
    }

    // The new text is longer than the old one but doesn't begin with it, so length alone can't
    // tell a continuation from a fresh start.
    void aTextThatDoesNotContinueStartsOver() {
        ReplyContentModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.follow(u"🌐 Searching the web..."_s);
        QCOMPARE(model.rowCount(), 1);
        // Cleared, then a reply longer than the search text: nothing of the old text remains.
        model.follow(u"A reply that is longer than the search text."_s);
        QCOMPARE(piecesOf(model),
                 (QList<Piece>{{false, u"A reply that is longer than the search text."_s, {}}}));
        model.follow({});
        QCOMPARE(model.rowCount(), 0);
        // Text of nothing but white space gives no row, just as empty text does.
        model.follow(u"  \n"_s);
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(ReplyContentTest)
#include "tst_replycontent.moc"
