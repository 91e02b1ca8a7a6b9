/*
 * Checks how code is cut into styled spans, along three ways in: colouring with the language of a
 * tag, guessing the language of code without a tag, and reading highlighted HTML directly. One
 * CodeColouring, loaded once before the tests, serves those that need it. Spans are compared as
 * covered text plus style name, so a failure shows words instead of offsets. Text without a style
 * has no span, so the tables list only the styled parts, in the order of the text.
 */
#include "codecolouring.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A span as the text it covers and its style's name.
using Shown = QList<std::pair<QString, QString>>;

// The spans must belong to exactly this code: sliced() requires start and length to lie inside the
// view, and spans of another text would show the wrong words.
Shown shown(QStringView code, const QList<CodeSpan> &spans) {
    Shown out;
    for (const CodeSpan &span : spans)
        out.append({code.sliced(span.start, span.length).toString(), codeStyleName(span.style)});
    return out;
}

} // namespace

class CodeColouringTest : public QObject {
    Q_OBJECT

    CodeColouring colouring;

private Q_SLOTS:
    // Runs once before the tests. If loading fails here, Qt Test runs none of them, so no test
    // works with a colouring that did not load.
    void initTestCase() { QVERIFY(colouring.load()); }

    void spansOfSnippets_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("code");
        QTest::addColumn<Shown>("expected");
        QTest::newRow("C++: keyword, number, comment") << u"C++"_s << u"int x = 42; // the answer"_s
                                                       << Shown{{u"int"_s, u"keyword"_s},
                                                                {u"42"_s, u"number"_s},
                                                                {u"// the answer"_s, u"comment"_s}};
        // The meta span keeps the blank before the quote: it covers characters 0 to 8, and the
        // string starts at 9. The two touch but do not overlap.
        QTest::newRow("C++: preprocessor line, string in it")
            << u"cpp"_s << u"#include \"a.h\""_s
            << Shown{{u"#include "_s, u"meta"_s}, {u"\"a.h\""_s, u"string"_s}};
        // The characters & < > must be counted as the code has them. If & were counted as
        // &amp;amp; is written, four characters too many, the offsets after it would be wrong.
        QTest::newRow("Python: def, name, string, escape-free")
            << u"python"_s << u"def greet(name):\n    return 'hi & <bye>'"_s
            << Shown{{u"def"_s, u"keyword"_s},
                     {u"greet"_s, u"function"_s},
                     {u"return"_s, u"keyword"_s},
                     {u"'hi & <bye>'"_s, u"string"_s}};
        // One template string gives two spans, because ${a} between them is code again and has no
        // style here.
        QTest::newRow("TypeScript: type and template string with code in it")
            << u"ts"_s << u"let n: number = `${a} b`;"_s
            << Shown{{u"let"_s, u"keyword"_s},
                     {u"number"_s, u"type"_s},
                     {u"`"_s, u"string"_s},
                     {u" b`"_s, u"string"_s}};
        // A key's span includes its quotes, and true shares the number style with 1.
        QTest::newRow("JSON: key and values") << u"json"_s << u"{\"a\": 1, \"b\": true}"_s
                                              << Shown{{u"\"a\""_s, u"attribute"_s},
                                                       {u"1"_s, u"number"_s},
                                                       {u"\"b\""_s, u"attribute"_s},
                                                       {u"true"_s, u"number"_s}};
        QTest::newRow("shell: built-in and comment") << u"sh"_s << u"echo $HOME # where"_s
                                                     << Shown{{u"echo"_s, u"type"_s},
                                                              {u"$HOME"_s, u"variable"_s},
                                                              {u"# where"_s, u"comment"_s}};
        // The line feeds stay outside the spans: "-old" is 4 characters of a line of 5.
        QTest::newRow("diff: added and removed lines")
            << u"diff"_s << u"-old\n+new\n"_s
            << Shown{{u"-old"_s, u"deletion"_s}, {u"+new"_s, u"addition"_s}};
        // Whatever languageOf() returns for such a tag, colour() must accept it and give an empty
        // list, although the code itself would have a keyword and a number.
        QTest::newRow("a tag no language has: nothing")
            << u"klingon"_s << u"int x = 1;"_s << Shown{};
    }

    // Whole lists are compared, so an extra, missing or reordered span fails as surely as a wrong
    // style.
    void spansOfSnippets() {
        QFETCH(QString, tag);
        QFETCH(QString, code);
        QFETCH(Shown, expected);
        const QString language = colouring.languageOf(tag);
        const auto result = colouring.colour(code, language);
        QCOMPARE(shown(code, result.spans), expected);
    }

    // Checks only whether a tag leads to some language, not to which one.
    void tagsNameLanguages_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("known");
        QTest::newRow("capitals") << u"Python"_s << true;
        QTest::newRow("alias with signs") << u"C++"_s << true;
        QTest::newRow("more words after the name") << u"rust title=main.rs"_s << true;
        QTest::newRow("class form") << u"{.yaml}"_s << true;
        QTest::newRow("prefixed") << u"language-kotlin"_s << true;
        QTest::newRow("no language") << u"plain-words"_s << false;
        // A plain lookup by key in a JavaScript object also finds inherited names such as this
        // one, so it must be turned down explicitly.
        QTest::newRow("a name of JavaScript's objects") << u"constructor"_s << false;
        QTest::newRow("empty") << u""_s << false;
    }

    void tagsNameLanguages() {
        QFETCH(QString, tag);
        QFETCH(bool, known);
        QCOMPARE(!colouring.languageOf(tag).isEmpty(), known);
    }

    void aPieceGoesOnFromTheOneBefore() {
        // A comment left open at the end of one piece is still a comment in the next.
        const auto first = colouring.colour(u"int a; /* one\n"_s, u"cpp"_s);
        const QString second = u"two */ int b;"_s;
        // first.end carries the state in which the first piece stopped, here inside a comment.
        // Offsets of the result count from the start of this piece, not of the whole code, which
        // is why shown() gets second alone.
        const auto next = colouring.colour(second, u"cpp"_s, first.end);
        QCOMPARE(shown(second, next.spans),
                 (Shown{{u"two */"_s, u"comment"_s}, {u"int"_s, u"keyword"_s}}));
        // Without it, the same text reads as code.
        QCOMPARE(shown(second, colouring.colour(second, u"cpp"_s).spans).first().second,
                 u"keyword"_s);
    }

    // An empty guess means "not sure". "x = 1" is valid in many languages, so it must stay
    // unguessed just as prose does.
    void unlabelledCodeIsGuessedOnlyWhenSure_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("guessed");
        QTest::newRow("Python, plainly") << u"import os\n\ndef main():\n    for name in "
                                            u"os.listdir('.'):\n        print(name)\n\nif "
                                            u"__name__ == '__main__':\n    main()\n"_s
                                         << u"python"_s;
        QTest::newRow("too short to tell") << u"x = 1"_s << u""_s;
        QTest::newRow("prose") << u"Then open the settings and choose the model you like best; "
                                  u"the list shows every model the server has."_s
                               << u""_s;
    }

    void unlabelledCodeIsGuessedOnlyWhenSure() {
        QFETCH(QString, code);
        QFETCH(QString, guessed);
        QCOMPARE(colouring.guess(code), guessed);
    }

    void htmlIsReadAsText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Shown>("expected");
        // The text is 6 characters long, and its string span starts at 3 with length 3, however
        // long the entities are in the HTML.
        QTest::newRow("entities are one character each")
            << u"a &lt;<span class=\"hljs-string\">&quot;&amp;&quot;</span>"_s << u"a <\"&\""_s
            << Shown{{u"\"&\""_s, u"string"_s}};
        // Both letters end up with the same style and touch, so they must come back as one span of
        // length 2, not as two of length 1.
        QTest::newRow("a span without a style of its own takes its outer one")
            << u"<span class=\"hljs-string\">x<span class=\"hljs-emphasis\">y</span></span>"_s
            << u"xy"_s << Shown{{u"xy"_s, u"string"_s}};
        // The substitution does not inherit the string's style. ${a} takes characters 1 to 4,
        // which leaves the backticks at 0 and 5 as two spans.
        QTest::newRow("code inside a string is code")
            << u"<span class=\"hljs-string\">`<span class=\"hljs-subst\">${a}</span>`</span>"_s
            << u"`${a}`"_s << Shown{{u"`"_s, u"string"_s}, {u"`"_s, u"string"_s}};
    }

    // The length counts unstyled text too. It is compared first because a failed QCOMPARE leaves
    // the test, so shown() does not slice the text by spans of a differing length.
    void htmlIsReadAsText() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(Shown, expected);
        qsizetype length = 0;
        const QList<CodeSpan> spans = codeSpansOfHtml(html, &length);
        QCOMPARE(length, text.size());
        QCOMPARE(shown(text, spans), expected);
    }
};

// Nothing here needs a window or the clipboard, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(CodeColouringTest)
#include "tst_codecolouring.moc"
