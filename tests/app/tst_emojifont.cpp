#include "appsetup.h"
#include "chatscreenstate.h"
#include "generation.h"
#include "messagelistmodel.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

// The emoji of the application's own texts are drawn in colour, whatever other face of the
// system or of the application carries a glyph for them.
class EmojiFontTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(*qGuiApp); }

    void emojiOfTheOwnTextsComeFromTheColourFont_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::newRow("welcome message")
            << MessageListModel::welcomeMessage().content << u"Inter Tight"_s << 500;
        QTest::newRow("searching the web")
            << Generation::searchingText() << u"Inter Tight"_s << 500;
        QTest::newRow("searching, bold") << Generation::searchingText() << u"Inter Tight"_s << 700;
        // The code face has a monochrome globe of its own: text in the app face never reaches it.
        QTest::newRow("the application's default font")
            << Generation::searchingText() << QString() << 400;
    }
    void emojiOfTheOwnTextsComeFromTheColourFont() {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFont font = family.isEmpty() ? QGuiApplication::font() : QFont(family);
        font.setPixelSize(16);
        font.setWeight(QFont::Weight(weight));

        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();

        int emoji = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!text.at(i).isHighSurrogate())
                continue;
            ++emoji;
            const auto runs = layout.glyphRuns(int(i), 2);
            QCOMPARE(runs.size(), 1);
            QCOMPARE(runs.constFirst().rawFont().familyName(), u"Noto Color Emoji"_s);
        }
        QVERIFY(emoji > 0);
        // The words around it stay in the application's face.
        QCOMPARE(layout.glyphRuns(int(text.size()) - 3, 3).constFirst().rawFont().familyName(),
                 u"Inter Tight"_s);
    }
};

QTEST_MAIN(EmojiFontTest)
#include "tst_emojifont.moc"
