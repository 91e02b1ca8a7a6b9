#include "chatscreenstate.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "settings.h"
#include "statestore.h"
#include "systemtheme.h"
#include "testhelpers.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Preference = SystemTheme::Preference;

namespace {

// The platform's palette with another window colour.
QPalette paletteWithWindow(const QColor &window) {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

} // namespace

class SystemThemeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        QGuiApplication::setPalette(QPalette());
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    // The portal's values, and what they mean.
    void colorScheme_data() {
        QTest::addColumn<uint>("value");
        QTest::addColumn<Preference>("preference");
        QTest::newRow("no preference") << 0u << Preference::None;
        QTest::newRow("dark") << 1u << Preference::Dark;
        QTest::newRow("light") << 2u << Preference::Light;
        QTest::newRow("a value from a later portal") << 3u << Preference::None;
    }

    void colorScheme() {
        QFETCH(uint, value);
        QFETCH(Preference, preference);
        QCOMPARE(SystemTheme::fromColorScheme(value), preference);
    }

    // What the palette shows, for each thing the desktop may say while the theme follows it or
    // not. The desktop's preference changes (live) after the settings are made.
    void paletteFollows_data() {
        QTest::addColumn<bool>("follows");
        QTest::addColumn<bool>("ownChoiceDark");
        QTest::addColumn<Preference>("before");
        QTest::addColumn<bool>("darkBefore");
        QTest::addColumn<Preference>("after");
        QTest::addColumn<bool>("darkAfter");
        QTest::newRow("system light")
            << true << true << Preference::Light << false << Preference::Light << false;
        QTest::newRow("system dark")
            << true << false << Preference::Dark << true << Preference::Dark << true;
        QTest::newRow("live change to dark")
            << true << false << Preference::Light << false << Preference::Dark << true;
        QTest::newRow("live change to light")
            << true << true << Preference::Dark << true << Preference::Light << false;
        QTest::newRow("explicit light wins")
            << false << false << Preference::Dark << false << Preference::Light << false;
        QTest::newRow("explicit dark wins")
            << false << true << Preference::Light << true << Preference::Dark << true;
        // No preference stated: the light palette of the platform.
        QTest::newRow("portal says nothing")
            << true << true << Preference::Dark << true << Preference::None << false;
    }

    void paletteFollows() {
        QFETCH(bool, follows);
        QFETCH(bool, ownChoiceDark);
        QFETCH(Preference, before);
        QFETCH(bool, darkBefore);
        QFETCH(Preference, after);
        QFETCH(bool, darkAfter);
        SystemTheme system;
        system.setPreference(before);
        Settings settings;
        settings.setSystemTheme(&system);
        settings.setDarkTheme(ownChoiceDark);
        settings.setThemeFollowsSystem(follows);
        QCOMPARE(PremiumTheme::instance()->isDark(), darkBefore);
        QCOMPARE(settings.systemIsDark(), before == Preference::Dark);

        QSignalSpy systemSaid(&settings, &Settings::systemIsDarkChanged);
        system.setPreference(after);
        QCOMPARE(PremiumTheme::instance()->isDark(), darkAfter);
        QCOMPARE(settings.systemIsDark(), after == Preference::Dark);
        QCOMPARE(systemSaid.isEmpty(), (before == Preference::Dark) == (after == Preference::Dark));
        // The user's own choice is kept for when the system is no longer followed.
        QCOMPARE(settings.isDarkTheme(), ownChoiceDark);
        settings.setThemeFollowsSystem(false);
        QCOMPARE(PremiumTheme::instance()->isDark(), ownChoiceDark);
    }

    // Without a stated preference the palette's window colour decides, and a change of the
    // platform's palette is followed.
    void withoutPreferenceThePaletteDecides() {
        SystemTheme system;
        QVERIFY(!system.isDark());
        QSignalSpy changed(&system, &SystemTheme::darkChanged);
        QGuiApplication::setPalette(paletteWithWindow(QColor(0x20, 0x22, 0x28)));
        QCOMPARE(changed.count(), 1);
        QVERIFY(system.isDark());
        // A stated preference goes before the palette.
        system.setPreference(Preference::Light);
        QVERIFY(!system.isDark());
        QGuiApplication::setPalette(paletteWithWindow(QColor(0xF0, 0xF0, 0xF0)));
        system.setPreference(Preference::None);
        QVERIFY(!system.isDark());
        QCOMPARE(changed.count(), 2);
    }

    // Chosen, the choice is an extra key of the store, kept across a restart; never chosen, the
    // store holds the keys it always had.
    void theChoiceIsKeptOnlyOnceMade() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        QVERIFY(waitFor(f.state->store()->save()));
        QVERIFY(!f.savedStore().contains(u"theme_follows_system"_s));

        f.state->settings()->setThemeFollowsSystem(true);
        QVERIFY(waitFor(f.state->store()->save()));
        QCOMPARE(f.savedStore().value(u"theme_follows_system"_s), QJsonValue(true));
        QCOMPARE(f.savedStore().value(u"is_dark_theme"_s), QJsonValue(false));

        PreferenceStore::closeAll();
        StateFixture again;
        again.state->store()->setPreferencePath(f.storePath());
        QVERIFY(again.startAndWait());
        QVERIFY(again.state->settings()->themeFollowsSystem());
        QVERIFY(!again.state->settings()->isDarkTheme());

        // Turned off again, the key stays, saying so.
        again.state->settings()->setThemeFollowsSystem(false);
        QVERIFY(waitFor(again.state->store()->save()));
        QCOMPARE(f.savedStore().value(u"theme_follows_system"_s), QJsonValue(false));
    }
};

QTEST_MAIN(SystemThemeTest)
#include "tst_systemtheme.moc"
