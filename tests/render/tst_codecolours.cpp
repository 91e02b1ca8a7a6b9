#include "codecolours.h"
#include "premiumtheme.h"
#include "qmlharness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickTextDocument>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QQuickItem *loadCodeBlock(QmlHarness &harness, const QString &code, const QString &language) {
    return harness.load(
        "import Lumora\nCodeBlock { width: 500 }",
        {{u"code"_s, code}, {u"language"_s, language}, {u"hasLanguage"_s, !language.isEmpty()}});
}

QTextDocument *documentOf(QQuickItem *codeText) {
    return codeText->property("textDocument").value<QQuickTextDocument *>()->textDocument();
}

bool anyColoursOn(QTextDocument *document) {
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        if (!b.layout()->formats().isEmpty())
            return true;
    return false;
}

// How many colours an image holds: a blank card shows two or three.
int coloursIn(const QImage &image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

QColor schemed(CodeStyle style) {
    return QColor::fromRgba(CodeScheme::of(PremiumTheme::palette()).colour(style));
}

} // namespace

class CodeColoursTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        PremiumTheme::setPalette(PremiumThemePalette::light);
        PremiumTheme::setCodeColoured(false);
    }
    void cleanup() { PremiumTheme::setCodeColoured(false); }

    void offTheBlockIsDrawnAsWithoutColours() {
        QmlHarness harness;
        const QString code = u"int main() {\n    return 0; // done\n}\n"_s;
        QQuickItem *block = loadCodeBlock(harness, code, u"cpp"_s);
        QVERIFY(block);
        QVERIFY(harness.frame());
        QQuickItem *codeText = harness.find("codeText");
        const QImage plain = harness.window.grabWindow();
        QVERIFY(!anyColoursOn(documentOf(codeText)));

        // On: coloured, drawn over the code's own text, which is unchanged and hidden.
        PremiumTheme::setCodeColoured(true);
        auto *colours = block->findChild<CodeColours *>();
        QTRY_VERIFY_WITH_TIMEOUT(colours->coloured(), 15000);
        QVERIFY(harness.frame());
        QCOMPARE(codeText->property("text").toString(), code);
        QVERIFY(!anyColoursOn(documentOf(codeText)));
        QCOMPARE(codeText->property("color").value<QColor>().alpha(), 0);
        QCOMPARE(colours->colourShownAt(0), schemed(CodeStyle::Keyword));
        QVERIFY(harness.window.grabWindow() != plain);

        // Off again: exactly as before.
        PremiumTheme::setCodeColoured(false);
        QVERIFY(harness.frame());
        QVERIFY(harness.frame());
        QCOMPARE(colours->pieceCount(), 0);
        QVERIFY(!anyColoursOn(documentOf(codeText)));
        QCOMPARE(harness.window.grabWindow(), plain);
    }

    void piecesTakeOverOnlyWithTheirColours() {
        // The frame the pieces come in already shows colours: never plain pieces first.
        PremiumTheme::setCodeColoured(true);
        QmlHarness harness;
        QString code;
        for (int i = 0; i < 40; ++i)
            code += u"while (x%1) return %1;\n"_s.arg(i);
        QQuickItem *block = loadCodeBlock(harness, code, u"c"_s);
        QVERIFY(block);
        auto *colours = block->findChild<CodeColours *>();
        QColor atTakeOver;
        connect(colours, &CodeColours::drawnChanged, this, [&] {
            if (colours->drawn())
                atTakeOver = colours->colourShownAt(code.indexOf(u"return 20;"));
        });
        QTRY_VERIFY_WITH_TIMEOUT(colours->coloured(), 15000);
        QCOMPARE(atTakeOver, schemed(CodeStyle::Keyword));

        // Code of no known language is never taken over: the block stays as without colours.
        QQuickItem *unknown = loadCodeBlock(harness, code, u"no-such-language"_s);
        QVERIFY(unknown);
        auto *none = unknown->findChild<CodeColours *>();
        for (int i = 0; i < 5; ++i)
            QVERIFY(harness.frame());
        // Nor does it keep asking for frames.
        int frames = 0;
        connect(&harness.window, &QQuickWindow::frameSwapped, this, [&] { ++frames; });
        QTest::qWait(200);
        QCOMPARE(frames, 0);
        QVERIFY(!none->drawn());
        QCOMPARE(none->pieceCount(), 0);
        QCOMPARE(harness.find("codeText")->property("color").value<QColor>(),
                 QColor::fromRgba(PremiumTheme::palette().textPrimary));
    }

    void colouredCodeIsSelectedAndCopiedAsItsText() {
        PremiumTheme::setCodeColoured(true);
        QmlHarness harness;
        const QString code = u"def f(x):\n    return \"a & b\"  # note\n"_s;
        QQuickItem *block = loadCodeBlock(harness, code, u"python"_s);
        QVERIFY(block);
        auto *colours = block->findChild<CodeColours *>();
        QTRY_VERIFY_WITH_TIMEOUT(colours->coloured(), 15000);
        QQuickItem *codeText = harness.find("codeText");
        QMetaObject::invokeMethod(codeText, "selectAll");
        QMetaObject::invokeMethod(codeText, "copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
        const int string = int(code.indexOf(u'"'));
        QCOMPARE(colours->colourShownAt(string), schemed(CodeStyle::String));
        QCOMPARE(colours->colourShownAt(code.indexOf(u'#')), schemed(CodeStyle::Comment));

        // A change of palette recolours with the other scheme.
        PremiumTheme::setPalette(PremiumThemePalette::dark);
        QTRY_COMPARE(colours->colourShownAt(string),
                     QColor::fromRgba(CodeScheme::dark.colour(CodeStyle::String)));
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    void aLongBlockIsColouredThroughItsPieces() {
        // A comment opened in one piece runs on into the next, and the last line is coloured.
        PremiumTheme::setCodeColoured(true);
        QString code;
        for (int i = 0; i < 30; ++i)
            code += u"int a%1 = %1;\n"_s.arg(i);
        code += u"/* a comment\n"_s;
        for (int i = 0; i < 10; ++i)
            code += u"   over many lines\n"_s;
        code += u"*/\n"_s;
        for (int i = 0; i < 200; ++i)
            code += u"int b%1 = %1;\n"_s.arg(i);
        code += u"return last;"_s;
        QmlHarness harness;
        QQuickItem *block = loadCodeBlock(harness, code, u"c"_s);
        QVERIFY(block);
        auto *colours = block->findChild<CodeColours *>();
        QTRY_VERIFY_WITH_TIMEOUT(colours->coloured(), 15000);
        QTextDocument *document = documentOf(harness.find("codeText"));
        const int inComment = int(code.lastIndexOf(u"over many"));
        QVERIFY(document->findBlock(inComment).blockNumber() >= 32); // past the first piece
        QCOMPARE(colours->colourShownAt(inComment), schemed(CodeStyle::Comment));
        // The last lines, screens below the window, are coloured but drawn only when they come
        // near it: the scene holds the lines of a few screens only.
        const qsizetype last = code.lastIndexOf(u"return");
        const QList<CodeSpan> spans = colours->colouredSpans();
        QVERIFY(std::any_of(spans.cbegin(), spans.cend(), [&](const CodeSpan &s) {
            return s.start == last && s.length == 6 && s.style == CodeStyle::Keyword;
        }));
        QVERIFY(colours->shownAt(0));
        QVERIFY(!colours->shownAt(last));
        QVERIFY(!colours->colourShownAt(last).isValid());
        QVERIFY(colours->pieceCount() * CodeColours::linesPerPiece < document->blockCount());

        // Scrolled to its end: the last lines are drawn coloured, those far above dropped.
        block->setY(harness.window.height() - block->height());
        QTRY_VERIFY_WITH_TIMEOUT(colours->shownAt(last), 5000);
        QCOMPARE(colours->colourShownAt(last), schemed(CodeStyle::Keyword));
        QVERIFY(harness.frame());
        QVERIFY(coloursIn(harness.window.grabWindow()) > 3); // drawn, not clipped away
        QVERIFY(!colours->shownAt(0));
        // No more pieces than the window and three windows above it hold.
        const qreal lineHeight = harness.find("codeText")->height() / document->blockCount();
        const int windowLines = int(harness.window.height() / lineHeight) + 1;
        QVERIFY(colours->pieceCount() <= 4 * windowLines / CodeColours::linesPerPiece + 2);
    }

    void onlyTheCodeViewStopsBeingAViewport() {
        // A long block is culled to the list it is seen through, not to its own sideways view;
        // the list itself (here a clipping item) stays a viewport.
        QmlHarness harness;
        QQuickItem *list = harness.load(
            "import QtQuick\nimport Lumora\nItem { width: 500; height: 400; clip: true\n"
            "CodeBlock { width: 500; code: \"int a = 1;\\n\"; language: \"cpp\"; "
            "hasLanguage: true } }");
        QVERIFY(list);
        QVERIFY(harness.frame());
        QVERIFY(list->flags().testFlag(QQuickItem::ItemIsViewport));
        QVERIFY(!harness.find("codeView")->flags().testFlag(QQuickItem::ItemIsViewport));
    }

    void growingCodeKeepsItsTextAndColoursItsNewLines() {
        PremiumTheme::setCodeColoured(true);
        QmlHarness harness;
        QString code = u"int a = 1;\n"_s;
        QQuickItem *block = loadCodeBlock(harness, code, u"cpp"_s);
        QVERIFY(block);
        auto *colours = block->findChild<CodeColours *>();
        QTRY_VERIFY_WITH_TIMEOUT(colours->coloured(), 15000);
        QTextDocument *document = documentOf(harness.find("codeText"));
        // Each line arrives in two parts, a frame apart; one line is taken back and written again.
        for (int i = 0; i < 40; ++i) {
            for (const QString &part : {u"int b = \"x"_s, u"\";\nreturn b;\n"_s}) {
                code += part;
                block->setProperty("code", code);
                QVERIFY(harness.frame());
            }
            if (i == 20) {
                code.chop(10);
                block->setProperty("code", code);
                QVERIFY(harness.frame());
                code += u"return b;\n"_s;
            }
        }
        block->setProperty("code", code);
        QTRY_VERIFY_WITH_TIMEOUT(colours->coloured(), 15000);
        QCOMPARE(document->toPlainText(), code);
        QCOMPARE(colours->colourShownAt(code.lastIndexOf(u"return")), schemed(CodeStyle::Keyword));
        QCOMPARE(colours->colourShownAt(code.lastIndexOf(u"\"x\"")), schemed(CodeStyle::String));
    }
};

QTEST_MAIN(CodeColoursTest)
#include "tst_codecolours.moc"
