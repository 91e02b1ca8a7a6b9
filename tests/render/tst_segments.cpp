/*
 * Checks the rules that divide text, with no GUI: how a reply splits into prose and fenced code,
 * what counts as white space, and where Markdown may be cut into runs. Tables of input and
 * expected output cover Reply and markdownRunStarts. FenceScanner and MarkdownChunker are also fed
 * a growing text and must find what they find in the whole of it. Both carry state from call to
 * call, so each text gets a new object and its prefixes are passed in order of length.
 */
#include "markdownchunks.h"
#include "segments.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Segments = QList<ContentSegment>;

namespace {

ContentSegment text(const QString &body) {
    return ContentSegment::text(body);
}
// An unset language stands for a fence without a tag; rows whose tag is only spaces expect it too.
ContentSegment code(const QString &body, std::optional<QString> language = std::nullopt) {
    return ContentSegment::code(body, std::move(language));
}

// The scanner fed the reply in pieces finds the same blocks as the scanner fed it whole.
QList<FenceScanner::Block> blocksFedInPieces(QStringView reply, QList<qsizetype> cuts) {
    FenceScanner scanner;
    QList<FenceScanner::Block> blocks;
    // The whole length comes last, so the final scan sees the complete reply wherever the given
    // cuts stop.
    cuts.append(reply.size());
    // Each call gets the whole prefix so far, not just the new part, and adds the blocks it can
    // now complete to the same list. The cuts must therefore rise, and the scanner must remember
    // where it was.
    for (qsizetype cut : cuts)
        scanner.scan(reply.first(cut), blocks);
    return blocks;
}

} // namespace

class SegmentsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsByTheFenceRule_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<Segments>("expected");

        QTest::newRow("empty") << u""_s << Segments{};
        QTest::newRow("white space only") << u" \n\t\u00A0\uFEFF\u3000 "_s << Segments{};
        QTest::newRow("no fence: the whole reply, untrimmed")
            << u"\n  Hello *there*\n\n"_s << Segments{text(u"\n  Hello *there*\n\n"_s)};
        // The body starts after the opening line's line feed and runs up to the closing backticks,
        // so it keeps its own last line feed. The line feed after the closing run belongs to the
        // next text, hence "\nAfter".
        QTest::newRow("text, js block, text")
            << u"Before\n```js\nlet a = 1;\n```\nAfter"_s
            << Segments{text(u"Before\n"_s), code(u"let a = 1;\n"_s, u"js"_s), text(u"\nAfter"_s)};
        QTest::newRow("no tag") << u"```\nx\n```"_s << Segments{code(u"x\n"_s)};
        QTest::newRow("tag of spaces only") << u"```   \nx\n```"_s << Segments{code(u"x\n"_s)};
        // The tag is all that stands between the backticks and the line feed, so it may hold inner
        // spaces: it is not cut at the first word.
        QTest::newRow("tag taken whole, trimmed, case kept")
            << u"```  Objective C++ \nx```"_s << Segments{code(u"x"_s, u"Objective C++"_s)};
        QTest::newRow("tag trimmed of Unicode white space and BOM")
            << u"```\u00A0py\uFEFF\nx```"_s << Segments{code(u"x"_s, u"py"_s)};
        // The CR goes because the tag is trimmed and CR is white space; the body is never trimmed.
        QTest::newRow("CR before the opening line feed is trimmed away, CRs in the body stay")
            << u"```rust\r\nfn main() {}\r\n```"_s
            << Segments{code(u"fn main() {}\r\n"_s, u"rust"_s)};
        QTest::newRow("empty body") << u"```\n```"_s << Segments{code(u""_s)};
        QTest::newRow("two blocks apart by blank lines only")
            << u"```a\n1\n```\n\n  \n```b\n2\n```"_s
            << Segments{code(u"1\n"_s, u"a"_s), code(u"2\n"_s, u"b"_s)};
        // The last text begins right after the closed block and takes in the opening fence that
        // never closes, backticks and tag included.
        QTest::newRow("unclosed last block stays text from the end of the last block")
            << u"Intro\n```py\nprint(1)\n```\nThen\n```js\nconsole.log("_s
            << Segments{text(u"Intro\n"_s), code(u"print(1)\n"_s, u"py"_s),
                        text(u"\nThen\n```js\nconsole.log("_s)};
        QTest::newRow("unclosed from the start")
            << u"```js\nlet"_s << Segments{text(u"```js\nlet"_s)};
        QTest::newRow("opening fence without its line feed is no block")
            << u"```js"_s << Segments{text(u"```js"_s)};
        // The first run fails because its tag would contain a backtick, the second because no line
        // feed ends its tag.
        QTest::newRow("fences on one line are no block")
            << u"Use ```x``` inline"_s << Segments{text(u"Use ```x``` inline"_s)};
        // The first run is refused for the backticks after "x". The second is followed by " tail"
        // and a line feed, so it opens a block, and everything before it is text.
        QTest::newRow("second run of one line opens, closed later")
            << u"a ```x``` tail\nbody\n```"_s
            << Segments{text(u"a ```x"_s), code(u"body\n"_s, u"tail"_s)};
        QTest::newRow("closing fence mid-line; the rest starts the next text")
            << u"```\ncode``` after"_s << Segments{code(u"code"_s), text(u" after"_s)};
        // After the block closes, the last run has no line feed behind it and cannot open another.
        QTest::newRow("the first closing run closes")
            << u"```\na\n```\nb\n```"_s << Segments{code(u"a\n"_s), text(u"\nb\n```"_s)};
        // Read from the first backtick, the tag would begin with a backtick, which is refused.
        // Read from the second it is empty, so one backtick is left over in front.
        QTest::newRow("four backticks open with the last three, spare one is text")
            << u"````\ncode\n```"_s << Segments{text(u"`"_s), code(u"code\n"_s)};
        // Closing takes the first three backticks it meets, so here the spare one falls after the
        // block, where the row above has it before.
        QTest::newRow("four backticks close with the first three, spare one is text")
            << u"```\ncode\n````\nrest"_s << Segments{code(u"code\n"_s), text(u"`\nrest"_s)};
        // Five less three leaves two spare at each end: before the block when opening, after it
        // when closing.
        QTest::newRow("five backticks on both ends")
            << u"`````py\nx\n`````"_s
            << Segments{text(u"``"_s), code(u"x\n"_s, u"py"_s), text(u"``"_s)};
        QTest::newRow("backtick in the tag: no block there")
            << u"```a`b\nx\n```"_s << Segments{text(u"```a`b\nx\n```"_s)};
        // U+2003 is white space too, so the stretch between the blocks is blank and gives no
        // segment.
        QTest::newRow("text of white space between blocks is dropped")
            << u"```\n1```\u2003\n```\n2```"_s << Segments{code(u"1"_s), code(u"2"_s)};
        QTest::newRow("emoji and surrogates kept")
            << u"😀\n```\n😀```😀"_s << Segments{text(u"😀\n"_s), code(u"😀"_s), text(u"😀"_s)};
    }

    void splitsByTheFenceRule() {
        QFETCH(QString, reply);
        QFETCH(Segments, expected);
        QCOMPARE(Reply::_parseMarkdownSegments(reply), expected);
    }

    void extractsTheText_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("white space") << u"  \n\u00A0"_s << u""_s;
        QTest::newRow("one block only") << u"```js\nx\n```"_s << u""_s;
        QTest::newRow("one block with blank surroundings") << u"\n\n```js\nx\n```\n  "_s << u""_s;
        // The first text ends in two line feeds, the join adds one and the second text starts with
        // two, which makes the five in the middle. Trimming touches only the outer ends.
        QTest::newRow("text, block, text: joined by one line feed, trimmed at the ends only")
            << u"  First line\n\n```\ncode\n```\n\nSecond  \n\n"_s
            << u"First line\n\n\n\n\nSecond"_s;
        QTest::newRow("unclosed fence stays in the text") << u"Hi\n```py\nx"_s << u"Hi\n```py\nx"_s;
        QTest::newRow("trimmed of BOM and Unicode spaces")
            << u"\uFEFF\u2029 text \u205F"_s << u"text"_s;
    }

    void extractsTheText() {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        QCOMPARE(Reply::_extractNonCodeText(reply), expected);
    }

    void whiteSpaceIsUnicodeWhiteSpacePlusBom() {
        // 0x2000, 0x2005 and 0x200A are the two ends and the middle of a range that is white space
        // throughout.
        const QList<char16_t> space{0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                                    0x85,   0xA0,   0x1680, 0x2000, 0x2005, 0x200A,
                                    0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
        for (char16_t c : space)
            QVERIFY2(isReplySpace(c), qPrintable(QString::number(c, 16)));
        // Look alike, but not White_Space.
        for (char16_t c : {char16_t(0x200B), char16_t(0x180E), char16_t(0x2060), char16_t(0x00AD),
                           char16_t(u'a'), char16_t(0)})
            QVERIFY2(!isReplySpace(c), qPrintable(QString::number(c, 16)));
    }

    void aMegabyteWithAnUnclosedFenceSplitsQuickly() {
        // A quadratic search would take many seconds here; the scan is linear. No timing is
        // asserted: only that the result is right and the case ends.
        QString reply = u"Start\n```py\n"_s;
        // The lines hold runs of one and two backticks but never three, so the scan meets
        // backticks all the way and finds nothing that closes the fence.
        while (reply.size() < 1'000'000)
            reply += u"x = `1` ``2`` print(x)\n"_s;
        const auto segments = Reply::_parseMarkdownSegments(reply);
        QCOMPARE(segments.size(), 1);
        QVERIFY(!segments.first().isCode);
        QCOMPARE(segments.first().body.size(), reply.size());

        // Many tag lines that fail on a backtick, and many fence-like runs: still linear.
        QString noisy;
        // There is no line feed in this text, so no run of backticks can open a block and
        // everything stays one text.
        while (noisy.size() < 1'000'000)
            noisy += u"```a`"_s;
        QCOMPARE(Reply::_parseMarkdownSegments(noisy).size(), 1);
    }

    void piecesOfAGrowingReplyGiveTheSameBlocks() {
        // The streaming bubble feeds the scanner a reply as it grows. Every way of cutting it
        // must find the blocks found in the whole text.
        const QStringList replies{
            u"Intro\n```js\nlet a = `x`;\n```\nmid ``` not\n````py\nprint()\n`````\nend"_s,
            u"```\n```\n```a`b\n```c\nx```y\n``"_s,
            u"a ```x``` tail\nbody\n```\n```\r\nq\r\n```"_s,
        };
        auto *random = QRandomGenerator::global();
        for (const QString &reply : replies) {
            FenceScanner whole;
            QList<FenceScanner::Block> expected;
            whole.scan(reply, expected);
            QList<qsizetype> everyCharacter;
            // Stepping one character at a time stops once inside each run of backticks and once
            // before each tag's line feed, so the scanner has to hold back a decision until the
            // text settles it.
            for (qsizetype i = 0; i < reply.size(); ++i)
                everyCharacter.append(i);
            const auto blocks = blocksFedInPieces(reply, everyCharacter);
            // A mismatch ends the test here, before the loop below indexes both lists with one
            // counter.
            QCOMPARE(blocks.size(), expected.size());
            for (qsizetype i = 0; i < blocks.size(); ++i) {
                QCOMPARE(blocks[i].start, expected[i].start);
                QCOMPARE(blocks[i].end, expected[i].end);
                QCOMPARE(blocks[i].tagEnd, expected[i].tagEnd);
            }
            for (int round = 0; round < 50; ++round) {
                QList<qsizetype> cuts;
                // Each step is 1 to 5 characters, since bounded(5) gives 0 to 4. The generator is
                // seeded anew on each run, so the cuts differ between runs.
                for (qsizetype at = 0; at < reply.size(); at += 1 + random->bounded(5))
                    cuts.append(at);
                QCOMPARE(blocksFedInPieces(reply, cuts).size(), expected.size());
            }
        }
    }

    void markdownIsCutOnlyWhereBlocksEnd_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QList<qsizetype>>("cuts");
        // A cut is the offset at which a new run starts, and the start of the text is not listed.
        // "One" and its two line feeds take 5 characters, so "Two" starts at 5 and the heading at
        // 10.
        QTest::newRow("paragraphs") << u"One\n\nTwo\n\n# Three\n"_s << QList<qsizetype>{5, 10};
        QTest::newRow("no blank line, no cut") << u"One\nTwo\n# Three"_s << QList<qsizetype>{};
        // Dashes, "1." and "2)" all count as list items, so the blank lines at 5, 10 and 16 do not
        // cut. Only the plain paragraph at 22 does.
        QTest::newRow("a later list item joins the list")
            << u"- a\n\n- b\n\n1. c\n\n2) d\n\nafter"_s << QList<qsizetype>{22};
        QTest::newRow("indented line continues the item")
            << u"- a\n\n  more\n"_s << QList<qsizetype>{};
        // The blank line inside the fence is passed over; the one after the closing tildes allows
        // a cut at 14.
        QTest::newRow("inside a fenced block")
            << u"~~~\na\n\nb\n~~~\n\nc"_s << QList<qsizetype>{14};
        QTest::newRow("an unclosed fence keeps the rest together")
            << u"p\n\n```js\nx\n\ny\n"_s << QList<qsizetype>{3};
        // The definition at the end gives the link in the first paragraph its target, and a run
        // shown apart from it would lose the link.
        QTest::newRow("a reference definition keeps all together")
            << u"See [a].\n\nText\n\n[a]: http://x\n"_s << QList<qsizetype>{};
        QTest::newRow("leading blank lines make no empty run")
            << u"\n\nOne\n\nTwo"_s << QList<qsizetype>{7};
        // CR counts in the offsets: 5 characters for the first line and 2 for the blank one.
        QTest::newRow("CR LF lines") << u"One\r\n\r\nTwo\r\n"_s << QList<qsizetype>{7};
    }

    void markdownIsCutOnlyWhereBlocksEnd() {
        QFETCH(QString, markdown);
        QFETCH(QList<qsizetype>, cuts);
        QCOMPARE(markdownRunStarts(markdown), cuts);
    }

    // However its Markdown runs on, no run of text grows past a bounded length, and text that
    // arrives piece by piece is cut where the whole text is.
    void longTextIsCutIntoShortRuns_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QList<qsizetype>>("cuts");
        // Expected cuts are worked out from the chunker's own limits, so the rows follow when a
        // limit changes.
        const qsizetype longest = MarkdownChunker::longestRun;
        const qsizetype line = MarkdownChunker::longestLine;
        // A line of "tok " from `from` to `end` is cut at every `line` characters.
        const auto everyLine = [](qsizetype from, qsizetype end) {
            QList<qsizetype> cuts;
            for (qsizetype at = from + MarkdownChunker::longestLine; at < end;
                 at += MarkdownChunker::longestLine)
                cuts.append(at);
            return cuts;
        };
        // Four characters repeated five eighths of a line's length make two and a half lines,
        // hence two cuts. They fall after a space as long as the line length is a multiple of 4.
        QTest::newRow("one line of words, after a space")
            << u"tok "_s.repeated(line * 5 / 8) << QList<qsizetype>{line, 2 * line};
        QTest::newRow("one line of words, then more lines")
            << u"tok "_s.repeated(line * 5 / 8) + u"\nnext\n"_s << QList<qsizetype>{line, 2 * line};
        QTest::newRow("a word longer than a line")
            << u"x"_s.repeated(line + line / 4) << QList{line};
        // The first emoji takes the units at line - 1 and line, so a cut at the limit would split
        // it. The cut moves back by one instead.
        QTest::newRow("a character of two units stays whole")
            << u"x"_s.repeated(line - 1) + u"😀"_s.repeated(10) << QList{line - 1};
        // The text is one and a half times the longest run, so it is cut once. Were the limit
        // 1000, the cut would come at 1010, the start of the next ten-character line.
        QTest::newRow("lines without a blank one, at a line")
            << u"abcdefghi\n"_s.repeated(longest * 3 / 20)
            << QList<qsizetype>{(longest / 10 + 1) * 10}; // the first line past the length
        // A list's items never end a run; past the shorter length one does after a blank line.
        QTest::newRow("list items, after a blank line")
            << u"- item\n\n"_s.repeated(MarkdownChunker::longRun * 5 / 16)
            << QList<qsizetype>{MarkdownChunker::longRun + 8, 2 * (MarkdownChunker::longRun + 8)};
        // The definition and its blank line take 15 characters. There is no cut at 15, but the
        // long line that follows is still cut, measured from its own start.
        QTest::newRow("a reference definition, only for length")
            << u"[a]: http://x\n\n"_s + u"tok "_s.repeated(longest * 3 / 8)
            << everyLine(15, 15 + longest * 3 / 2);
        QTest::newRow("an open fence is left whole")
            << u"```\n"_s + u"a\n"_s.repeated(20000) << QList<qsizetype>{};
    }

    void longTextIsCutIntoShortRuns() {
        QFETCH(QString, markdown);
        QFETCH(QList<qsizetype>, cuts);
        QCOMPARE(markdownRunStarts(markdown), cuts);
        MarkdownChunker chunker;
        QList<qsizetype> followed;
        // Steps of 999 do not keep time with the ten-character lines, so a prefix can end inside a
        // line or a word. The chunker must not report a cut that later text would move.
        for (qsizetype shown = 0; shown < markdown.size(); shown += 999)
            chunker.advance(QStringView(markdown).first(shown), followed);
        // Only this call says that no more text will come, so whatever was held back at the end is
        // settled here. It adds to the same list.
        chunker.finish(markdown, followed);
        QCOMPARE(followed, cuts);
    }
};

// Runs without a GUI application, so a test here that needs fonts or windows would call for
// QTEST_MAIN instead.
QTEST_GUILESS_MAIN(SegmentsTest)
#include "tst_segments.moc"
