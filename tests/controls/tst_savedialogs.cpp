// The save dialogs of "Export as Markdown…" and "Export all…", as a user fills them in: Qt
// Quick's own file dialog (no platform dialog here), a name typed in its name field.
#include "appsetup.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Dialogs {
    StateFixture f;
    ControlHarness h;
    QTemporaryDir files;
    QQuickItem *root = nullptr;

    bool setUp() {
        const QList<ChatSession> sessions{ChatSession{u"1"_s,
                                                      u"Soup: a / recipe?"_s,
                                                      {{u"m"_s, u"Soup?"_s, true}},
                                                      Timestamp{1'700'000'000'000'000, false}}};
        f.writeStore(
            QJsonDocument(QJsonObject{
                              {u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(sessions))},
                              {u"active_session_id"_s, u"1"_s},
                          })
                .toJson());
        if (!f.startAndWait())
            return false;
        root = h.mount(u"TransferDialogs.qml"_s, f.state.get());
        if (!root)
            return false;
        // Each dialog starts in the test's folder. The controls were made before they were put
        // into the window, so the dialogs are told which window is theirs.
        for (QObject *dialog : root->findChildren<QObject *>()) {
            if (!dialog->property("fileMode").isValid())
                continue;
            dialog->setProperty("parentWindow", QVariant::fromValue<QWindow *>(h.window()));
            dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path()));
        }
        return QDir(files.path()).mkdir(u"sub"_s);
    }

    QQuickItem *nameField() {
        return findItem(h.window()->contentItem(), [](QQuickItem *item) {
            return item->objectName() == u"fileNameTextField"_s && isShown(item);
        });
    }
    QQuickItem *acceptButton() {
        return findItem(h.window()->contentItem(), [](QQuickItem *item) {
            const QString text = item->property("text").toString();
            return item->inherits("QQuickAbstractButton") && isShown(item) &&
                   (text == u"Open"_s || text == u"Save"_s);
        });
    }

    // Opens the dialog ("markdown" or "all") and waits for its name field.
    bool open(const QString &which) {
        if (which == u"markdown"_s)
            QMetaObject::invokeMethod(root, "exportMarkdown", Q_ARG(QVariant, u"1"_s));
        else
            QMetaObject::invokeMethod(root, "exportAll");
        // Qt Quick's own dialog is a popup of the window: open once its entrance is over.
        return QTest::qWaitFor([&] {
            const auto popups = h.window()->findChildren<QObject *>();
            const bool opened = std::any_of(popups.cbegin(), popups.cend(), [](QObject *o) {
                return o->inherits("QQuickPopup") && o->property("opened").toBool() &&
                       QByteArray(o->metaObject()->className()).contains("FileDialog");
            });
            return opened && nameField() && acceptButton();
        });
    }
    // Replaces the name field's text, key by key, and presses the accept button once.
    void typeAndAccept(const QString &typed) {
        // Near its left end: in this window Qt 6.4's dialog may lay its filter box over the
        // rest of the field.
        clickAt(nameField(), QPointF(12, nameField()->height() / 2));
        if (!nameField()->hasActiveFocus())
            QTest::qFail("the name field did not take the keys", __FILE__, __LINE__);
        QTest::keyClick(h.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(h.window(), Qt::Key_Backspace);
        typeKeys(h.window(), typed);
        clickItem(acceptButton());
    }
};

} // namespace

class SaveDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { PreferenceStore::closeAll(); }

    // The dialog suggests a name; pressing its button once writes that file.
    void theSuggestedName_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("name");
        QTest::newRow("Export as Markdown") << u"markdown"_s << u"Soup a recipe.md"_s;
        QTest::newRow("Export all") << u"all"_s << u"conversations.json"_s;
    }
    void theSuggestedName() {
        QFETCH(QString, which);
        QFETCH(QString, name);
        Dialogs d;
        QVERIFY(d.setUp());
        QVERIFY(d.open(which));
        QCOMPARE(d.nameField()->property("text").toString(), name);
        clickItem(d.acceptButton());
        QTRY_VERIFY(QFile::exists(d.files.filePath(name)));
        QTRY_VERIFY(d.f.state->conversations()->noticeText().startsWith(u"Exported"_s));
    }

    // What the user types in the name field: the file is written where it says, with the first
    // press of the dialog's button.
    void aTypedName_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("typed");   // "<dir>" stands for the dialog's folder
        QTest::addColumn<QString>("written"); // relative to the dialog's folder
        QTest::newRow("a name") << u"markdown"_s << u"notes.md"_s << u"notes.md"_s;
        QTest::newRow("a name without the suffix") << u"markdown"_s << u"notes"_s << u"notes.md"_s;
        QTest::newRow("a relative path") << u"markdown"_s << u"sub/x.md"_s << u"sub/x.md"_s;
        QTest::newRow("a full path") << u"markdown"_s << u"<dir>/sub/full.md"_s << u"sub/full.md"_s;
        QTest::newRow("all: a name") << u"all"_s << u"backup"_s << u"backup.json"_s;
        QTest::newRow("all: a relative path") << u"all"_s << u"sub/all.json"_s << u"sub/all.json"_s;
        QTest::newRow("all: a full path") << u"all"_s << u"<dir>/full.json"_s << u"full.json"_s;
    }
    void aTypedName() {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Dialogs d;
        QVERIFY(d.setUp());
        QVERIFY(d.open(which));
        d.typeAndAccept(QString(typed).replace(u"<dir>"_s, d.files.path()));
        QTRY_VERIFY2(QFile::exists(d.files.filePath(written)),
                     qPrintable(d.f.state->conversations()->noticeText()));
        QTRY_VERIFY(d.f.state->conversations()->noticeText().startsWith(u"Exported"_s));
        QFile file(d.files.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Soup?"));
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    SaveDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savedialogs.moc"
