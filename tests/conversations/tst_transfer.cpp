// Conversations to and from files: Markdown for people, the saved form for another machine.
#include "chatjson.h"
#include "chatscreenstate.h"
#include "preferencestore.h"
#include "sessiontransfer.h"
#include "testhelpers.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

ChatSession made(const QString &id, const QString &title, qint64 minute,
                 QList<ChatMessage> messages = {}) {
    return ChatSession{id, title, std::move(messages),
                       Timestamp{(qint64(1'700'000'000) + minute * 60) * 1'000'000 + 123, false}};
}

QByteArray savedSessions(const StateFixture &f) {
    return f.savedStore().value(u"chat_sessions"_s).toString().toUtf8();
}

void writeSessions(const StateFixture &f, const QList<ChatSession> &sessions) {
    f.writeStore(
        QJsonDocument(QJsonObject{
                          {u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(sessions))},
                          {u"active_session_id"_s, sessions.first().id},
                      })
            .toJson());
}

QCoro::Task<> into(QCoro::Task<bool> task, bool *result) {
    *result = co_await task;
}

bool run(QCoro::Task<bool> task) {
    bool result = false;
    return waitFor(into(std::move(task), &result)) && result;
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TransferTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { PreferenceStore::closeAll(); }

    void markdownOfAConversation() {
        const ChatSession s =
            made(u"1"_s, u"Reverse\na string"_s, 0,
                 {{u"a"_s, u"How do I reverse a string?"_s, true},
                  {u"b"_s, u"Like this:\n\n```python\nprint(s[::-1])\n```\n"_s, false},
                  // A fence left open stays inside its own message.
                  {u"c"_s, u"And in C?\n```c\nint main"_s, true},
                  {u"d"_s, u"**Bold** stays bold."_s, false}});
        QCOMPARE(sessionToMarkdown(s), u"# Reverse a string\n"
                                       "\n**You**\n\nHow do I reverse a string?\n"
                                       "\n**Assistant**\n\nLike this:\n\n```python\n"
                                       "print(s[::-1])\n```\n"
                                       "\n**You**\n\nAnd in C?\n```c\nint main\n```\n"
                                       "\n**Assistant**\n\n**Bold** stays bold.\n"_s);
    }

    // Exported on one machine, imported on another that already has one of them: the others
    // are added with every byte of their saved form; none is replaced.
    void exportAllThenImportKeepsTheSavedForm() {
        QTemporaryDir files;
        const QString exported = files.filePath(u"all.json"_s);
        ChatSession renamed = made(u"2"_s, u"Named by hand"_s, 2, {{u"b"_s, u"two"_s, false}});
        renamed.renamed = true;
        const QList<ChatSession> mine{
            made(u"1"_s, u"One"_s, 1, {{u"a"_s, u"ünï\ncode ```x```"_s, true}}),
            renamed,
            made(u"3"_s, u"Three"_s, 3),
        };
        StateFixture a;
        writeSessions(a, mine);
        QVERIFY(a.startAndWait());
        QVERIFY(run(a.state->_exportAll(exported)));
        QCOMPARE(readAll(exported), sessionsToJson(mine));
        QCOMPARE(readAll(exported),
                 readAll(a.storePath()).isEmpty() ? QByteArray() : savedSessions(a));

        const ChatSession theirs = made(u"2"_s, u"Their own"_s, 9, {{u"z"_s, u"theirs"_s, true}});
        StateFixture b;
        writeSessions(b, {made(u"9"_s, u"Nine"_s, 0), theirs});
        QVERIFY(b.startAndWait());
        QVERIFY(run(b.state->_importSessions(exported)));
        QCOMPARE(b.state->noticeText(), u"Imported 2 conversations; skipped 1 already here"_s);
        QCOMPARE(b.state->activeSessionId(), u"9"_s);
        const QByteArray expected =
            sessionsToJson({made(u"9"_s, u"Nine"_s, 0), theirs, mine.at(0), mine.at(2)});
        QCOMPARE(savedSessions(b), expected);

        // Imported again: nothing more.
        QVERIFY(run(b.state->_importSessions(exported)));
        QCOMPARE(b.state->noticeText(), u"Imported 0 conversations; skipped 3 already here"_s);
        QCOMPARE(savedSessions(b), expected);
    }

    void aFileNotOfTheSavedFormChangesNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("# Soup\n\n**You**\n\nhi\n");
        QTest::newRow("an object") << QByteArray(R"({"chat_sessions":"[]"})");
        QTest::newRow("one element broken") << QByteArray(
            R"([{"id":"5","title":"ok","messages":[],"updatedAt":"2024-01-01T00:00:00.000"},)"
            R"({"id":"6","title":"no time","messages":[]}])");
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
        writeSessions(f, {made(u"1"_s, u"One"_s, 1)});
        QVERIFY(f.startAndWait());
        const QByteArray before = readAll(f.storePath());
        QVERIFY(!run(f.state->_importSessions(path)));
        QCOMPARE(f.state->noticeText(),
                 u"Nothing imported: wrong.json is not a file of exported conversations"_s);
        QCOMPARE(f.state->sessions().size(), 1);
        QTest::qWait(50);
        QCOMPARE(readAll(f.storePath()), before);
    }

    void aMissingFileIsReported() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        QVERIFY(!run(f.state->_importSessions(f.dir.filePath(u"nowhere.json"_s))));
        QVERIFY(f.state->noticeText().startsWith(u"Could not import: "_s));
        QCOMPARE(f.state->sessions().size(), 1);
    }

    void exportAsMarkdownWritesTheFile() {
        QTemporaryDir files;
        const QString path = files.filePath(u"soup.md"_s);
        StateFixture f;
        writeSessions(f, {made(u"1"_s, u"Soup"_s, 1, {{u"a"_s, u"Soup?"_s, true}})});
        QVERIFY(f.startAndWait());
        QVERIFY(run(f.state->_exportMarkdown(u"1"_s, path)));
        QCOMPARE(readAll(path), "# Soup\n\n**You**\n\nSoup?\n");
        QCOMPARE(f.state->noticeText(), u"Exported to soup.md"_s);
        QVERIFY(!run(f.state->_exportMarkdown(u"1"_s, files.filePath(u"no/such/dir/x.md"_s))));
        QVERIFY(f.state->noticeText().startsWith(u"Could not export: "_s));
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    TransferTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transfer.moc"
