#include "codecolours.h"
#include "premiumtheme.h"
#include "qmlharness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickTextDocument>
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

// The colour the text shows at `position`: its own unless a colour was put on it.
QColor colourAt(QTextDocument *document, int position, const QColor &plain) {
    const QTextBlock block = document->findBlock(position);
    for (const QTextLayout::FormatRange &r : block.layout()->formats()) {
        const int at = position - block.position();
        if (at >= r.start && at < r.start + r.length &&
            r.format.hasProperty(QTextFormat::ForegroundBrush))
            return r.format.foreground().color();
    }
    return plain;
}

bool anyColoursOn(QTextDocument *document) {
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        if (!b.layout()->formats().isEmpty())
            return true;
    return false;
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

        // On: coloured, the text itself unchanged.
        PremiumTheme::setCodeColoured(true);
        auto *colours = block->findChild<CodeColours *>();
        QTRY_VERIFY_WITH_TIMEOUT(colours->coloured(), 15000);
        QVERIFY(harness.frame());
        QCOMPARE(codeText->property("text").toString(), code);
        QCOMPARE(colourAt(documentOf(codeText), 0, Qt::black), schemed(CodeStyle::Keyword));
        QVERIFY(harness.window.grabWindow() != plain);

        // Off again: exactly as before.
        PremiumTheme::setCodeColoured(false);
        QVERIFY(harness.frame());
        QVERIFY(harness.frame());
        QVERIFY(!anyColoursOn(documentOf(codeText)));
        QCOMPARE(harness.window.grabWindow(), plain);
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
        QCOMPARE(colourAt(documentOf(codeText), string, Qt::black), schemed(CodeStyle::String));
        QCOMPARE(colourAt(documentOf(codeText), int(code.indexOf(u'#')), Qt::black),
                 schemed(CodeStyle::Comment));

        // A change of palette recolours with the other scheme.
        PremiumTheme::setPalette(PremiumThemePalette::dark);
        QTRY_COMPARE(colourAt(documentOf(codeText), string, Qt::black),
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
        QCOMPARE(colourAt(document, inComment, Qt::black), schemed(CodeStyle::Comment));
        // The last lines, screens below the window, are coloured but their colours wait until
        // they come near it: the scene holds the coloured runs of a few screens only.
        const qsizetype last = code.lastIndexOf(u"return");
        const QList<CodeSpan> spans = colours->colouredSpans();
        QVERIFY(std::any_of(spans.cbegin(), spans.cend(), [&](const CodeSpan &s) {
            return s.start == last && s.length == 6 && s.style == CodeStyle::Keyword;
        }));
        QVERIFY(colours->shownAt(0));
        QVERIFY(!colours->shownAt(last));
        QCOMPARE(colourAt(document, int(last), Qt::black), Qt::black);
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
        QCOMPARE(colourAt(document, int(code.lastIndexOf(u"return")), Qt::black),
                 schemed(CodeStyle::Keyword));
        QCOMPARE(colourAt(document, int(code.lastIndexOf(u"\"x\"")), Qt::black),
                 schemed(CodeStyle::String));
    }
};

QTEST_MAIN(CodeColoursTest)
#include "tst_codecolours.moc"
