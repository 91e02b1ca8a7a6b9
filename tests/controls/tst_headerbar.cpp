#include "apikeystore.h"
#include "appsetup.h"
#include "chatscreenstate.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "modelcatalogue.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "settings.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The header bar of a started screen, and the settings sheet it opens.
struct Header {
    StateFixture f;
    ControlHarness h;
    QQuickItem *header = nullptr;

    bool setUp(const QByteArray &store = {}) {
        if (!store.isEmpty())
            f.writeStore(store);
        if (!f.startAndWait())
            return false;
        header = h.mount(u"HeaderBar.qml"_s, f.state.get(), {{u"width"_s, 900}});
        return header != nullptr;
    }
    ChatScreenState &state() { return *f.state; }
    QQuickItem *content() { return h.window()->contentItem(); }

    QObject *sheet() {
        for (QObject *child : header->findChildren<QObject *>()) {
            if (QByteArray(child->metaObject()->className()).startsWith("SettingsSheet"))
                return child;
        }
        return nullptr;
    }
    bool sheetOpen() { return sheet()->property("opened").toBool(); }
    // Closed, the exit transition over too.
    bool sheetGone() { return !sheet()->property("visible").toBool(); }
    bool openSheet() {
        clickItem(findButton(header, u"Settings"_s));
        return QTest::qWaitFor([&] { return sheetOpen(); });
    }
    QQuickItem *sheetItem(const char *type) {
        return findItem(content(),
                        [&](QQuickItem *item) { return item->inherits(type) && isShown(item); });
    }
    QQuickItem *themeSwitch() { return sheetItem("QQuickSwitch"); }
    QQuickItem *windowBox() { return sheetItem("QQuickComboBox"); }
    QQuickItem *urlField() { return findByObjectName(content(), u"urlField"_s); }
    QQuickItem *keyField() { return findByObjectName(content(), u"apiKeyField"_s); }
    QString themeLabel() {
        QQuickItem *label = findItem(content(), [](QQuickItem *item) {
            const QString text = item->property("text").toString();
            return item->inherits("QQuickText") && isShown(item) &&
                   (text == u"Dark theme"_s || text == u"Light theme"_s);
        });
        return label ? label->property("text").toString() : QString();
    }

    // Opens the drop-down and clicks the entry with that text.
    bool chooseWindow(const QString &entry) {
        clickItem(windowBox());
        auto *popup = windowBox()->property("popup").value<QObject *>();
        if (!QTest::qWaitFor([&] { return popup->property("opened").toBool(); }))
            return false;
        auto *list = popup->property("contentItem").value<QQuickItem *>();
        QQuickItem *choice = findItem(list, [&](QQuickItem *item) {
            return item->property("modelData").toString() == entry;
        });
        if (!choice)
            return false;
        clickItem(choice);
        return QTest::qWaitFor([&] { return !popup->property("opened").toBool(); });
    }

    void typeUrl(const QString &text) {
        clickItem(urlField());
        QTest::keyClick(h.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(h.window(), Qt::Key_Backspace);
        typeKeys(h.window(), text);
    }

    QJsonObject saved() {
        PreferenceStore::closeAll();
        return f.savedStore();
    }
};

} // namespace

class HeaderBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    void clearChatOnlyWithMessages() {
        Header t;
        QVERIFY(t.setUp());
        const PremiumTheme &theme = *PremiumTheme::instance();
        QQuickItem *clear = findByObjectName(t.header, u"clearChat"_s);
        QVERIFY(!clear->isEnabled());
        const QColor dimmed = clear->property("tint").value<QColor>();
        QCOMPARE(dimmed.rgb(), theme.textSecondary().rgb());
        QVERIFY(dimmed.alphaF() < 0.6);

        QVERIFY(commitMessages(t.state(), [&] {
            t.state().conversations()->appendMessage({timeBasedId(), u"Hello"_s, true});
        }));
        QVERIFY(clear->isEnabled());
        QCOMPARE(clear->property("tint").value<QColor>(), theme.accent());

        const QString title = t.state().conversations()->sessions().constFirst().title;
        clickItem(clear);
        QCOMPARE(t.state().conversations()->messageCount(), 0);
        QCOMPARE(t.state().conversations()->sessions().constFirst().title, title);
        QVERIFY(!clear->isEnabled());
    }

    void closingWithoutSavingChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << u"button"_s;
        QTest::newRow("Escape") << u"escape"_s;
        QTest::newRow("tap outside") << u"outside"_s;
    }
    void closingWithoutSavingChangesNothing() {
        QFETCH(QString, how);
        Header t;
        QVERIFY(t.setUp());
        QVERIFY(t.openSheet());
        QCOMPARE(t.themeLabel(), u"Light theme"_s);

        clickItem(t.themeSwitch());
        QCOMPARE(t.themeLabel(), u"Dark theme"_s);
        QVERIFY(!PremiumTheme::instance()->isDark());
        QVERIFY(t.chooseWindow(u"32 messages"_s));
        QCOMPARE(t.windowBox()->property("displayText").toString(), u"32 messages"_s);
        t.typeUrl(u"http://elsewhere:1"_s);

        if (how == u"button"_s) {
            clickItem(findItem(t.content(), [](QQuickItem *item) {
                return item->property("accessibleName").toString() == u"Close settings"_s;
            }));
        } else if (how == u"escape"_s) {
            QTest::keyClick(t.h.window(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(t.h.window(), Qt::LeftButton, {}, QPoint(10, 10));
        }
        QTRY_VERIFY(t.sheetGone());
        QVERIFY(!t.state().settings()->isDarkTheme());
        QVERIFY(!PremiumTheme::instance()->isDark());
        QCOMPARE(t.state().settings()->contextWindow(), 12);
        QCOMPARE(t.state().settings()->endpoint(), Settings::defaultEndpoint());
        QVERIFY(!QFile::exists(t.f.storePath()));

        // Opening again starts from the state, not from what was dropped.
        QVERIFY(t.openSheet());
        QCOMPARE(t.themeLabel(), u"Light theme"_s);
        QVERIFY(!t.themeSwitch()->property("checked").toBool());
        QCOMPARE(t.windowBox()->property("displayText").toString(), u"12 messages"_s);
        QCOMPARE(t.urlField()->property("text").toString(), Settings::defaultEndpoint());
    }

    // However it was closed, the sheet opens again fully: at the window's bottom edge, all of
    // it inside the window, opaque and shown, as the first time; at the smallest window the app
    // allows, a common one and a wide, low one.
    void reopensFullyEveryTime_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x480, the smallest") << QSize(640, 480);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("2000x600, wide and low") << QSize(2000, 600);
    }
    void reopensFullyEveryTime() {
        QFETCH(QSize, size);
        Header t;
        QVERIFY(t.setUp());
        QQuickWindow *window = t.h.window();
        const auto resizeTo = [&](QSize to) {
            window->resize(to);
            t.header->setWidth(to.width());
            return QTest::qWaitFor([&] { return window->contentItem()->size() == QSizeF(to); });
        };
        QVERIFY(resizeTo(size));

        // Empty when the sheet is where it should be; else where it is.
        const auto misplaced = [&]() -> QString {
            QObject *sheet = t.sheet();
            auto *item = sheet->property("contentItem").value<QQuickItem *>()->parentItem();
            const QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            const QRectF inside(0, 0, window->width(), window->height());
            const qreal slide = sheet->property("slide").toReal();
            const bool ok = sheet->property("opened").toBool() &&
                            sheet->property("visible").toBool() &&
                            sheet->property("opacity").toReal() == 1.0 && item->isVisible() &&
                            item->opacity() == 1.0 && slide == 0 && drawn.height() > 200 &&
                            inside.contains(drawn) && qAbs(drawn.bottom() - inside.bottom()) < 0.5;
            if (ok)
                return {};
            QString where;
            QDebug(&where) << "sheet at" << drawn << "slid by" << slide << "in" << inside
                           << "opacity" << sheet->property("opacity").toReal() << "visible"
                           << sheet->property("visible").toBool();
            return where;
        };
        const auto close = [&](const QString &how) {
            if (how == u"cross"_s) {
                clickItem(findItem(t.content(), [](QQuickItem *item) {
                    return item->property("accessibleName").toString() == u"Close settings"_s &&
                           isShown(item);
                }));
            } else if (how == u"Escape"_s) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else if (how == u"outside"_s) {
                QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
            } else {
                // Where the window is lower than the sheet, the button is scrolled into view
                // when it takes the keyboard focus.
                QQuickItem *save = findButton(t.content(), u"Save settings"_s);
                save->forceActiveFocus(Qt::TabFocusReason);
                const QRectF at = save->mapRectToScene(QRectF(0, 0, save->width(), save->height()));
                QVERIFY(QRectF(0, 0, window->width(), window->height()).contains(at));
                clickItem(save);
            }
        };

        QVERIFY(t.openSheet());
        QCOMPARE(misplaced(), QString());
        const QStringList ways{u"cross"_s, u"Escape"_s, u"Save settings"_s, u"outside"_s};
        for (int round = 1; round <= 3; ++round) {
            for (const QString &how : ways) {
                close(how);
                if (QTest::currentTestFailed())
                    return;
                QTRY_VERIFY2(t.sheetGone(), qPrintable(u"round %1, %2"_s.arg(round).arg(how)));
                QVERIFY(t.openSheet());
                QVERIFY2(misplaced().isEmpty(),
                         qPrintable(u"round %1, after %2: "_s.arg(round).arg(how) + misplaced()));
            }
        }

        // The window changes size while the sheet is open, and while it is closed.
        QVERIFY(resizeTo(size + QSize(100, 60)));
        QTRY_COMPARE(misplaced(), QString());
        close(u"Escape"_s);
        QTRY_VERIFY(t.sheetGone());
        QVERIFY(resizeTo(size));
        QVERIFY(t.openSheet());
        QCOMPARE(misplaced(), QString());
    }

    void theSixWindowChoices() {
        Header t;
        QVERIFY(t.setUp());
        QVERIFY(t.openSheet());
        QCOMPARE(t.windowBox()->property("model").toStringList(),
                 (QStringList{u"4 messages"_s, u"8 messages"_s, u"12 messages"_s, u"16 messages"_s,
                              u"24 messages"_s, u"32 messages"_s}));
        QCOMPARE(t.urlField()->property("placeholderText").toString(), Settings::defaultEndpoint());
    }

    void saving_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("window"); // empty: not chosen
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<int>("savedWindow");
        QTest::newRow("blank address stores the default")
            << u""_s << true << u"8 messages"_s << Settings::defaultEndpoint() << 8;
        QTest::newRow("surrounding spaces trimmed")
            << u"  http://10.0.0.2:11434  "_s << false << u""_s << u"http://10.0.0.2:11434"_s << 12;
        QTest::newRow("the same values still save")
            << Settings::defaultEndpoint() << false << u"12 messages"_s
            << Settings::defaultEndpoint() << 12;
    }
    void saving() {
        QFETCH(QString, typed);
        QFETCH(bool, toggle);
        QFETCH(QString, window);
        QFETCH(QString, endpoint);
        QFETCH(int, savedWindow);
        Header t;
        QVERIFY(t.setUp());
        QVERIFY(t.openSheet());
        if (toggle)
            clickItem(t.themeSwitch());
        if (!window.isEmpty())
            QVERIFY(t.chooseWindow(window));
        t.typeUrl(typed);
        QSignalSpy saved(t.state().store(), &StateStore::settingsSaved);

        clickItem(findButton(t.content(), u"Save settings"_s));
        // The palette changes with the click, before the save has finished.
        QCOMPARE(PremiumTheme::instance()->isDark(), toggle);
        QCOMPARE(t.state().settings()->endpoint(), endpoint);
        QCOMPARE(t.state().settings()->contextWindow(), savedWindow);
        QVERIFY(t.state().models()->status().isEmpty());
        QTRY_COMPARE(saved.count(), 1);
        QTRY_VERIFY(!t.sheetOpen());

        const QJsonObject store = t.saved();
        QCOMPARE(store.value(u"ollama_endpoint"_s).toString(), endpoint);
        QCOMPARE(store.value(u"context_window"_s).toInt(), savedWindow);
        QCOMPARE(store.value(u"is_dark_theme"_s).toBool(), toggle);
        // Never chosen, the attached files' choice writes no key.
        QVERIFY(!store.contains(u"attachments_sent"_s));
    }

    // "Attached files": shown only unless chosen; the choice is pending until saved, and only
    // a saved choice writes its key.
    void attachedFilesChoice() {
        Header t;
        QVERIFY(t.setUp());
        QVERIFY(t.openSheet());
        QQuickItem *box = findByObjectName(t.content(), u"attachmentsBox"_s);
        QVERIFY(box);
        QCOMPARE(box->property("model").toStringList(),
                 (QStringList{u"Shown only"_s, u"Sent with the question"_s}));
        QCOMPARE(box->property("displayText").toString(), u"Shown only"_s);
        const auto choose = [&] {
            box->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(t.h.window(), Qt::Key_Down);
            return box->property("displayText").toString() == u"Sent with the question"_s;
        };
        QVERIFY(choose());
        QTest::keyClick(t.h.window(), Qt::Key_Escape);
        QTRY_VERIFY(t.sheetGone());
        QVERIFY(!t.state().settings()->attachmentsSent());

        QVERIFY(t.openSheet());
        QCOMPARE(box->property("displayText").toString(), u"Shown only"_s);
        QVERIFY(choose());
        QSignalSpy saved(t.state().store(), &StateStore::settingsSaved);
        clickItem(findButton(t.content(), u"Save settings"_s));
        QVERIFY(t.state().settings()->attachmentsSent());
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(t.saved().value(u"attachments_sent"_s), QJsonValue(true));
    }

    // "Same as the system" and "Tell me when an answer is ready": pending like the rest, applied
    // by "Save settings" and then written as extra keys only when not at their defaults.
    void systemThemeAndNotices_data() {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<bool>("notifyOff");
        QTest::addColumn<bool>("save");
        QTest::newRow("follow the system") << true << false << true;
        QTest::newRow("notices off") << false << true << true;
        QTest::newRow("both, then closed") << true << true << false;
        QTest::newRow("neither") << false << false << true;
    }
    void systemThemeAndNotices() {
        QFETCH(bool, follow);
        QFETCH(bool, notifyOff);
        QFETCH(bool, save);
        Header t;
        QVERIFY(t.setUp());
        QVERIFY(t.openSheet());
        QQuickItem *followBox = findByObjectName(t.content(), u"followSystemBox"_s);
        QQuickItem *notifyBox = findByObjectName(t.content(), u"notifyBox"_s);
        QVERIFY(followBox && notifyBox);
        QVERIFY(!followBox->property("checked").toBool());
        QVERIFY(notifyBox->property("checked").toBool());
        QVERIFY(t.themeSwitch()->isEnabled());
        if (follow) {
            clickItem(followBox);
            // The switch shows the system's theme and cannot be moved.
            QVERIFY(!t.themeSwitch()->isEnabled());
            QCOMPARE(t.themeSwitch()->property("checked").toBool(),
                     t.state().settings()->systemIsDark());
        }
        if (notifyOff)
            clickItem(notifyBox);
        QVERIFY(!t.state().settings()->themeFollowsSystem());
        QVERIFY(t.state().settings()->notifyWhenAnswered());

        QSignalSpy saved(t.state().store(), &StateStore::settingsSaved);
        if (save)
            clickItem(findButton(t.content(), u"Save settings"_s));
        else
            QTest::keyClick(t.h.window(), Qt::Key_Escape);
        QTRY_VERIFY(t.sheetGone());
        QCOMPARE(t.state().settings()->themeFollowsSystem(), follow && save);
        QCOMPARE(t.state().settings()->notifyWhenAnswered(), !(notifyOff && save));
        if (!save) {
            QVERIFY(!QFile::exists(t.f.storePath()));
            return;
        }
        QCOMPARE(saved.count(), 1);
        const QJsonObject store = t.saved();
        QCOMPARE(store.contains(u"theme_follows_system"_s), follow);
        QCOMPARE(store.contains(u"notify_when_answered"_s), notifyOff);
        if (follow)
            QCOMPARE(store.value(u"theme_follows_system"_s), QJsonValue(true));
        if (notifyOff)
            QCOMPARE(store.value(u"notify_when_answered"_s), QJsonValue(false));
    }

    // The API key field is masked until the eye shows it; the key is saved apart from the
    // preferences, and without a keychain the sheet says it lasts for this run only.
    void apiKey() {
        Header t;
        QVERIFY(t.setUp());
        QVERIFY(t.openSheet());
        QQuickItem *field = t.keyField();
        QVERIFY(field && isShown(field));
        QCOMPARE(field->property("echoMode").toInt(), 2); // TextInput.Password
        clickItem(findByObjectName(t.content(), u"showApiKey"_s));
        QCOMPARE(field->property("echoMode").toInt(), 0); // TextInput.Normal
        clickItem(field);
        typeKeys(t.h.window(), u"sk-sheet"_s);
        QCOMPARE(field->property("text").toString(), u"sk-sheet"_s);
        clickItem(findButton(t.content(), u"Save settings"_s));
        QCOMPARE(ApiKeyStore::instance()->key(), u"sk-sheet"_s);
        QTRY_VERIFY(t.sheetGone());
        QVERIFY(!QJsonDocument(t.saved()).toJson().contains("sk-sheet"));

        // No keychain service runs here.
        QTRY_VERIFY(ApiKeyStore::instance()->runOnly());
        QVERIFY(t.openSheet());
        QCOMPARE(t.keyField()->property("text").toString(), u"sk-sheet"_s);
        QCOMPARE(t.keyField()->property("echoMode").toInt(), 2);
        QQuickItem *note = findByObjectName(t.content(), u"apiKeyRunOnly"_s);
        QVERIFY(note && isShown(note));
        QVERIFY(waitFor(ApiKeyStore::instance()->store(QString())));
    }

    void aRestoredWindowOutsideTheChoicesIsKept() {
        Header t;
        QVERIFY(t.setUp("{\"context_window\":20}"));
        QCOMPARE(t.state().settings()->contextWindow(), 20);
        QVERIFY(t.openSheet());
        QCOMPARE(t.windowBox()->property("displayText").toString(), u"20 messages"_s);
        QCOMPARE(t.windowBox()->property("currentIndex").toInt(), -1);
        clickItem(findButton(t.content(), u"Save settings"_s));
        QTRY_VERIFY(!t.sheetOpen());
        QCOMPARE(t.state().settings()->contextWindow(), 20);
        QCOMPARE(t.saved().value(u"context_window"_s).toInt(), 20);
    }
};

int main(int argc, char *argv[]) {
    // Nothing here may reach a keychain of the machine that runs the tests.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumora-test-bus");
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    HeaderBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_headerbar.moc"
