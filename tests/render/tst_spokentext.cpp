/*
 * Checks the names spoken for chat messages: one function folds white space and limits the length,
 * the other puts the speaker first and, for replies, drops the Markdown marks. Both tests compare
 * whole strings, so spacing and punctuation count. The limit of 300 applies to the text after the
 * speaker's name, not to the name itself.
 */
#include "spokentext.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QChar ellipsis(0x2026);
}

// The names a screen reader announces for messages and their pieces.
class SpokenTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        const QString word = u"word "_s.repeated(80); // 400 characters
        const QString emoji = u"a"_s.repeated(299) + u"😀"_s;
        QTest::newRow("short, as it is") << u"Hello there"_s << u"Hello there"_s;
        QTest::newRow("white space runs read as one space, trimmed")
            << u"  one\n\n two\t\u2029three \n"_s << u"one two three"_s;
        QTest::newRow("white space only") << u" \n\t "_s << u""_s;
        // The 300th character is a space, the last of the sixtieth "word ". It is dropped before
        // the ellipsis, which leaves 299.
        QTest::newRow("long: cut at the length, with an ellipsis")
            << word << word.left(299) + ellipsis;
        QTest::newRow("exactly the length: no ellipsis")
            << u"x"_s.repeated(300) << u"x"_s.repeated(300);
        // White space past the limit is no lost text, so nothing is marked as cut.
        QTest::newRow("trailing space past the length: no ellipsis")
            << u"x"_s.repeated(300) + u"   \n"_s << u"x"_s.repeated(300);
        // The emoji takes two units, 300 and 301, so keeping 300 would leave half of it; the cut
        // falls back to 299.
        QTest::newRow("never half a character") << emoji << u"a"_s.repeated(299) + ellipsis;
        // The text at the far end is never reached. The bare ellipsis says that something was left
        // unread, while the work stays bounded.
        QTest::newRow("a megabyte of spaces reads only its start")
            << u" "_s.repeated(1 << 20) + u"late"_s << QString(ellipsis);
    }
    void cut() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(SpokenText::cut(text), name);
    }

    void messageNames_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("isUser");
        QTest::addColumn<QString>("name");
        QTest::newRow("the user's text as typed, marks and all")
            << u"Is **this** `code`?\n```\nx\n```"_s << true
            << u"You: Is **this** `code`? ``` x ```"_s;
        QTest::newRow("a reply reads without its marks")
            << u"# Title\n\nSome **bold** and *soft* text, `inline`.\n\n- one\n- two"_s << false
            << u"Assistant: Title Some bold and soft text, inline. one two"_s;
        QTest::newRow("links read as their text, images as their alt text")
            << u"See [the docs](https://example.invalid/) and ![a chart](https://example.invalid/c.png)."_s
            << false << u"Assistant: See the docs and a chart."_s;
        // The code itself is not read out. A block with a tag names it, and one without is just
        // "Code."
        QTest::newRow("code blocks say their language")
            << u"Here:\n```python\nprint(1)\n```\nand\n```\nls\n```\nDone."_s << false
            << u"Assistant: Here: Code, python. and Code. Done."_s;
        QTest::newRow("raw HTML stays text")
            << u"<b>bold</b>"_s << false << u"Assistant: <b>bold</b>"_s;
        // With nothing to say, the colon goes too.
        QTest::newRow("an empty reply") << u""_s << false << u"Assistant"_s;
        // The limit counts characters left after the marks are gone: 16 for each repeat, so 300
        // ends inside the nineteenth, at "Long text he".
        QTest::newRow("a long reply is cut")
            << u"Long *text* here. "_s.repeated(200) << false
            << u"Assistant: "_s + u"Long text here. "_s.repeated(20).left(300) + ellipsis;
    }
    void messageNames() {
        QFETCH(QString, content);
        QFETCH(bool, isUser);
        QFETCH(QString, name);
        QCOMPARE(SpokenText::ofMessage(content, isUser), name);
    }
};

QTEST_MAIN(SpokenTextTest)
#include "tst_spokentext.moc"
