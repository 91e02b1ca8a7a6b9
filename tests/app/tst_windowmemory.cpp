/*
 * Checks where a window opens, in two layers. The first drives placeWindow as a plain function
 * over made-up screens, one row a case. The second saves a real window's geometry, its maximized
 * state and the folded sidebar through one state object, then restores them through a fresh one on
 * the same path, so what comes back has to come from the disk. In both halves the store's path is
 * set before the window memory is used.
 */
#include "chatscreenstate.h"
#include "preferencestore.h"
#include "settings.h"
#include "statestore.h"
#include "testhelpers.h"
#include "windowmemory.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

// Lets the test columns carry a WindowPlacement inside a QVariant. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(WindowPlacement)

namespace {
const QRect kLaptop(0, 0, 1920, 1040);     // the space left by a panel at the bottom
const QRect kMonitor(1920, 0, 2560, 1440); // to its right
const QSize kDefault(1200, 800);
} // namespace

class WindowMemoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each row, so a store opened by one case is closed before the next.
    void cleanup() { PreferenceStore::closeAll(); }

    void placement_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<WindowPlacement>("placed");
        const QList<QRect> both{kLaptop, kMonitor};
        const QList<QRect> laptop{kLaptop};
        // A null rectangle means nothing was saved. An empty position in the result means that
        // placeWindow names none.
        QTest::newRow("nothing saved") << QRect() << both << WindowPlacement{kDefault, {}};
        QTest::newRow("on the first screen")
            << QRect(100, 80, 1000, 700) << both << WindowPlacement{{1000, 700}, QPoint(100, 80)};
        QTest::newRow("on the second screen") << QRect(2200, 100, 1600, 1000) << both
                                              << WindowPlacement{{1600, 1000}, QPoint(2200, 100)};
        // The saved x of 2200 lies past the laptop's right edge at 1920, so the position is given
        // up, while 1600 × 1000 fits and is kept.
        QTest::newRow("its screen is gone")
            << QRect(2200, 100, 1600, 1000) << laptop << WindowPlacement{{1600, 1000}, {}};
        QTest::newRow("its screen is gone, larger than the one left")
            << QRect(2000, 0, 2400, 1400) << laptop << WindowPlacement{{1920, 1040}, {}};
        // 220 pixels of the width, from 1700 to 1920, are still on the screen and the top is
        // inside it: enough to keep the position.
        QTest::newRow("partly off the right edge, the title bar in reach")
            << QRect(1700, 200, 1000, 700) << laptop
            << WindowPlacement{{1000, 700}, QPoint(1700, 200)};
        // Only 40 pixels, from 1880 to 1920, would show, too few to take hold of the window.
        QTest::newRow("only a sliver left on screen")
            << QRect(1880, 200, 1000, 700) << laptop << WindowPlacement{{1000, 700}, {}};
        // The lower 400 pixels would still show, but the top edge at -300 could not be reached
        // with the mouse.
        QTest::newRow("its top above the screen")
            << QRect(100, -300, 1000, 700) << laptop << WindowPlacement{{1000, 700}, {}};
        QTest::newRow("its top below the screen")
            << QRect(100, 1030, 1000, 700) << laptop << WindowPlacement{{1000, 700}, {}};
        // The left edge lies 20 pixels inside the first screen and the other 1180 are on the
        // second, which is enough to keep the position as saved.
        QTest::newRow("across two screens, held by the second")
            << QRect(1900, 300, 1200, 800) << both
            << WindowPlacement{{1200, 800}, QPoint(1900, 300)};
        QTest::newRow("larger than its screen")
            << QRect(0, 0, 2400, 1300) << laptop << WindowPlacement{{1920, 1040}, QPoint(0, 0)};
        // With no screen to measure against, the size is neither cut nor replaced, and the
        // position is dropped.
        QTest::newRow("no screens known")
            << QRect(10, 10, 900, 600) << QList<QRect>() << WindowPlacement{{900, 600}, {}};
    }

    void placement() {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(WindowPlacement, placed);
        const WindowPlacement got = placeWindow(saved, screens, kDefault);
        QCOMPARE(got.size, placed.size);
        // Both must agree on having a position first, otherwise *got.position could read an empty
        // optional.
        QCOMPARE(got.position.has_value(), placed.position.has_value());
        if (placed.position)
            QCOMPARE(*got.position, *placed.position);
    }

    // Written on close and read at the next start: size, position, maximized, sidebar folded.
    // The five keys of the store are not touched.
    void theWindowOpensAsItWasLeft_data() {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("folded");
        QTest::newRow("normal, sidebar open") << false << false;
        QTest::newRow("maximized, sidebar folded") << true << true;
    }

    void theWindowOpensAsItWasLeft() {
        QFETCH(bool, maximized);
        QFETCH(bool, folded);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Measured from the real screen so that the rectangle lies on it: 1920 × 1040 at the
        // origin gives 1280 × 693 at (30, 40).
        const QRect left(screen.topLeft() + QPoint(30, 40),
                         QSize(screen.width() * 2 / 3, screen.height() * 2 / 3));
        StateFixture f;
        const QString iniPath = f.dir.filePath(u"window.ini"_s);
        {
            ChatScreenState &state = *f.state;
            state.store()->setPreferencePath(f.storePath());
            QCOMPARE(state.windowMemory()->path(), iniPath);
            QWindow window;
            window.resize(500, 400);
            state.windowMemory()->restore(&window);
            // Nothing saved: the window is left as it was made.
            QCOMPARE(window.size(), QSize(500, 400));
            QVERIFY(!state.settings()->sidebarCollapsed());
            // The ordinary geometry is set before the window is maximized, because that is what
            // both rows expect back.
            window.setGeometry(left);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (maximized)
                window.setWindowStates(Qt::WindowMaximized);
            state.settings()->setSidebarCollapsed(folded);
            state.windowMemory()->save();
        }
        QVERIFY(QFile::exists(iniPath));
        // Saving the window must not create the preferences file as a side effect.
        QVERIFY(!QFile::exists(f.storePath()));

        StateFixture again;
        again.state->store()->setPreferencePath(f.storePath());
        QWindow window;
        // A size other than the saved one, so a restore that did nothing would be noticed.
        window.resize(500, 400);
        again.state->windowMemory()->restore(&window);
        // In the maximized row too, size and position are those from before maximizing, so the
        // window has somewhere to go back to.
        QCOMPARE(window.size(), left.size());
        QCOMPARE(window.position(), left.topLeft());
        QCOMPARE(bool(window.windowStates() & Qt::WindowMaximized), maximized);
        QCOMPARE(again.state->settings()->sidebarCollapsed(), folded);
    }
};

QTEST_MAIN(WindowMemoryTest)
#include "tst_windowmemory.moc"
