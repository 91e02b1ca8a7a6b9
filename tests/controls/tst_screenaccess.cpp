#include "appsetup.h"
#include "chatscreenstate.h"
#include "controlharness.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "settingsfolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isControl(QQuickItem *item) {
    for (const char *type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickTextArea",
                             "QQuickTextField", "QQuickSwitch"}) {
        if (item->inherits(type))
            return true;
    }
    return false;
}

// The controls a user can act on in the regions this area draws (the message list has its own
// tests); while a modal sheet is open, only the sheet's.
QList<QQuickItem *> actionableControls(QQuickWindow *window, bool modalOpen) {
    QList<QQuickItem *> controls;
    for (QQuickItem *region : findItems(window->contentItem(), [&](QQuickItem *item) {
             const QByteArray type = item->metaObject()->className();
             if (modalOpen)
                 return type.startsWith("QQuickOverlay");
             return type.startsWith("Sidebar") || type.startsWith("HeaderBar") ||
                    type.startsWith("InputBar");
         })) {
        controls += findItems(region, [](QQuickItem *item) {
            return isControl(item) && isShown(item) && item->isEnabled() &&
                   // Parts of a control (a combo box's inner text field) are not controls.
                   !(item->parentItem() && isControl(item->parentItem()));
        });
    }
    return controls;
}

QString describe(QQuickItem *item) {
    return QString::fromLatin1(item->metaObject()->className()) + u" \""_s +
           item->property("text").toString() + u'"';
}

} // namespace

class ScreenAccessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    void everyControlIsNamedAndReachedByTab_data() {
        QTest::addColumn<QString>("setting");
        QTest::newRow("as started") << u""_s;
        QTest::newRow("with chips and a conversation") << u"chips"_s;
        QTest::newRow("sidebar collapsed") << u"collapsed"_s;
        QTest::newRow("settings sheet open") << u"sheet"_s;
        QTest::newRow("a delete's notice with Undo") << u"undo"_s;
        QTest::newRow("a search typed") << u"search"_s;
    }
    void everyControlIsNamedAndReachedByTab() {
        QFETCH(QString, setting);
        QTemporaryDir dir;
        setSettingsFolder(dir.path());
        QQmlApplicationEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        auto *state = window->findChild<ChatScreenState *>();
        QSignalSpy restored(state, &ChatScreenState::restored);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(restored.count() > 0 || restored.wait(5000));

        // At start the keyboard focus is on the input bar's key listener.
        QVERIFY(window->activeFocusItem());
        QVERIFY(QByteArray(window->activeFocusItem()->metaObject()->className())
                    .startsWith("PromptKeyListener"));

        if (setting == u"chips"_s) {
            state->_takePickedFiles({QUrl::fromLocalFile(u"/tmp/a.txt"_s)});
            state->promptController()->setText(u"question"_s);
            QTest::qWait(2);
            state->_createNewChat();
        } else if (setting == u"collapsed"_s) {
            state->setSidebarCollapsed(true);
        } else if (setting == u"sheet"_s) {
            clickItem(findButton(window->contentItem(), u"Settings"_s));
        } else if (setting == u"undo"_s) {
            QTest::qWait(2);
            state->_createNewChat();
            state->_deleteChat(state->activeSessionId());
        } else if (setting == u"search"_s) {
            QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
            QVERIFY(window->activeFocusItem()->objectName() == u"searchField"_s);
            typeKeys(window, u"chat"_s);
            QTRY_COMPARE(state->searchQuery(), u"chat"_s);
        }
        QTest::qWait(400);

        const auto controls = actionableControls(window, setting == u"sheet"_s);
        QVERIFY(controls.size() >= 5);
        for (QQuickItem *control : controls) {
            QVERIFY2(!accessibleName(control).isEmpty(), qPrintable(describe(control)));
            QVERIFY2(control->activeFocusOnTab(), qPrintable(describe(control)));
        }

        // Tab goes round every one of them (none traps the focus).
        QSet<QQuickItem *> reached;
        for (int i = 0; i < 3 * controls.size() + 10; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
                if (controls.contains(item))
                    reached.insert(item);
            }
        }
        for (QQuickItem *control : controls)
            QVERIFY2(reached.contains(control), qPrintable(describe(control)));
        if (setting == u"undo"_s) {
            QVERIFY(std::any_of(controls.cbegin(), controls.cend(), [](QQuickItem *control) {
                return control->objectName() == u"undoDelete"_s;
            }));
        }
        setSettingsFolder({});
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    ScreenAccessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenaccess.moc"
