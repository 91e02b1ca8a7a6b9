// Conversations to and from files: Markdown for people, the saved form for another machine.
#include "chatjson.h"
#include "chatscreenstate.h"
#include "conversationfiles.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "sessiontransfer.h"
#include "testhelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a conversation whose time is a fixed base plus `minute`, so equal arguments give equal
// bytes when saved and the tests can rebuild an expected store from scratch.
ChatSession made(const QString &id, const QString &title, qint64 minute,
                 QList<ChatMessage> messages = {}) {
    // Seconds scaled to microseconds, plus 123 so the stamp is never a whole millisecond: minute 2
    // gives 1'700'000'120'000'123.
    return ChatSession{id, title, std::move(messages),
                       Timestamp{(qint64(1'700'000'000) + minute * 60) * 1'000'000 + 123, false}};
}

// The store keeps the conversations as one JSON string inside its own JSON object. Taking that
// string out as UTF-8 gives bytes that can be compared directly with what sessionsToJson()
// returns.
QByteArray savedSessions(const StateFixture &f) {
    return f.savedStore().value(u"chat_sessions"_s).toString().toUtf8();
}

// Turns a task with a value into one without, which run() passes to waitFor(). The value is stored
// when the awaited task ends, so `result` has to outlive this coroutine.
QCoro::Task<> into(QCoro::Task<bool> task, bool *result) {
    *result = co_await task;
}

// True when the wait succeeded and the task itself returned true. A plain false does not tell
// which of the two failed, so tests that expect a refusal check the notice as well.
bool run(QCoro::Task<bool> task) {
    bool result = false;
    // The order matters: waitFor() must have driven the task to its end before `result` is read.
    return waitFor(into(std::move(task), &result)) && result;
}

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as test functions; a slot ending in _data fills the table of rows
// for the function it is named after, which then runs once per row. Most tests write a store
// through a StateFixture, start the app state on it, run an import or export, and compare the
// notice and the bytes on disk.
class TransferTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also when a check has
    // failed and left the function early, so stores opened by one run are closed before the next
    // begins.
    void cleanup() { PreferenceStore::closeAll(); }

    void markdownOfAConversation() {
        const ChatSession s =
            made(u"1"_s, u"Reverse\na string"_s, 0,
                 {{u"a"_s, u"How do I reverse a string?"_s, true},
                  {u"b"_s, u"Like this:\n\n```python\nprint(s[::-1])\n```\n"_s, false},
                  // A fence left open stays inside its own message.
                  {u"c"_s, u"And in C?\n```c\nint main"_s, true},
                  {u"d"_s, u"**Bold** stays bold."_s, false}});
        // The line break in the title becomes a space, since a Markdown heading ends with its
        // line. The second message already ends in a newline and gets no second one. The third
        // gains a closing ``` after "int main"; without it the next "**Assistant**" would be shown
        // as code.
        QCOMPARE(sessionToMarkdown(s), u"# Reverse a string\n"
                                       "\n**You**\n\nHow do I reverse a string?\n"
                                       "\n**Assistant**\n\nLike this:\n\n```python\n"
                                       "print(s[::-1])\n```\n"
                                       "\n**You**\n\nAnd in C?\n```c\nint main\n```\n"
                                       "\n**Assistant**\n\n**Bold** stays bold.\n"_s);
    }

    // A question's files are listed under it, a line each, their names on one line; the files
    // themselves stay where they are kept.
    void markdownListsTheFilesOfEachQuestion() {
        ChatMessage asked{u"a"_s, u"What do these say?"_s, true};
        asked.files = {{u"notes.txt"_s, u"text/plain"_s, 21, QString(64, u'a')},
                       {u"scan\n2.pdf"_s, u"text/plain"_s, 5 * 1024 + 512, QString(64, u'b')},
                       {u"photo.jpg"_s, u"image/jpeg"_s, 3 * 1024 * 1024, QString(64, u'c')}};
        const ChatSession s =
            made(u"1"_s, u"Files"_s, 0, {asked, {u"b"_s, u"They say hello."_s, false}});
        // Sizes below 1024 are given in bytes; 5 * 1024 + 512 = 5632 bytes is 5.5 KiB, and 3 *
        // 1024 * 1024 is 3.0 MiB. The line break in "scan\n2.pdf" becomes a space, so the name
        // cannot split its list item.
        QCOMPARE(sessionToMarkdown(s), u"# Files\n"
                                       "\n**You**\n\nWhat do these say?\n"
                                       "\n- Attached file: notes.txt (21 bytes)\n"
                                       "- Attached file: scan 2.pdf (5.5 KiB)\n"
                                       "- Attached file: photo.jpg (3.0 MiB)\n"
                                       "\n**Assistant**\n\nThey say hello.\n"_s);
    }

    // Exported on one machine, imported on another that already has one of them: the others
    // are added with every byte of their saved form (a question's files among them); none is
    // replaced.
    void exportAllThenImportKeepsTheSavedForm() {
        QTemporaryDir files;
        const QString exported = files.filePath(u"all.json"_s);
        // Carries the rename flag and instructions as well, so the export is compared with these
        // members set.
        ChatSession renamed = made(u"2"_s, u"Named by hand"_s, 2, {{u"b"_s, u"two"_s, false}});
        renamed.renamed = true;
        renamed.instructions = u"You are a code reviewer."_s;
        ChatMessage asked{u"a"_s, u"ünï\ncode ```x```"_s, true};
        asked.files = {{u"nötes.txt"_s, u"text/plain"_s, 21, QString(64, u'e')}};
        const QList<ChatSession> mine{
            made(u"1"_s, u"One"_s, 1, {asked}),
            renamed,
            made(u"3"_s, u"Three"_s, 3),
        };
        StateFixture a;
        a.writeSessions(mine);
        QVERIFY(a.startAndWait());
        QVERIFY(run(a.state->files()->writeAll(exported)));
        QCOMPARE(readAll(exported), sessionsToJson(mine));
        QVERIFY(readAll(exported).contains("\"files\":[{\"name\":\"nötes.txt\""));
        // The exported file is byte for byte the string held in the store. Should the store file
        // be missing or empty, the right side is empty and the comparison fails.
        QCOMPARE(readAll(exported),
                 readAll(a.storePath()).isEmpty() ? QByteArray() : savedSessions(a));

        // Same id as `renamed` but another title, time and message: the import has to recognise a
        // conversation by its id and leave this one as it is.
        const ChatSession theirs = made(u"2"_s, u"Their own"_s, 9, {{u"z"_s, u"theirs"_s, true}});
        StateFixture b;
        b.writeSessions({made(u"9"_s, u"Nine"_s, 0), theirs});
        QVERIFY(b.startAndWait());
        QVERIFY(run(b.state->files()->readSessions(exported)));
        QCOMPARE(b.state->conversations()->noticeText(),
                 u"Imported 2 conversations; skipped 1 already here"_s);
        // Importing does not switch the user to one of the new conversations.
        QCOMPARE(b.state->conversations()->activeSessionId(), u"9"_s);
        // Those already present keep their places and the new ones follow in the order of the
        // file, not by time: the minutes run 0, 9, 1, 3.
        const QByteArray expected =
            sessionsToJson({made(u"9"_s, u"Nine"_s, 0), theirs, mine.at(0), mine.at(2)});
        QCOMPARE(savedSessions(b), expected);
        QCOMPARE(b.state->conversations()->sessions().at(2).messages.at(0).files, asked.files);

        // Imported again: nothing more.
        QVERIFY(run(b.state->files()->readSessions(exported)));
        // Ids 1, 2 and 3 are now all present. An import that adds nothing still counts as a
        // success, so run() gives true.
        QCOMPARE(b.state->conversations()->noticeText(),
                 u"Imported 0 conversations; skipped 3 already here"_s);
        QCOMPARE(savedSessions(b), expected);
    }

    void aFileNotOfTheSavedFormChangesNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("# Soup\n\n**You**\n\nhi\n");
        QTest::newRow("an object without conversations") << QByteArray(R"({"title":"x"})");
        // The outer object is valid and its member is a string, but the text in that string, `[{`,
        // is not JSON.
        QTest::newRow("an object whose conversations cannot be read")
            << QByteArray("{\"chat_sessions\":\"[{\"}");
        QTest::newRow("an object whose conversations are not a string")
            << QByteArray(R"({"chat_sessions":[]})");
        // The first element is complete and the second lacks updatedAt. One bad element refuses
        // the whole file, so the good one is not taken either.
        QTest::newRow("one element broken") << QByteArray(
            R"([{"id":"5","title":"ok","messages":[],"updatedAt":"2024-01-01T00:00:00.000"},)"
            R"({"id":"6","title":"no time","messages":[]}])");
        // The byte 0xFF cannot occur in UTF-8.
        QTest::newRow("not UTF-8") << QByteArray("[\"\xff\"]");
        QTest::newRow("empty file") << QByteArray();
    }
    void aFileNotOfTheSavedFormChangesNothing() {
        QFETCH(QByteArray, content);
        QTemporaryDir files;
        const QString path = files.filePath(u"wrong.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        StateFixture f;
        f.writeSessions({made(u"1"_s, u"One"_s, 1)});
        QVERIFY(f.startAndWait());
        const QByteArray before = readAll(f.storePath());
        QVERIFY(!run(f.state->files()->readSessions(path)));
        QCOMPARE(f.state->conversations()->noticeText(),
                 u"Nothing imported: wrong.json is not a file of exported conversations"_s);
        QCOMPARE(f.state->conversations()->sessions().size(), 1);
        // Lets the event loop run for a moment, so that a save started by mistake could reach the
        // disk before the bytes are compared.
        QTest::qWait(50);
        QCOMPARE(readAll(f.storePath()), before);
    }

    void aMissingFileIsReported() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        QVERIFY(!run(f.state->files()->readSessions(f.dir.filePath(u"nowhere.json"_s))));
        QVERIFY(f.state->conversations()->noticeText().startsWith(u"Could not import: "_s));
        QCOMPARE(f.state->conversations()->sessions().size(), 1);
    }

    // "Imported …" is said once the save holding them is on disk; before, what is under way.
    void theImportIsSaidDoneOnlyOnceOnDisk() {
        QTemporaryDir files;
        const QString path = files.filePath(u"all.json"_s);
        QList<ChatSession> theirs;
        for (int i = 0; i < 40; ++i)
            theirs.append(made(QString::number(100 + i), u"T"_s, i,
                               {{u"m"_s, QString(20000, QChar(u'a' + i % 26)), true}}));
        {
            // The enclosing block ends the file's life, which flushes and closes it; otherwise the
            // import below might read a partial file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sessionsToJson(theirs));
        }
        StateFixture f;
        f.writeSessions({made(u"1"_s, u"One"_s, 1)});
        QVERIFY(f.startAndWait());
        QStringList notices;
        QList<qsizetype> savedWhenTold;
        // The slot runs while the notice is being changed, so reading the store here records what
        // was on disk at the moment the user was told. An unreadable store counts as 0.
        connect(f.state->conversations(), &ConversationList::noticeChanged, this, [&] {
            notices.append(f.state->conversations()->noticeText());
            savedWhenTold.append(
                sessionsFromJson(savedSessions(f)).value_or(QList<ChatSession>()).size());
        });
        QVERIFY(run(f.state->files()->readSessions(path)));
        QCOMPARE(notices,
                 (QStringList{u"Importing all.json…"_s, u"Saving 40 imported conversations…"_s,
                              u"Imported 40 conversations"_s}));
        // The disk still holds the single original conversation during the first two notices, and
        // 1 + 40 = 41 at the last.
        QCOMPARE(savedWhenTold, (QList<qsizetype>{1, 1, 41}));
    }

    // Only a regular file of at most 512 MiB is read; anything else is refused at once, and
    // exports go on meanwhile.
    void whatIsNotAFileIsRefusedAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
#ifdef Q_OS_UNIX
        QTest::newRow("a link to /dev/zero") << u"zero"_s << u"is not a file but a device"_s;
        // Opening a pipe for reading normally blocks until someone opens it for writing, so the
        // kind of file has to be found out without such an open.
        QTest::newRow("a pipe no one writes to") << u"fifo"_s << u"is not a file but a device"_s;
        QTest::newRow("a device") << u"device"_s << u"is not a file but a device"_s;
#endif
        QTest::newRow("a folder") << u"folder"_s << u"is a folder"_s;
        QTest::newRow("600 MiB") << u"large"_s << u"is larger than 512 MiB"_s;
    }
    void whatIsNotAFileIsRefusedAtOnce() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir files;
        // The Unix device row replaces this path, so its notice names "null" instead of
        // "conversations.json".
        QString path = files.filePath(u"conversations.json"_s);
#ifdef Q_OS_UNIX
        if (kind == u"zero"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == u"device"_s)
            path = u"/dev/null"_s;
#endif
        if (kind == u"folder"_s)
            QVERIFY(QDir().mkpath(path));
        if (kind == u"large"_s) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sparse: nothing written, nothing held.
            QVERIFY(file.resize(qint64(600) * 1024 * 1024));
            file.seek(0);
            // Starts the file like a JSON array, so its first byte gives no ground for refusing
            // it; its size does.
            file.write("[");
        }

        StateFixture f;
        f.writeSessions({made(u"1"_s, u"One"_s, 1)});
        QVERIFY(f.startAndWait());
        const QByteArray before = readAll(f.storePath());
        QElapsedTimer took;
        took.start();
        QVERIFY(!run(f.state->files()->readSessions(path)));
        // A false from run() could also come from a wait that gave up; the time limit shows that
        // the refusal itself was quick.
        QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
        const QString notice = f.state->conversations()->noticeText();
        QVERIFY2(
            notice.startsWith(u"Could not import: %1 %2"_s.arg(QFileInfo(path).fileName(), reason)),
            qPrintable(notice));
        QCOMPARE(f.state->conversations()->sessions().size(), 1);
        QCOMPARE(readAll(f.storePath()), before);

        // An export right after is not held up.
        QVERIFY(run(f.state->files()->writeAll(files.filePath(u"out.json"_s))));
        QCOMPARE(readAll(files.filePath(u"out.json"_s)),
                 sessionsToJson(f.state->conversations()->sessions()));
    }

    // A copy the app kept of a store it could not wholly read is a file "Import…" takes: its
    // conversations come back.
    void aKeptCopyOfTheStoreIsImported_data() {
        QTest::addColumn<QByteArray>("otherMembers");
        QTest::newRow("the theme stored as a string") << QByteArray(R"("is_dark_theme":"true")");
        // Not a store at all for the app (it moves such a file aside whole), but its
        // conversations are readable.
        QTest::newRow("a value no store takes")
            << QByteArray(R"("context_window":1.5,"extra":{"a":[null]})");
    }
    void aKeptCopyOfTheStoreIsImported() {
        QFETCH(QByteArray, otherMembers);
        const QList<ChatSession> mine{made(u"1"_s, u"One"_s, 1, {{u"a"_s, u"ü \"q\"\n"_s, true}}),
                                      made(u"2"_s, u"Two"_s, 2)};
        StateFixture a;
        // Makes `{"chat_sessions":"…"}` and cuts off the last brace, so the row's raw members can
        // be added after a comma and the object closed again. The first row ends up as
        // `{"chat_sessions":"…","is_dark_theme":"true"}`.
        const QByteArray sessionsMember =
            QJsonDocument(
                QJsonObject{{u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(mine))}})
                .toJson(QJsonDocument::Compact)
                .chopped(1);
        a.writeStore(sessionsMember + "," + otherMembers + "}");
        QVERIFY(a.startAndWait());
        // Starting on such a store leaves one copy beside it under this name pattern; that copy is
        // what the second state imports.
        const QStringList kept =
            QDir(a.dir.path()).entryList({u"preferences.json.unread-*"_s}, QDir::Files);
        QCOMPARE(kept.size(), 1);

        StateFixture b;
        b.writeSessions({made(u"9"_s, u"Nine"_s, 0), mine.at(1)});
        QVERIFY(b.startAndWait());
        // The copy is a whole store object, not the bare array an export writes; the import
        // accepts both forms.
        QVERIFY(run(b.state->files()->readSessions(a.dir.filePath(kept.first()))));
        QCOMPARE(b.state->conversations()->noticeText(),
                 u"Imported 1 conversation; skipped 1 already here"_s);
        QCOMPARE(savedSessions(b),
                 sessionsToJson({made(u"9"_s, u"Nine"_s, 0), mine.at(1), mine.at(0)}));
    }

    void exportAsMarkdownWritesTheFile() {
        QTemporaryDir files;
        const QString path = files.filePath(u"soup.md"_s);
        StateFixture f;
        f.writeSessions({made(u"1"_s, u"Soup"_s, 1, {{u"a"_s, u"Soup?"_s, true}})});
        QVERIFY(f.startAndWait());
        QVERIFY(run(f.state->files()->writeMarkdown(u"1"_s, path)));
        QCOMPARE(readAll(path), "# Soup\n\n**You**\n\nSoup?\n");
        QCOMPARE(f.state->conversations()->noticeText(), u"Exported to soup.md"_s);
        // The folders in this path do not exist, so the write fails and the notice must change
        // from the earlier success to an error.
        QVERIFY(
            !run(f.state->files()->writeMarkdown(u"1"_s, files.filePath(u"no/such/dir/x.md"_s))));
        QVERIFY(f.state->conversations()->noticeText().startsWith(u"Could not export: "_s));
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    TransferTest test;
    // qExec() returns the number of failed tests, so the process exits with 0 when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transfer.moc"
