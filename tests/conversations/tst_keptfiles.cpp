// The bytes questions were sent with, kept beside the store: written once, read back checked,
// and removed when no message names them any more.
#include "chatscreenstate.h"
#include "conversationlist.h"
#include "keptfiles.h"
#include "preferencestore.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(RecalledFiles::Problem)

namespace {

QString hexOf(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

ino_t inodeOf(const QString &path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

ChatSession conversation(const QString &id, QList<MessageFile> files) {
    ChatMessage asked{id + u"q"_s, u"What is in it?"_s, true};
    asked.files = std::move(files);
    return ChatSession{id,
                       u"Chat "_s + id,
                       {asked, {id + u"r"_s, u"This."_s, false}},
                       Timestamp{1'700'000'000'000'000 + id.toLongLong(), false}};
}

} // namespace

class KeptFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { PreferenceStore::closeAll(); }

    void theFolderIsBesideTheStore() {
        QCOMPARE(keptFilesFolder(u"/home/u/.config/Lumora/preferences.json"_s),
                 u"/home/u/.config/Lumora/attachments"_s);
    }

    // Each content once, named by its hash; a content kept already is not written again, and
    // the records say what was sent, in its order.
    void filesAreKeptByTheirHash() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"attachments"_s);
        const QByteArray text = "# Notes\nü\n";
        const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        const KeptFiles kept = keepFiles(folder, {{u"notes.md"_s, u"text/plain"_s, text},
                                                  {u"dot.png"_s, u"image/png"_s, png},
                                                  {u"copy.md"_s, u"text/plain"_s, text}});
        KeptFilesHold::release(kept.records);
        QCOMPARE(kept.error, QString());
        QCOMPARE(kept.records,
                 (QList<MessageFile>{{u"notes.md"_s, u"text/plain"_s, text.size(), hexOf(text)},
                                     {u"dot.png"_s, u"image/png"_s, png.size(), hexOf(png)},
                                     {u"copy.md"_s, u"text/plain"_s, text.size(), hexOf(text)}}));
        QStringList names{hexOf(text), hexOf(png)};
        names.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), names);
        const QString textPath = QDir(folder).filePath(hexOf(text));
        QCOMPARE(readAll(textPath), text);
        const ino_t before = inodeOf(textPath);
        const KeptFiles again = keepFiles(folder, {{u"other name.md"_s, u"text/plain"_s, text}});
        KeptFilesHold::release(again.records);
        QCOMPARE(inodeOf(textPath), before);
        // One cut short by something else is written again whole.
        QVERIFY(writeAll(textPath, text.first(3)));
        KeptFilesHold::release(keepFiles(folder, {{u"n"_s, u"text/plain"_s, text}}).records);
        QCOMPARE(readAll(textPath), text);

        const RecalledFiles recalled = recallFiles(folder, kept.records);
        QCOMPARE(recalled.problem, RecalledFiles::Problem::None);
        QCOMPARE(recalled.files.size(), 3);
        QCOMPARE(recalled.files.at(1).bytes, png);
        QCOMPARE(recalled.files.at(1).type, u"image/png"_s);
        QCOMPARE(recalled.files.at(2).name, u"copy.md"_s);
    }

    void aFolderThatCannotBeMadeIsSaid() {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(u"file"_s);
        QVERIFY(writeAll(blocker, "x"));
        const KeptFiles kept =
            keepFiles(blocker + u"/attachments"_s, {{u"a"_s, u"text/plain"_s, "a"}});
        KeptFilesHold::release(kept.records);
        QVERIFY(!kept.error.isEmpty());
        QCOMPARE(kept.records.size(), 1); // the question still lists what it was sent with
    }

    // A kept file that is gone, changed or swapped is never sent in its place: the reading
    // names it and gives nothing.
    void aFileNotAsKeptIsNamed_data() {
        QTest::addColumn<QByteArray>("replacement"); // empty: removed
        QTest::addColumn<RecalledFiles::Problem>("problem");
        QTest::newRow("removed") << QByteArray() << RecalledFiles::Problem::Missing;
        QTest::newRow("same size, other bytes")
            << QByteArray("BBBB") << RecalledFiles::Problem::Changed;
        QTest::newRow("shorter") << QByteArray("bb") << RecalledFiles::Problem::Changed;
        QTest::newRow("longer") << QByteArray("bbbbbb") << RecalledFiles::Problem::Changed;
    }

    void aFileNotAsKeptIsNamed() {
        QFETCH(QByteArray, replacement);
        QFETCH(RecalledFiles::Problem, problem);
        QTemporaryDir dir;
        const KeptFiles kept = keepFiles(dir.path(), {{u"a.txt"_s, u"text/plain"_s, "aaaa"},
                                                      {u"b.txt"_s, u"text/plain"_s, "bbbb"}});
        KeptFilesHold::release(kept.records);
        const QString path = dir.filePath(kept.records.at(1).sha256);
        if (replacement.isEmpty())
            QVERIFY(QFile::remove(path));
        else
            QVERIFY(writeAll(path, replacement));
        const RecalledFiles recalled = recallFiles(dir.path(), kept.records);
        QCOMPARE(recalled.problem, problem);
        QCOMPARE(recalled.name, u"b.txt"_s);
        QVERIFY(recalled.files.isEmpty());
    }

    // Deleting a conversation removes the kept files no other message names, once the delete
    // can no longer be undone; a file another conversation uses stays, and so does everything
    // while Undo is offered.
    void deletingRemovesUnusedFilesAfterTheUndo() {
        StateFixture f;
        const QString folder = keptFilesFolder(f.storePath());
        const KeptFiles kept = keepFiles(folder, {{u"own.txt"_s, u"text/plain"_s, "own"},
                                                  {u"shared.png"_s, u"image/png"_s, "shared"},
                                                  {u"other.txt"_s, u"text/plain"_s, "other"}});
        KeptFilesHold::release(kept.records);
        const MessageFile own = kept.records.at(0);
        const MessageFile shared = kept.records.at(1);
        const MessageFile other = kept.records.at(2);
        f.writeSessions({conversation(u"1"_s, {own, shared}), conversation(u"2"_s, {shared}),
                         conversation(u"3"_s, {other})});
        QVERIFY(f.startAndWait());
        ConversationList &list = *f.state->conversations();
        const auto keptNow = [&](const MessageFile &file) {
            return QFile::exists(QDir(folder).filePath(file.sha256));
        };

        list.deleteChat(u"1"_s);
        QVERIFY(list.noticeCanUndo());
        QTest::qWait(50);
        QVERIFY(keptNow(own));
        list.undoDelete();
        QTest::qWait(50);
        QVERIFY(keptNow(own));

        list.deleteChat(u"1"_s);
        list.dismissNotice(); // the undo time is over
        QTRY_VERIFY(!keptNow(own));
        QVERIFY(keptNow(shared));
        QVERIFY(keptNow(other));

        // A second delete ends the first one's undo; the last conversation is emptied, and
        // its files go the same way.
        list.deleteChat(u"2"_s);
        list.deleteChat(u"3"_s);
        QTRY_VERIFY(!keptNow(shared));
        QVERIFY(keptNow(other));
        list.dismissNotice();
        QTRY_VERIFY(!keptNow(other));
    }

    // Clear history has no undo: what only the emptied conversation named goes at once.
    void clearingRemovesUnusedFilesAtOnce() {
        StateFixture f;
        const QString folder = keptFilesFolder(f.storePath());
        const KeptFiles kept = keepFiles(folder, {{u"own.txt"_s, u"text/plain"_s, "own"},
                                                  {u"shared.png"_s, u"image/png"_s, "shared"}});
        KeptFilesHold::release(kept.records);
        f.writeSessions(
            {conversation(u"1"_s, kept.records), conversation(u"2"_s, {kept.records.at(1)})});
        QVERIFY(f.startAndWait());
        QCOMPARE(f.state->conversations()->activeSessionId(), u"1"_s);
        QVERIFY(clearAndSave(*f.state));
        QTRY_VERIFY(!QFile::exists(QDir(folder).filePath(kept.records.at(0).sha256)));
        QVERIFY(QFile::exists(QDir(folder).filePath(kept.records.at(1).sha256)));
    }

    // A question whose file is being kept holds it against a removal that counted the
    // messages before the question joined them.
    void aFileBeingKeptIsNotRemoved() {
        QTemporaryDir dir;
        const quint64 counted = KeptFilesHold::mark();
        const KeptFiles kept = keepFiles(dir.path(), {{u"a"_s, u"text/plain"_s, "held"}});
        const QString path = dir.filePath(kept.records.at(0).sha256);
        removeUnusedKeptFiles(dir.path(), {kept.records.at(0).sha256}, {}, counted);
        QVERIFY(QFile::exists(path));
        KeptFilesHold::release(kept.records);
        removeUnusedKeptFiles(dir.path(), {kept.records.at(0).sha256}, {}, counted);
        QVERIFY(QFile::exists(path)); // joined after that count
        removeUnusedKeptFiles(dir.path(), {kept.records.at(0).sha256}, {}, KeptFilesHold::mark());
        QVERIFY(!QFile::exists(path));
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    KeptFilesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keptfiles.moc"
