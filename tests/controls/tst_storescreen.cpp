// The whole screen's part in keeping the store: closing the window waits for an import and its
// save, and the store's notice opens the folder of the copy it names.
#include "appsetup.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "controlharness.h"
#include "conversationfiles.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "settingsfolder.h"
#include "statestore.h"

#include <QDesktopServices>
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

namespace {

// `count` conversations of `messages` messages of a few KB each, ids from `firstId`.
QList<ChatSession> history(int count, int messages, int firstId) {
    QList<ChatSession> sessions;
    for (int i = 0; i < count; ++i) {
        QList<ChatMessage> list;
        for (int m = 0; m < messages; ++m)
            list.append(
                {QString::number(m), QString(3000, QChar(u'a' + (i + m) % 26)), m % 2 == 0});
        sessions.append(
            {QString::number(firstId + i), u"Imported %1"_s.arg(i), list, Timestamp::now()});
    }
    return sessions;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The app's window over a settings folder of its own.
struct Window {
    explicit Window(const QTemporaryDir &dir) { setSettingsFolder(dir.path()); }
    ~Window() { setSettingsFolder({}); }

    bool load() {
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        if (engine.rootObjects().size() != 1)
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        state = window ? window->findChild<ChatScreenState *>() : nullptr;
        if (!state)
            return false;
        // Listened for before the window is waited for: the restore may end meanwhile.
        QSignalSpy restored(state->store(), &StateStore::restored);
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        return restored.count() > 0 || restored.wait(10000);
    }
    QQuickItem *item(const char *name) const {
        return findByObjectName(window->contentItem(), QString::fromLatin1(name));
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    ChatScreenState *state = nullptr;
};

QString storeIn(const QTemporaryDir &dir) {
    return dir.filePath(u"preferences.json"_s);
}

QList<ChatSession> savedSessions(const QTemporaryDir &dir) {
    QFile file(storeIn(dir));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject store = QJsonDocument::fromJson(file.readAll()).object();
    return sessionsFromJson(store.value(u"chat_sessions"_s).toString().toUtf8())
        .value_or(QList<ChatSession>());
}

} // namespace

class StoreScreenTest : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void openedUrl(const QUrl &url) { _opened.append(url); }

private:
    QList<QUrl> _opened;

private Q_SLOTS:
    void initTestCase() {
        // Closing the last window must not end the test's own event loop.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    // Closed while an import is read, closed again, told to keep waiting: the window closes
    // by itself once the import is on disk.
    void closingDuringAnImportWaitsUntilItIsSaved() {
        QTemporaryDir dir;
        const QList<ChatSession> imported = history(150, 20, 1000);
        const QString file = dir.filePath(u"all.json"_s);
        writeFile(file, sessionsToJson(imported));

        Window w(dir);
        QVERIFY(w.load());
        w.state->files()->importSessions(QUrl::fromLocalFile(file));
        w.window->close();
        QVERIFY(w.window->isVisible());
        QVERIFY(w.state->store()->savingBeforeClose());
        QTRY_VERIFY(w.item("savingTitle") && isShown(w.item("savingTitle")));
        QCOMPARE(w.item("savingTitle")->property("text").toString(), u"Saving…"_s);
        QVERIFY(!w.item("leaveNow") || !isShown(w.item("leaveNow")));

        // A second close asks.
        w.window->close();
        QVERIFY(w.window->isVisible());
        QVERIFY(w.state->store()->leaveAsked());
        QTRY_VERIFY(w.item("leaveNow") && isShown(w.item("leaveNow")) &&
                    isShown(w.item("keepWaiting")));
        QCOMPARE(w.item("savingTitle")->property("text").toString(), u"Leave without waiting?"_s);
        clickItem(w.item("keepWaiting"));
        QVERIFY(!w.state->store()->leaveAsked());
        QVERIFY(w.state->store()->savingBeforeClose());

        QTRY_VERIFY_WITH_TIMEOUT(!w.window->isVisible(), 30000);
        QVERIFY(!w.state->store()->leftBeforeSaved());
        // On disk as the window closed: the one conversation made at start, then the import.
        const QList<ChatSession> saved = savedSessions(dir);
        QCOMPARE(saved.size(), imported.size() + 1);
        QCOMPARE(sessionsToJson(saved.mid(1)), sessionsToJson(imported));
        QCOMPARE(w.state->conversations()->noticeText(), u"Imported 150 conversations"_s);
    }

    void leavingNowClosesAtOnce() {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"all.json"_s);
        writeFile(file, sessionsToJson(history(150, 20, 1000)));
        Window w(dir);
        QVERIFY(w.load());
        w.state->files()->importSessions(QUrl::fromLocalFile(file));
        w.window->close();
        w.window->close();
        QTRY_VERIFY(w.item("leaveNow") && isShown(w.item("leaveNow")));
        clickItem(w.item("leaveNow"));
        QVERIFY(!w.window->isVisible());
        QVERIFY(w.state->store()->leftBeforeSaved());
        QVERIFY(!w.state->store()->finishSaves()); // exit does not wait
        // (The app then ends at once; here the import is let finish before the next test.)
        QTRY_VERIFY_WITH_TIMEOUT(w.state->conversations()->noticeText().startsWith(u"Imported"_s),
                                 30000);
    }

    // Nothing under way: the window closes at the first close, saying nothing.
    void closingWhenAllIsSavedClosesAtOnce() {
        QTemporaryDir dir;
        Window w(dir);
        QVERIFY(w.load());
        w.window->close();
        QVERIFY(!w.window->isVisible());
        QVERIFY(!w.state->store()->savingBeforeClose());
    }

    // A setting of the wrong type: the conversations are restored, and the notice names the
    // setting reset and opens the folder of the copy kept.
    void theStoreNoticeOpensTheFolderOfTheCopy() {
        QTemporaryDir dir;
        const QList<ChatSession> mine = history(2, 1, 1);
        writeFile(storeIn(dir),
                  QJsonDocument(QJsonObject{
                                    {u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(mine))},
                                    {u"is_dark_theme"_s, u"true"_s},
                                })
                      .toJson());
        Window w(dir);
        QVERIFY(w.load());
        QCOMPARE(w.state->conversations()->sessions().size(), 2);
        QTRY_VERIFY(w.item("openStoreFolder") && isShown(w.item("openStoreFolder")));
        const QString notice = w.state->store()->notice();
        QVERIFY2(notice.startsWith(u"Some saved data could not be read and was reset: the theme. "
                                   "A copy was kept in "_s),
                 qPrintable(notice));
        _opened.clear();
        QDesktopServices::setUrlHandler(u"file"_s, this, "openedUrl");
        clickItem(w.item("openStoreFolder"));
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QCOMPARE(_opened, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    StoreScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storescreen.moc"
