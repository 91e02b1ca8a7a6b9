/*
 * Loads the application's real Main.qml over a temporary settings folder and checks the window,
 * the change from the light to the saved dark theme, and how the four parts of the screen are
 * placed. The folder and its store file must be in place before the engine loads, because the
 * state created by the QML reads them. A second test builds a ChatScreenState without any QML and
 * checks what its destruction takes along. The theme is shared by the whole process, so cleanup()
 * puts the light palette back.
 */
#include "appsetup.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "scrollcontroller.h"
#include "settingsfolder.h"
#include "statestore.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The app's store path when `dir` is its settings folder.
QString storeIn(const QTemporaryDir &dir) {
    return dir.filePath(u"preferences.json"_s);
}

// A failing QVERIFY leaves only this function: the calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The class name of a type defined in QML carries a generated suffix, as in Sidebar_QMLTYPE_12, so
// only its beginning is compared. The first match wins; null means there is none.
QQuickItem *findItem(QObject *root, const char *typeName) {
    for (QQuickItem *item : root->findChildren<QQuickItem *>()) {
        if (QByteArray(item->metaObject()->className()).startsWith(typeName))
            return item;
    }
    return nullptr;
}

} // namespace

class ScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    void theShellAndItsOneScreen() {
        QTemporaryDir dir;
        setSettingsFolder(dir.path());
        writeFile(storeIn(dir), "{\"is_dark_theme\":true}");

        QQmlApplicationEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), u"Lumora AI Chat"_s);
        QCOMPARE(window->property("font").value<QFont>().family(), u"Inter Tight"_s);
        QVERIFY(window->width() >= 1000 && window->height() >= 700);

        auto *state = window->findChild<ChatScreenState *>();
        QVERIFY(state);
        QCOMPARE(state->store()->preferencePath(), storeIn(dir));
        // Until the restore has been applied the screen is light, even with dark saved.
        QVERIFY(!PremiumTheme::instance()->isDark());
        // No event loop has run since load(), so a restore reported from the loop cannot have
        // slipped past before the spy listens.
        QSignalSpy restored(state->store(), &StateStore::restored);
        QVERIFY(restored.wait(5000));
        QVERIFY(PremiumTheme::instance()->isDark());
        // The store file holds only the theme, so the one conversation here was not read from it.
        QCOMPARE(state->conversations()->sessions().size(), 1);
        // The shell's page colour was taken once, from the light palette.
        QCOMPARE(window->color(), QColor::fromRgba(PremiumThemePalette::light.backgroundPrimary));

        // Sidebar at the left; header, list and input bar stacked in the column beside it.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *sidebar = findItem(window, "Sidebar");
        QQuickItem *header = findItem(window, "HeaderBar");
        QQuickItem *list = findItem(window, "ChatArea");
        QQuickItem *input = findItem(window, "InputBar");
        QVERIFY(sidebar && header && list && input);
        // The items have different parents, so their boxes are compared in scene coordinates; the
        // 0.5 below allows for fractional positions.
        const auto box = [](QQuickItem *i) { return i->mapRectToScene(i->boundingRect()); };
        QVERIFY(box(sidebar).right() <= box(header).left() + 0.5);
        QVERIFY(box(header).bottom() <= box(list).top() + 0.5);
        QVERIFY(box(list).bottom() <= box(input).top() + 0.5);
        QVERIFY(box(list).height() > box(header).height());
        setSettingsFolder({});
    }

    void shutdownDetachesThePromptListener() {
        auto state = std::make_unique<ChatScreenState>();
        // A QPointer turns null when its object is destroyed, which shows the deletion without
        // touching the freed object.
        QPointer<Composer> prompt = state->composer();
        QPointer<ScrollController> scroll = state->scrollController();
        state.reset();
        QVERIFY(prompt.isNull());
        QVERIFY(scroll.isNull());
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    ScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen.moc"
