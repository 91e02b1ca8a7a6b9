// The names of export files: the name a save dialog suggests, and the path its answer stands for.
#include "chatjson.h"
#include "chatscreenstate.h"
#include "conversationfiles.h"
#include "conversationlist.h"
#include "exportnames.h"
#include "preferencestore.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One short user message and a constant timestamp, so sessions built here differ in nothing but id
// and title.
ChatSession made(const QString &id, const QString &title) {
    return ChatSession{
        id, title, {{u"m"_s, u"hello"_s, true}}, Timestamp{1'700'000'000'000'000, false}};
}

} // namespace

// Two table-driven tests check markdownFileName() and savePathFor() as plain functions; the last
// test then runs both ideas through a started state and looks for the files on disk.
class ExportNamesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot after each test function and each data row, also after a failed one,
    // so a store opened by one case is not carried into the next.
    void cleanup() { PreferenceStore::closeAll(); }

    void suggestedNames_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("a plain title") << u"Trip to Rome"_s << u"Trip to Rome.md"_s;
        QTest::newRow("accents and emoji kept") << u"Crème brûlée 😀"_s << u"Crème brûlée 😀.md"_s;
        // A separator turns into a space instead of vanishing, so the words around it stay apart.
        QTest::newRow("path separators") << u"a/b\\c"_s << u"a b c.md"_s;
        // Forbidden characters become spaces, runs of spaces shrink to one, and the ends are
        // trimmed: the colon, space and "<" after Q leave a single space.
        QTest::newRow("what Windows forbids")
            << u"Q: <why> \"so\" | what? *"_s << u"Q why so what.md"_s;
        QTest::newRow("line breaks and tabs")
            << u"first\nsecond\r\n\tthird"_s << u"first second third.md"_s;
        // Unlike line breaks, these characters go without a space in their place. U+202E makes the
        // text after it display right to left, so "gnp.exe" would look like "exe.png". The _s
        // literal carries its length, so the text does not end at the embedded null.
        QTest::newRow("control and bidirectional characters")
            << u"a\u0000b\u0007c\u202Egnp.exe"_s << u"abcgnp.exe.md"_s;
        QTest::newRow("dots and spaces at the ends") << u" ..hidden. . "_s << u"hidden.md"_s;
        QTest::newRow("dots inside kept") << u"v1.2 notes"_s << u"v1.2 notes.md"_s;
        // Nothing is left after replacing and trimming, so the fallback name steps in.
        QTest::newRow("only forbidden characters") << u"/// ??? ..."_s << u"conversation.md"_s;
        QTest::newRow("empty") << QString() << u"conversation.md"_s;
        QTest::newRow("a device name of Windows") << u"con"_s << u"conversation.md"_s;
        // Windows reserves these names with an extension too, so the part before the dot decides;
        // the row above shows that case does not matter.
        QTest::newRow("a device name with an extension") << u"LPT1.txt"_s << u"conversation.md"_s;
        QTest::newRow("a longer word is no device") << u"Console"_s << u"Console.md"_s;
        QTest::newRow("cut at 80") << u"x"_s.repeated(100) << u"x"_s.repeated(80) + u".md"_s;
        // The emoji takes two UTF-16 units, the 80th and 81st. A plain cut at 80 would keep half
        // of it, so the whole emoji goes and 79 units remain.
        QTest::newRow("the cut never splits a pair")
            << u"x"_s.repeated(79) + u"😀tail"_s << u"x"_s.repeated(79) + u".md"_s;
        // The first 80 units end in ". ", so trimming has to happen after the cut as well, which
        // leaves 78.
        QTest::newRow("no dot or space left by the cut")
            << u"x"_s.repeated(78) + u". tail"_s << u"x"_s.repeated(78) + u".md"_s;
        QTest::newRow("a default title") << u"Chat 3"_s << u"Chat 3.md"_s;
    }
    void suggestedNames() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(markdownFileName(title), name);
    }

    // The dialog's answer (its selectedFile and currentFolder) as a path. The relative forms are
    // those Qt 6.4's own dialog gives for a name typed in its name field: the folder's path, "/"
    // and the typed text, parsed as a URL, with the suffix added to the URL's path.
    void savePaths_data() {
        QTest::addColumn<QUrl>("chosen");
        QTest::addColumn<QUrl>("folder");
        QTest::addColumn<QString>("path");
        const QUrl docs = QUrl::fromLocalFile(u"/home/me/docs"_s);
        // Asked at run time, because the expected path for "~" depends on the account running the
        // test.
        const QString home = QDir::homePath();
        QTest::newRow("an absolute file URL")
            << QUrl(u"file:///tmp/out/notes.md"_s) << docs << u"/tmp/out/notes.md"_s;
        QTest::newRow("an absolute file URL without the suffix")
            << QUrl(u"file:///tmp/out/notes"_s) << docs << u"/tmp/out/notes.md"_s;
        QTest::newRow("a relative name")
            << QUrl(u"notes.md"_s) << docs << u"/home/me/docs/notes.md"_s;
        QTest::newRow("a relative name without the suffix")
            << QUrl(u"notes"_s) << docs << u"/home/me/docs/notes.md"_s;
        QTest::newRow("a relative path with a subfolder")
            << QUrl(u"sub/notes.md"_s) << docs << u"/home/me/docs/sub/notes.md"_s;
        QTest::newRow("a relative path going up")
            << QUrl(u"../notes.md"_s) << docs << u"/home/me/notes.md"_s;
        QTest::newRow("another suffix kept")
            << QUrl(u"notes.txt"_s) << docs << u"/home/me/docs/notes.txt"_s;
        // An empty path is the answer for "no file named"; the folder alone is never returned as a
        // target.
        QTest::newRow("empty") << QUrl() << docs << QString();
        QTest::newRow("a folder, not a file") << QUrl(u"sub/"_s) << docs << QString();
        // What Qt 6.4's dialog gives.
        QTest::newRow("6.4: a typed name")
            << QUrl(u"/home/me/docs/notes.md"_s) << docs << u"/home/me/docs/notes.md"_s;
        // Without a scheme QUrl counts this as relative although its path starts at the root.
        // Simply joining it to the folder would repeat /home/me/docs.
        QTest::newRow("6.4: a typed relative path")
            << QUrl(u"/home/me/docs/sub/x.txt"_s) << docs << u"/home/me/docs/sub/x.txt"_s;
        // Taking "/home/me/docs/" off the front leaves "/tmp/abs.md", a full path that replaces
        // the folder.
        QTest::newRow("6.4: a typed full path")
            << QUrl(u"/home/me/docs//tmp/abs.md"_s) << docs << u"/tmp/abs.md"_s;
        QTest::newRow("6.4: a typed path from home")
            << QUrl(u"/home/me/docs/~/h.md"_s) << docs << home + u"/h.md"_s;
        QTest::newRow("6.4: a typed path going up")
            << QUrl(u"/home/me/docs/../tmp/r.md"_s) << docs << u"/home/me/tmp/r.md"_s;
        // The typed "a#b" parses as path "a" and fragment "b", so the dialog's suffix lands on the
        // path: "a.md#b". The suffix is taken out there, the parts are rejoined, and ".md" goes to
        // the end.
        QTest::newRow("6.4: a name with # (the suffix landed before it)")
            << QUrl(u"/home/me/docs/a.md#b"_s) << docs << u"/home/me/docs/a#b.md"_s;
        // After the "#" a "?" is ordinary fragment text. Once the misplaced ".md" is out and %20
        // is decoded, the name already ends in ".md", so no second one is added.
        QTest::newRow("6.4: a name with ? and #")
            << QUrl(u"/home/me/docs/a b.md#c?d%20.md"_s) << docs << u"/home/me/docs/a b#c?d .md"_s;
        // Here the split falls inside the folder's own name, so the folder can be recognised only
        // after the stray ".md" is removed from "C.md#".
        QTest::newRow("6.4: a folder with # in its name")
            << QUrl(u"/home/me/C.md#/notes"_s) << QUrl::fromLocalFile(u"/home/me/C#"_s)
            << u"/home/me/C#/notes.md"_s;
        QTest::newRow("6.4: a folder with ? in its name")
            << QUrl(u"/home/me/q.md?x/a#b"_s) << QUrl::fromLocalFile(u"/home/me/q?x"_s)
            << u"/home/me/q?x/a#b.md"_s;
        // The folder's real name contains the characters "%41", which parsing turned into "A". The
        // result must take the folder's spelling from `folder`, not from the chosen URL.
        QTest::newRow("6.4: a folder with % in its name")
            << QUrl(u"/home/me/pA sp/notes.md"_s) << QUrl::fromLocalFile(u"/home/me/p%41 sp"_s)
            << u"/home/me/p%41 sp/notes.md"_s;
        // Folder "/", the joining "/" and the typed "/tmp/abs.md" make three slashes, which QUrl
        // reads as an empty host followed by the path.
        QTest::newRow("6.4: in the root folder, a full path")
            << QUrl(u"///tmp/abs.md"_s) << QUrl(u"file:///"_s) << u"/tmp/abs.md"_s;
    }
    void savePaths() {
        QFETCH(QUrl, chosen);
        QFETCH(QUrl, folder);
        QFETCH(QString, path);
        QCOMPARE(savePathFor(chosen, folder, u"md"_s), path);
    }

    // The state takes the dialog's answer: a name relative to the folder writes the file there;
    // an answer that names no file says so.
    void exportsTakeTheDialogsAnswer() {
        // Declared before the fixture, so it is destroyed after it and the folder outlives the
        // state that writes there.
        QTemporaryDir files;
        StateFixture f;
        f.writeSessions({made(u"1"_s, u"Soup: a / recipe"_s)});
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        const QUrl folder = QUrl::fromLocalFile(files.path());
        QCOMPARE(s.files()->suggestedExportFile(u"1"_s, folder),
                 QUrl::fromLocalFile(files.filePath(u"Soup a recipe.md"_s)));
        // An empty id asks for the name of the file that holds all conversations.
        QCOMPARE(s.files()->suggestedExportFile(QString(), folder),
                 QUrl::fromLocalFile(files.filePath(u"conversations.json"_s)));

        s.files()->exportMarkdown(u"1"_s, QUrl(u"notes"_s), folder);
        // The QTRY macros keep processing events while they poll, so the file and the notice may
        // appear after the call has returned.
        QTRY_VERIFY(QFile::exists(files.filePath(u"notes.md"_s)));
        QTRY_COMPARE(s.conversations()->noticeText(), u"Exported to notes.md"_s);

        // The form Qt 6.4's dialog gives, into a subfolder.
        QVERIFY(QDir(files.path()).mkdir(u"sub"_s));
        s.files()->exportAll(QUrl(files.path() + u"/sub/all.json"_s), folder);
        QTRY_VERIFY(QFile::exists(files.filePath(u"sub/all.json"_s)));
        QTRY_COMPARE(s.conversations()->noticeText(), u"Exported 1 conversations to all.json"_s);

        s.files()->exportAll(QUrl(u"everything"_s), folder);
        QTRY_VERIFY(QFile::exists(files.filePath(u"everything.json"_s)));

        // Compared without polling: the refusal must be in the notice by the time the call
        // returns.
        s.files()->exportMarkdown(u"1"_s, QUrl(), folder);
        QCOMPARE(s.conversations()->noticeText(), u"Could not export: no file name was given"_s);
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    ExportNamesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exportnames.moc"
