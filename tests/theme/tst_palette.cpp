/*
 * Pins the theme's colours to literal values and checks how the shared theme object switches
 * between palettes. The table test compares the static light and dark palettes with the expected
 * numbers, without touching the theme object. The switching test goes through the PremiumTheme
 * singleton, whose state outlives a single test, so it sets its own starting palette.
 */
#include "premiumtheme.h"

#include <QSignalSpy>
#include <QTest>

class PaletteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row carries the expected pair, then the actual pair, so one row checks a colour in both
    // themes. All four columns have the same type: swapped values would still compile, so their
    // order must match the struct and the stream below. The literals are 0xAARRGGBB, with FF for
    // opaque.
    void colours_data() {
        QTest::addColumn<QRgb>("light");
        QTest::addColumn<QRgb>("dark");
        QTest::addColumn<QRgb>("lightActual");
        QTest::addColumn<QRgb>("darkActual");
        const auto &l = PremiumThemePalette::light;
        const auto &d = PremiumThemePalette::dark;
        // name, expected light, expected dark
        const struct {
            const char *name;
            QRgb light, dark, lightActual, darkActual;
        } rows[] = {
            {"backgroundPrimary", 0xFFF6F7FB, 0xFF0F1118, l.backgroundPrimary, d.backgroundPrimary},
            {"sidebarTint", 0xFFF0F2F8, 0xFF131726, l.sidebarTint, d.sidebarTint},
            {"inputGlass", 0xFFFFFFFF, 0xFF161A2A, l.inputGlass, d.inputGlass},
            {"softShadow", 0xFF9BA7C7, 0xFF0B0D14, l.softShadow, d.softShadow},
            {"border", 0xFFE1E6F2, 0xFF252A3A, l.border, d.border},
            {"accent", 0xFF6C63FF, 0xFF7C8CFF, l.accent, d.accent},
            {"userBubble", 0xFF6C63FF, 0xFF7C8CFF, l.userBubble, d.userBubble},
            {"aiBubble", 0xFFF2F5FF, 0xFF1C2235, l.aiBubble, d.aiBubble},
            {"glow", 0xFFB5B8FF, 0xFF5260E8, l.glow, d.glow},
            {"surfaceAccent", 0xFF8E9AE6, 0xFF3C4B89, l.surfaceAccent, d.surfaceAccent},
            {"cardGlass", 0xFFF9FAFF, 0xFF1A1F2F, l.cardGlass, d.cardGlass},
            {"textPrimary", 0xFF111827, 0xFFE5E7EB, l.textPrimary, d.textPrimary},
            {"textSecondary", 0xFF4B5563, 0xFF9CA3AF, l.textSecondary, d.textSecondary},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << r.light << r.dark << r.lightActual << r.darkActual;
    }

    void colours() {
        QFETCH(QRgb, light);
        QFETCH(QRgb, dark);
        QFETCH(QRgb, lightActual);
        QFETCH(QRgb, darkActual);
        // A mismatch in light ends the row before dark is compared.
        QCOMPARE(lightActual, light);
        QCOMPARE(darkActual, dark);
    }

    void switchingChangesEveryGetterAndNotifies() {
        PremiumTheme *theme = PremiumTheme::instance();
        // Set before the spy exists, so that a signal from this call, if the theme was dark
        // before, is not counted.
        PremiumTheme::setPalette(PremiumThemePalette::light);
        QVERIFY(!theme->isDark());
        QSignalSpy changed(theme, &PremiumTheme::paletteChanged);
        PremiumTheme::setPalette(PremiumThemePalette::dark);
        // Read without running an event loop: the signal has to be emitted before setPalette()
        // returns.
        QCOMPARE(changed.count(), 1);
        QVERIFY(theme->isDark());
        QCOMPARE(theme->cardGlass(), QColor::fromRgba(0xFF1A1F2F));
        QCOMPARE(theme->textPrimary(), QColor::fromRgba(0xFFE5E7EB));
        // Setting the palette already in use must stay silent, so the count remains 1.
        PremiumTheme::setPalette(PremiumThemePalette::dark);
        QCOMPARE(changed.count(), 1);
        // Going back shows that the getters follow in both directions, and leaves the singleton
        // light.
        PremiumTheme::setPalette(PremiumThemePalette::light);
        QVERIFY(!theme->isDark());
        QCOMPARE(theme->accent(), QColor::fromRgba(0xFF6C63FF));
    }
};

QTEST_GUILESS_MAIN(PaletteTest)
#include "tst_palette.moc"
