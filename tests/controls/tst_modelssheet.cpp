// The Models sheet as a keyboard and screen-reader user meets it, on the real screen against a
// loopback model server.
#include "appsetup.h"
#include "chatscreenstate.h"
#include "controlharness.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "modelmanager.h"
#include "modelrows.h"
#include "preferencestore.h"
#include "settingsfolder.h"
#include "statestore.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// An answer for "/api/ps" with one model in memory. Its name is one the server also lists, so the
// sheet has a row to offer the unload on.
const QByteArray kLoaded = "{\"models\":[{\"name\":\"loopback-small:latest\",\"size\":3419000000,"
                           "\"size_vram\":3419000000}]}";

// The real screen with its store naming a loopback model server.
struct Screen {
    // Members are destroyed from the last to the first, so the engine and its screen go before the
    // server they talk to and the folder that holds their store.
    QTemporaryDir dir;
    loopback::ModelServer server;
    QQmlApplicationEngine engine;
    // Both pointers belong to the loaded screen. They are null until start() gets past the engine
    // load, so a test checks start() before it uses them.
    QQuickWindow *window = nullptr;
    ChatScreenState *state = nullptr;

    // The order matters: the folder is set before the default path is asked for, the server
    // listens before its base URL is written, and the store is on disk before the engine loads the
    // screen.
    bool start() {
        setSettingsFolder(dir.path());
        if (!server.listen())
            return false;
        // QFile creates the file but not its parent folders.
        QDir().mkpath(QFileInfo(PreferenceStore::defaultPath()).absolutePath());
        QFile store(PreferenceStore::defaultPath());
        if (!store.open(QIODevice::WriteOnly))
            return false;
        store.write(QJsonDocument(QJsonObject{{u"ollama_endpoint"_s, server.baseUrl()}}).toJson());
        // Closing flushes the buffered bytes, so the screen loaded below finds the whole JSON.
        store.close();
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        if (engine.rootObjects().size() != 1)
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        state = window->findChild<ChatScreenState *>();
        // The spy counts from here on. The signal may come while the window is being activated, so
        // the count is looked at first: wait() alone would then sit out its five seconds for a
        // second signal.
        QSignalSpy restored(state->store(), &StateStore::restored);
        if (!QTest::qWaitForWindowActive(window) || !(restored.count() > 0 || restored.wait(5000)))
            return false;
        // The list is asked for after the restore, so that the request goes to the stored address.
        // The wait ends when the list equals the server's own, not merely when some list is there.
        state->models()->load();
        return QTest::qWaitFor(
            [&] { return state->models()->availableModels() == server.models(); }, 6000);
    }
    // The body runs before the members go, so the stores are closed while the temporary folder
    // still exists.
    ~Screen() {
        PreferenceStore::closeAll();
        setSettingsFolder({});
    }

    QObject *sheet() const { return window->findChild<QObject *>(u"modelsSheet"_s); }
    bool sheetOpen() const { return sheet()->property("opened").toBool(); }
    // Hidden items do not match, so a null result also means "not on show". The tests wait on it
    // both for an item to appear and for it to go.
    QQuickItem *find(const QString &name) const {
        return findItem(window->contentItem(), [&](QQuickItem *item) {
            return item->objectName() == name && isShown(item);
        });
    }
    // Tabs until `item` has the keys; false when it never gets them.
    bool tabTo(QQuickItem *item) const {
        // The bound ends the loop when the item is outside the Tab chain. No key is sent if the
        // item has the focus already.
        for (int i = 0; i < 40 && !item->hasActiveFocus(); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        return item->hasActiveFocus();
    }
};

bool isControl(QQuickItem *item) {
    // inherits() goes up the chain of base classes by name, so a QML type built on a button counts
    // as one, and no private Qt header is needed.
    for (const char *type : {"QQuickAbstractButton", "QQuickTextField", "QQuickComboBox"}) {
        if (item->inherits(type))
            return true;
    }
    return false;
}

} // namespace

class ModelsSheetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "Manage models…" ends the selector's list and opens the sheet; the chosen model stays.
    void theSelectorOpensTheSheet() {
        Screen screen;
        QVERIFY(screen.start());
        // Read before the click, as "Manage models…" is an entry of the same list and must not
        // become the chosen model.
        const QString chosen = screen.state->models()->selectedModel();
        QQuickItem *selector = findByType(screen.window->contentItem(), "ModelSelector");
        clickItem(selector);
        // An open popup is drawn in the window's overlay, not under the selector, so its entries
        // are reached through the property.
        auto *popup = selector->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickItem *manage =
            findItem(popup->property("contentItem").value<QQuickItem *>(), [](QQuickItem *item) {
                return item->property("modelData").toString() == u"Manage models…"_s;
            });
        QVERIFY(manage);
        QCOMPARE(accessibleName(manage), u"Manage models…"_s);
        clickItem(manage);
        QTRY_VERIFY(screen.sheetOpen());
        QCOMPARE(screen.state->models()->selectedModel(), chosen);
        // The shown text is compared as well as the model, since a combo box could keep showing
        // the entry that was clicked.
        QTRY_COMPARE(selector->property("displayText").toString(), chosen);
        // Watching is tied to the sheet: on while it is open, and off again after Escape.
        QVERIFY(screen.state->modelManager()->watching());
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!screen.sheetOpen());
        QVERIFY(!screen.state->modelManager()->watching());
    }

    // The Settings sheet tells the server's version beside the base URL and opens the sheet.
    void theSettingsTellTheVersionAndOpenTheSheet() {
        Screen screen;
        QVERIFY(screen.start());
        clickItem(findButton(screen.window->contentItem(), u"Settings"_s));
        // The version has to come from the server, so the text is retried until it is there.
        QTRY_COMPARE(screen.find(u"serverVersion"_s)->property("text").toString(),
                     u"Connected to server 0.12.6"_s);
        QQuickItem *manage = screen.find(u"manageModels"_s);
        QCOMPARE(accessibleName(manage), u"Manage models…"_s);
        QVERIFY(screen.tabTo(manage));
        QTest::keyClick(screen.window, Qt::Key_Space);
        QTRY_VERIFY(screen.sheetOpen());
    }

    // With models, a model in memory and a pull under way: every control has a name and Tab
    // reaches it; the progress is read as a progress bar with its value.
    void everyControlIsNamedAndReached() {
        Screen screen;
        QVERIFY(screen.start());
        // Both answers are queued before the sheet opens and the pull is typed, so they are
        // waiting when the requests come.
        screen.server.enqueue("/api/ps", loopback::ModelServer::jsonAnswer(200, kLoaded));
        loopback::Answer pull;
        pull.contentType = "application/x-ndjson";
        // The pace keeps the second piece, with "success", from arriving during the test. The pull
        // stands at the first piece, 250 of 1000, for all the checks below.
        pull.pace = 10min;
        pull.pieces = {"{\"status\":\"pulling manifest\"}\n{\"status\":\"pulling aaaa\",\"digest\":"
                       "\"sha256:aaaa\",\"total\":1000,\"completed\":250}\n",
                       "{\"status\":\"success\"}\n"};
        screen.server.enqueue("/api/pull", pull);
        QMetaObject::invokeMethod(screen.sheet(), "open");
        QTRY_VERIFY(screen.sheetOpen());
        QQuickItem *field = screen.find(u"pullField"_s);
        QVERIFY(field->hasActiveFocus());
        // The newline at the end is the Return that submits the name.
        typeKeys(screen.window, u"llama3.2:3b\n"_s);
        QTRY_COMPARE(screen.state->modelManager()->pullFraction(), 0.25);
        QTRY_COMPARE(screen.state->modelManager()->loaded()->rowCount(), 1);
        // Time for the new rows and the progress bar to be laid out before the controls are
        // collected.
        QTest::qWait(100);

        QQuickItem *bar = screen.find(u"pullProgress"_s);
        QVERIFY(bar);
        QAccessibleInterface *reading = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(reading->role(), QAccessible::ProgressBar);
        QCOMPARE(reading->text(QAccessible::Name), u"Pull progress of llama3.2:3b: 25%"_s);
        QCOMPARE(bar->property("value").toDouble(), 0.25);

        // The sheet is a popup, so searching the overlay leaves out the controls of the screen
        // behind it.
        QQuickItem *overlay = findByType(screen.window->contentItem(), "QQuickOverlay");
        const QList<QQuickItem *> controls = findItems(overlay, [](QQuickItem *item) {
            return isControl(item) && isShown(item) && item->isEnabled() &&
                   !(item->parentItem() && isControl(item->parentItem()));
        });
        QStringList names;
        for (QQuickItem *control : controls) {
            names.append(accessibleName(control));
            QVERIFY2(control->activeFocusOnTab(), qPrintable(accessibleName(control)));
        }
        // These names must be among those found; further controls are allowed. Both models offer a
        // delete, and the one in memory an unload too.
        for (const QString &name :
             {u"Model to pull"_s, u"Cancel pull"_s, u"Close models"_s,
              u"Delete loopback-small:latest"_s, u"Delete loopback-large:7b"_s,
              u"Unload loopback-small:latest"_s})
            QVERIFY2(names.contains(name), qPrintable(names.join(u", "_s)));
        QSet<QQuickItem *> reached;
        // Enough presses for more than one round wherever the focus starts: six controls give 3 *
        // 6 + 10 = 28.
        for (int i = 0; i < 3 * controls.size() + 10; ++i) {
            QTest::keyClick(screen.window, Qt::Key_Tab);
            // The focus may sit on an inner part of a control, so its parents are searched too.
            for (QQuickItem *item = screen.window->activeFocusItem(); item;
                 item = item->parentItem()) {
                if (controls.contains(item))
                    reached.insert(item);
            }
        }
        for (QQuickItem *control : controls)
            QVERIFY2(reached.contains(control), qPrintable(accessibleName(control)));

        // The pull goes on with the sheet closed: the selector keeps a mark of it.
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!screen.sheetOpen());
        QVERIFY(screen.state->modelManager()->pulling());
        QQuickItem *selector = findByType(screen.window->contentItem(), "ModelSelector");
        // With the sheet gone, the selector's description is where a screen reader still learns of
        // the pull.
        QCOMPARE(QAccessible::queryAccessibleInterface(selector)->text(QAccessible::Description),
                 u"Pulling llama3.2:3b, 25%"_s);
        QVERIFY(isShown(findByObjectName(selector, u"pullMark"_s)));
    }

    // The delete asks first, naming the model; the keys start on the safe answer.
    void theDeleteAsksFirst() {
        Screen screen;
        QVERIFY(screen.start());
        QMetaObject::invokeMethod(screen.sheet(), "open");
        QTRY_VERIFY(screen.sheetOpen());
        QTRY_VERIFY(screen.find(u"deleteModel"_s));
        // The first delete button on show; the title checked below proves that it is the one of
        // loopback-small.
        QQuickItem *remove = screen.find(u"deleteModel"_s);
        QVERIFY(screen.tabTo(remove));
        QTest::keyClick(screen.window, Qt::Key_Space);
        QTRY_VERIFY(screen.find(u"deleteTitle"_s));
        QCOMPARE(screen.find(u"deleteTitle"_s)->property("text").toString(),
                 u"Delete “loopback-small:latest”?"_s);
        QTRY_VERIFY(screen.find(u"keepModel"_s)->hasActiveFocus());
        // Escape keeps the model, and the Models sheet stays.
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!screen.find(u"deleteTitle"_s));
        QVERIFY(screen.sheetOpen());
        // Going back must leave the server untouched, not just close the question.
        QVERIFY(screen.server.requestsFor("/api/delete").isEmpty());

        screen.server.enqueue("/api/delete", loopback::ModelServer::jsonAnswer(200, {}));
        // The server's list shrinks before the delete is confirmed, so a list asked for afterwards
        // no longer has the deleted model.
        screen.server.setModels({u"loopback-large:7b"_s});
        // The same button serves again, since nothing was deleted and its row is still there.
        QVERIFY(screen.tabTo(remove));
        QTest::keyClick(screen.window, Qt::Key_Space);
        QTRY_VERIFY(screen.find(u"confirmDelete"_s));
        QCOMPARE(accessibleName(screen.find(u"confirmDelete"_s)),
                 u"Delete loopback-small:latest"_s);
        clickItem(screen.find(u"confirmDelete"_s));
        QTRY_COMPARE(screen.server.requestsFor("/api/delete").size(), 1);
        QTRY_COMPARE(screen.state->models()->availableModels(),
                     QStringList{u"loopback-large:7b"_s});
        // The selection has to end on a model that still exists.
        QTRY_COMPARE(screen.state->models()->selectedModel(), u"loopback-large:7b"_s);
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    ModelsSheetTest test;
    // The result is the number of failed tests, so the process exits with 0 when they all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modelssheet.moc"
