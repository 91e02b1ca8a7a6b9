/*
 * Tests the text size setting, from its stepping rules up to the keyboard of a running window. A
 * percentage set in Settings, by step or by number, reaches PremiumTheme as a factor and the
 * preference store as the key text_scale. The theme and the preference stores are shared by the
 * whole process, so cleanup() puts them back between tests. The restart test resets the same state
 * halfway through as well, so that the size it then finds can only have come from the saved file.
 */
#include "appsetup.h"
#include "chatscreenstate.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "safemarkdown.h"
#include "settings.h"
#include "settingsfolder.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Step { Enlarge, Shrink, Reset };

// The pixel size of every text on screen but the icons, by item.
QHash<QQuickItem *, int> textSizes(QQuickWindow &window) {
    QHash<QQuickItem *, int> sizes;
    for (QQuickItem *item : window.findChildren<QQuickItem *>()) {
        // The font is read by property name, so a text item of whatever QML type is found without
        // a list of types here. An item without such a property gives an invalid variant.
        const QVariant font = item->property("font");
        if (!font.isValid() || !item->isVisible())
            continue;
        const QFont f = font.value<QFont>();
        // pixelSize() is -1 for a font sized in points, so such an item is left out.
        if (f.pixelSize() > 0 && f.family() != u"Material Icons"_s)
            sizes.insert(item, f.pixelSize());
    }
    return sizes;
}

// A missing, unreadable or half-written file gives an empty object, whose values read as 0 with
// toInt(). A caller that polls with QTRY_COMPARE then sees a mismatch and tries again.
QJsonObject storeObject(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

} // namespace

class TextScaleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, failed ones too, so a
    // scale left at 150 % does not reach the next row.
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setTextScale(1);
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    // From 100 %, each sequence of steps ends at the size given; none goes past the ends.
    void steps_data() {
        // The steps are 80, 90, 100, 110, 125 and 150. Six steps up from 100 pass 110 and 125,
        // reach 150 at the third and stay there; four steps down pass 90 and stay at 80.
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("percent");
        using enum Step;
        QTest::newRow("one up") << QList<Step>{Enlarge} << 110;
        QTest::newRow("two up") << QList<Step>{Enlarge, Enlarge} << 125;
        QTest::newRow("up to the top") << QList<Step>(3, Enlarge) << 150;
        QTest::newRow("no further than the top") << QList<Step>(6, Enlarge) << 150;
        QTest::newRow("one down") << QList<Step>{Shrink} << 90;
        QTest::newRow("no further than the bottom") << QList<Step>(4, Shrink) << 80;
        QTest::newRow("up and down again") << QList<Step>{Enlarge, Enlarge, Shrink} << 110;
        QTest::newRow("back to 100") << QList<Step>{Enlarge, Enlarge, Reset} << 100;
        QTest::newRow("from the bottom, back") << QList<Step>{Shrink, Shrink, Reset} << 100;
    }

    void steps() {
        QFETCH(QList<Step>, steps);
        QFETCH(int, percent);
        Settings settings;
        for (Step step : steps) {
            switch (step) {
            case Step::Enlarge:
                settings.enlargeText();
                break;
            case Step::Shrink:
                settings.shrinkText();
                break;
            case Step::Reset:
                settings.resetTextScale();
                break;
            }
        }
        QCOMPARE(settings.textScale(), percent);
        // Settings counts in whole percent, the theme in a factor: 125 becomes 1.25. No event loop
        // runs in between, so the theme must have been told within the call itself.
        QCOMPARE(PremiumTheme::instance()->textScale(), percent / 100.0);
    }

    // A size saved by hand, or by another version, is taken as the nearest step.
    void aSizeBetweenTheStepsIsTheNearest_data() {
        // 115 is 5 away from 110 and 10 from 125, so it becomes 110; 140 is 15 away from 125 and
        // 10 from 150, so it becomes 150. Outside the range the nearest step is the end itself,
        // for negative numbers too.
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("taken");
        QTest::newRow("a step") << 125 << 125;
        QTest::newRow("between 110 and 125, nearer 110") << 115 << 110;
        QTest::newRow("between 125 and 150, nearer 150") << 140 << 150;
        QTest::newRow("below the steps") << 10 << 80;
        QTest::newRow("above the steps") << 400 << 150;
        QTest::newRow("negative") << -5 << 80;
    }

    void aSizeBetweenTheStepsIsTheNearest() {
        QFETCH(int, given);
        QFETCH(int, taken);
        Settings settings;
        settings.setTextScale(given);
        QCOMPARE(settings.textScale(), taken);
    }

    // A reply's Markdown sets sizes of its own: they follow the scale.
    void repliesFollowTheScale() {
        // Lists the pixel size of each run of equally formatted text. The inline code splits its
        // paragraph in three, so there are four numbers: the title, "Some ", "code" and " here.".
        const auto sizeOf = [](qreal scale) {
            QTextDocument document;
            QTextCursor(&document).insertFragment(
                SafeMarkdown::toFragment(u"# Title\n\nSome `code` here."_s, {}, scale));
            QList<int> sizes;
            for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    sizes.append(
                        it.fragment().charFormat().intProperty(QTextFormat::FontPixelSize));
            return sizes;
        };
        QCOMPARE(sizeOf(1), (QList<int>{20, 16, 15, 16}));
        // Scaled sizes are rounded to whole pixels: the code's 15 * 1.5 = 22.5 becomes 23.
        QCOMPARE(sizeOf(1.5), (QList<int>{30, 24, 23, 24}));
    }

    // The keyboard changes the size of the whole window's text, which is kept as an extra key
    // of the store, written once it is not 100 % (and from then on).
    void theKeyboardScalesTheWholeWindow() {
        // Declared before the engine, so it is destroyed after it: the folder still exists while
        // the window and its store are taken down.
        QTemporaryDir dir;
        // Must come before the QML is loaded, so that the store the window creates works in the
        // temporary folder and not in the user's own settings.
        setSettingsFolder(dir.path());
        const QString store = dir.filePath(u"preferences.json"_s);
        QQmlApplicationEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        auto *state = window->findChild<ChatScreenState *>();
        // The spy starts after loading, so this relies on the store reporting its restore later,
        // from the event loop. The sizes are measured after that, when no restored setting can
        // change them any more.
        QSignalSpy restored(state->store(), &StateStore::restored);
        QVERIFY(restored.wait(5000));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const QHash<QQuickItem *, int> designed = textSizes(*window);
        // Guards the comparison below, which would pass without checking anything if no texts had
        // been found.
        QVERIFY(designed.size() > 10);

        const struct {
            QKeyCombination keys;
            int percent;
        } presses[] = {
            // clang-format off
            {Qt::CTRL | Qt::Key_Equal, 110},
            // Plus: where it needs Shift, the platform's key map offers it without Shift too, as
            // here (the offscreen platform has no key map).
            {Qt::CTRL | Qt::Key_Plus, 125},
            {Qt::CTRL | Qt::Key_Equal, 150},
            {Qt::CTRL | Qt::Key_Equal, 150}, // no further
            {Qt::CTRL | Qt::Key_Minus, 125},
            {Qt::CTRL | Qt::Key_0, 100},
            {Qt::CTRL | Qt::Key_Minus, 90},
            {Qt::CTRL | Qt::Key_0, 100},
            {Qt::CTRL | Qt::Key_Plus, 110},
            {Qt::CTRL | Qt::Key_Plus, 125},
            {Qt::CTRL | Qt::Key_Plus, 150},
            // clang-format on
        };
        // Each press continues from the size the one before left, so the order of the rows
        // matters. The last one leaves 150 %, which the comparison of sizes below needs.
        for (const auto &press : presses) {
            QTest::keyClick(window, press.keys.key(), press.keys.keyboardModifiers());
            QCOMPARE(state->settings()->textScale(), press.percent);
        }
        // Every text shown at 100 % is one and a half times its size now.
        const QHash<QQuickItem *, int> scaled = textSizes(*window);
        for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
            // An item may have been hidden or destroyed since the first measurement. Looking up
            // its pointer first means that it is not dereferenced unless the second measurement
            // found it too.
            if (!scaled.contains(it.key()))
                continue;
            QVERIFY2(scaled.value(it.key()) == qRound(it.value() * 1.5),
                     qPrintable(u"%1: %2 at 100 %, %3 at 150 %"_s
                                    .arg(QString::fromUtf8(it.key()->metaObject()->className()))
                                    .arg(it.value())
                                    .arg(scaled.value(it.key()))));
        }
        // The file is written some time after the key press, so it is polled. After the reset, 100
        // has to be in the file: a removed key would read as 0.
        QTRY_COMPARE(storeObject(store).value(u"text_scale"_s).toInt(), 150);
        QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(storeObject(store).value(u"text_scale"_s).toInt(), 100);
        setSettingsFolder({});
    }

    // Restored at start; a store that never had the key keeps the keys it had.
    void keptAcrossRestarts() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        QVERIFY(waitFor(f.state->store()->save()));
        QVERIFY(!f.savedStore().contains(u"text_scale"_s));
        // No save() is called here: the change of size has to bring about the writing by itself.
        f.state->settings()->enlargeText();
        QTRY_COMPARE(f.savedStore().value(u"text_scale"_s).toInt(), 110);

        PreferenceStore::closeAll();
        // The theme outlives the first fixture's settings and would still hold 1.1, so the last
        // check would pass even if nothing had been restored.
        PremiumTheme::setTextScale(1);
        StateFixture again;
        // The path has to be set before the start, which is when the store is read.
        again.state->store()->setPreferencePath(f.storePath());
        QVERIFY(again.startAndWait());
        QCOMPARE(again.state->settings()->textScale(), 110);
        QCOMPARE(PremiumTheme::instance()->textScale(), 1.1);
    }
};

// Written out instead of QTEST_MAIN because setUpApplication() needs the application object and
// has to run before the first test. The result of qExec() is the exit code, 0 when all tests
// passed.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    TextScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textscale.moc"
