// Renaming a conversation by hand, and undoing a delete.
#include "chatjson.h"
#include "chatscreenstate.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The timestamp counts microseconds: minute 10 becomes (1'700'000'000 + 600) * 1'000'000. The base
// keeps the times fixed, so the saved text can be compared byte for byte.
ChatSession made(const QString &id, const QString &title, qint64 minute,
                 QList<ChatMessage> messages = {}) {
    return ChatSession{id, title, std::move(messages),
                       Timestamp{(qint64(1'700'000'000) + minute * 60) * 1'000'000, false}};
}

// Three conversations in creation order; the active one is "2".
QList<ChatSession> three() {
    // Minutes 10, 30 and 20 disagree with creation order on purpose: a list rebuilt by time would
    // not read 1, 2, 3. "3" has no messages, so an empty list is stored too.
    return {
        made(u"1"_s, u"Soup"_s, 10, {{u"m1"_s, u"Soup?"_s, true}, {u"m2"_s, u"Boil"_s, false}}),
        made(u"2"_s, u"Rome"_s, 30, {{u"m3"_s, u"A trip to Rome"_s, true}}),
        made(u"3"_s, u"Chat 3"_s, 20),
    };
}

// Has to run before startAndWait(), so that the state finds these conversations when it loads.
void writeSessions(const StateFixture &f, const QList<ChatSession> &sessions,
                   const QString &active) {
    // The conversations are stored as JSON text inside a JSON string, not as a nested array, which
    // is why savedSessions() reads them back with toString().
    f.writeStore(
        QJsonDocument(QJsonObject{
                          {u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(sessions))},
                          {u"active_session_id"_s, active},
                      })
            .toJson());
}

// Points at the element in the list itself, so look it up again after a change rather than keeping
// the pointer. An unknown id gives null, and the tests use the result unchecked, so they pass ids
// they know to be listed.
const ChatSession *byId(const ChatScreenState &s, const QString &id) {
    for (const ChatSession &c : s.conversations()->sessions())
        if (c.id == id)
            return &c;
    return nullptr;
}

// Appends a user message through commitMessages(), which also runs the title rule and saves; its
// result has to be checked.
bool ask(ChatScreenState &s, const QString &question) {
    return commitMessages(s, [&] {
        s.conversations()->appendMessage({timeBasedId(), question, true});
    });
}

// Gives the inner JSON text as it stands in the store. A missing key reads as empty bytes, so a
// QTRY_ check simply goes on polling.
QByteArray savedSessions(const StateFixture &f) {
    return f.savedStore().value(u"chat_sessions"_s).toString().toUtf8();
}

} // namespace

// QTest runs the private slots in the order they are declared, and a slot ending in _data supplies
// the rows for the one it is named after. Tests that need a state build their own StateFixture, so
// no conversation carries over from one to the next.
class RenameUndoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, when the local fixture is already gone, so that no
    // open store is carried into the next one.
    void cleanup() { PreferenceStore::closeAll(); }

    // The stored form of a conversation nobody renamed is what it always was; a renamed one
    // carries one member more, which an older reader skips.
    void onlyRenamedConversationsCarryTheMark() {
        ChatSession plain = made(u"7"_s, u"Chat 1"_s, 0, {{u"m"_s, u"hi"_s, true}});
        const QByteArray plainJson = sessionToJson(plain);
        // The whole text is compared, which pins the order of the members as well as the absence
        // of "renamed".
        QCOMPARE(plainJson, QByteArray(R"({"id":"7","title":"Chat 1","messages":[{"id":"m",)"
                                       R"("content":"hi","isUser":true}],"updatedAt":")") +
                                plain.updatedAt.toIsoString().toUtf8() + "\"}");
        ChatSession renamed = plain;
        renamed.renamed = true;
        const QByteArray renamedJson = sessionToJson(renamed);
        // Checking the end of the text pins the mark as the last member, after "updatedAt".
        QVERIFY(renamedJson.endsWith(R"(,"renamed":true})"));
        // The renamed one comes first, so a mark that leaked from one conversation to the next
        // while reading would show up in the plain one.
        const auto back = sessionsFromJson("[" + renamedJson + "," + plainJson + "]");
        QVERIFY(back);
        QVERIFY(back->at(0).renamed);
        QVERIFY(!back->at(1).renamed);
        QCOMPARE(sessionsToJson(*back), "[" + renamedJson + "," + plainJson + "]");

        ChatSession instructed = renamed;
        instructed.instructions = u"Answer in German"_s;
        const QByteArray instructedJson = sessionToJson(instructed);
        // With both members present the mark comes before the instructions.
        QVERIFY(instructedJson.endsWith(R"(,"renamed":true,"instructions":"Answer in German"})"));
        const auto read = sessionsFromJson("[" + instructedJson + "]");
        QVERIFY(read);
        QCOMPARE(read->at(0).instructions, instructed.instructions);
    }

    void aRenameOutlivesTheTitleRuleAndARestart() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        const QString id = s.conversations()->activeSessionId();
        const Timestamp before = byId(s, id)->updatedAt;

        // Three spaces trim to nothing, so the call returns false and must leave both the title
        // and the mark alone.
        QVERIFY(!s.conversations()->renameSession(id, u"   "_s)); // an empty name is refused
        QCOMPARE(byId(s, id)->title, u"Chat 1"_s);
        QVERIFY(!byId(s, id)->renamed);

        // Still starting with "Chat", which the first question would replace.
        QVERIFY(s.conversations()->renameSession(id, u"  Chat about tea \n"_s));
        // The line break turns into a space first, then both ends are trimmed.
        QCOMPARE(byId(s, id)->title, u"Chat about tea"_s);
        QCOMPARE(byId(s, id)->updatedAt, before); // the row keeps its place
        // Saving happens in the background, so the store is polled instead of read once.
        QTRY_VERIFY(savedSessions(f).contains(R"("title":"Chat about tea")"));

        // This is the first question, and the title begins with "Chat": without the mark the title
        // would become "Green or black?".
        QVERIFY(ask(s, u"Green or black?"_s));
        QCOMPARE(byId(s, id)->title, u"Chat about tea"_s);

        // The restart needs this order: the old state goes first, then the stores it used are
        // closed, and the new state is given the same path before it starts and loads.
        f.state.reset();
        PreferenceStore::closeAll();
        f.state = std::make_unique<ChatScreenState>();
        f.state->store()->setPreferencePath(f.storePath());
        QVERIFY(f.startAndWait());
        // Clearing makes the next question a first question again, so the title rule gets another
        // chance. The title can now only survive through the mark that was read from the file.
        QVERIFY(clearAndSave(*f.state));
        QVERIFY(ask(*f.state, u"Oolong?"_s));
        QCOMPARE(byId(*f.state, id)->title, u"Chat about tea"_s);
    }

    // Names are one line: the rule itself, as a table.
    void oneLineNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // Ten letters twenty times make 200 UTF-16 units, the longest name that is kept.
        const QString twoHundred = QString(u"abcdefghij"_s).repeated(20);
        QTest::newRow("ordinary text unchanged")
            << u"Trip to Rome, día 2 😀"_s << u"Trip to Rome, día 2 😀"_s;
        QTest::newRow("spaces at the ends kept (callers trim)") << u"  a  "_s << u"  a  "_s;
        QTest::newRow("LF") << u"first\nsecond"_s << u"first second"_s;
        QTest::newRow("CR") << u"first\rsecond"_s << u"first second"_s;
        // CR LF must be recognised as a pair before single breaks are replaced, or it would give
        // two spaces. The next row has the same two characters in the other order, which are two
        // breaks.
        QTest::newRow("CR LF is one break") << u"first\r\nsecond"_s << u"first second"_s;
        QTest::newRow("LF CR is two") << u"first\n\rsecond"_s << u"first  second"_s;
        QTest::newRow("two breaks, two spaces") << u"a\n\nb"_s << u"a  b"_s;
        QTest::newRow("VT and FF") << u"a\vb\fc"_s << u"a b c"_s;
        QTest::newRow("NEL") << u"a\u0085b"_s << u"a b"_s;
        QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s << u"a b c"_s;
        QTest::newRow("tab") << u"a\tb"_s << u"a b"_s;
        // The _s literal carries its length, so the NUL is part of the string and does not end it.
        QTest::newRow("NUL and BEL removed") << u"a\u0000b\u0007c"_s << u"abc"_s;
        // Only the ESC character itself goes; the "[31m" after it is ordinary text and stays.
        QTest::newRow("ESC and DEL removed") << u"a\u001B[31mb\u007F"_s << u"a[31mb"_s;
        // U+0085 lies in the same range but counts as a line break, so it becomes a space in the
        // row above while these two vanish.
        QTest::newRow("C1 controls removed") << u"a\u0080b\u009Fc"_s << u"abc"_s;
        QTest::newRow("bidirectional override")
            << u"first\nsecond\u202Egnp.exe"_s << u"first secondgnp.exe"_s;
        QTest::newRow("every embedding, override and isolate")
            << u"\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee\u2066f\u2067g\u2068h\u2069"_s << u"abcdefgh"_s;
        QTest::newRow("marks that are not overrides kept")
            << u"a\u200Eb\u200Fc\u061Cd"_s << u"a\u200Eb\u200Fc\u061Cd"_s;
        QTest::newRow("only removed characters") << u"\u0000\u202E\u2066"_s << QString();
        QTest::newRow("exactly 200") << twoHundred << twoHundred;
        QTest::newRow("201 cut to 200") << twoHundred + u'x' << twoHundred;
        // 250 units go in. Removing the 50 controls first leaves all 200 letters; cutting first
        // would leave only 150.
        QTest::newRow("counted after removal")
            << u"\u0007"_s.repeated(50) + twoHundred << twoHundred;
        // 199 units and a pair make 201. Cutting at 200 would keep half of the emoji, so the name
        // ends at 199.
        QTest::newRow("a pair that would end at 201 is left out")
            << twoHundred.left(199) + u"😀"_s << twoHundred.left(199);
        // 198 units and a pair make exactly 200, so the emoji fits and only the "x" is dropped.
        QTest::newRow("a pair ending at 200 is kept")
            << twoHundred.left(198) + u"😀x"_s << twoHundred.left(198) + u"😀"_s;
    }
    void oneLineNames() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(oneLineName(text), name);
        QVERIFY(oneLineName(text).size() <= kLongestName);
    }

    // A name typed by the user is stored on one line, trimmed; one with nothing left is refused.
    void aTypedNameIsStoredOnOneLine_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("as typed") << u"Tea notes"_s << u"Tea notes"_s;
        QTest::newRow("line breaks and overrides")
            << u"first\u0000\u0007\nsecond\u202Egnp.exe"_s << u"first secondgnp.exe"_s;
        // Trimming has to come after the line is made: BEL is no white space, so trimming first
        // would stop at it and the break behind it would leave a leading space.
        QTest::newRow("a break at an end is trimmed") << u"\u0007\nname\r\n"_s << u"name"_s;
        QTest::newRow("only controls: refused") << u"\u0000\u0007\u202E"_s << QString();
        QTest::newRow("long: 200 units") << u"x"_s.repeated(300) << u"x"_s.repeated(200);
    }
    void aTypedNameIsStoredOnOneLine() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        const QString id = s.conversations()->activeSessionId();
        // The return value says whether anything was left to store; an empty "stored" column
        // therefore expects false.
        QCOMPARE(s.conversations()->renameSession(id, typed), !stored.isEmpty());
        // A refused name leaves the title a fresh state starts with.
        QCOMPARE(byId(s, id)->title, stored.isEmpty() ? u"Chat 1"_s : stored);
        // Compact JSON such as {"title":"name"} loses its braces here, leaving the member as it
        // would appear in the store, with any escaping done by Qt.
        if (!stored.isEmpty())
            QTRY_VERIFY(savedSessions(f).contains(QJsonDocument(QJsonObject{{u"title"_s, stored}})
                                                      .toJson(QJsonDocument::Compact)
                                                      .mid(1)
                                                      .chopped(1)));
    }

    // Deleting the active conversation also changes which one is open, so undo has more to restore
    // there than in the other row.
    void undoPutsADeletedConversationBack_data() {
        QTest::addColumn<QString>("deleted");
        QTest::newRow("the active one") << u"2"_s;
        QTest::newRow("another one") << u"1"_s;
    }
    void undoPutsADeletedConversationBack() {
        QFETCH(QString, deleted);
        StateFixture f;
        writeSessions(f, three(), u"2"_s);
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        const QByteArray savedBefore = savedSessions(f);
        // Copied now, because the conversation is no longer in the list once it is deleted.
        const QString title = byId(s, deleted)->title;

        s.conversations()->deleteChat(deleted);
        QCOMPARE(s.conversations()->sessions().size(), 2);
        QCOMPARE(s.conversations()->noticeText(), u"Deleted “%1”"_s.arg(title));
        QVERIFY(s.conversations()->noticeCanUndo());
        // Waits until the delete has reached the store. Without this, the comparison with
        // savedBefore further down could succeed on a file the delete had not touched yet. The
        // quote before the id keeps message ids such as "m1" from matching.
        QTRY_VERIFY(!savedSessions(f).contains((u"\"id\":\""_s + deleted + u'"').toUtf8()));

        s.conversations()->undoDelete();
        QVERIFY(s.conversations()->noticeText().isEmpty());
        QVERIFY(!s.conversations()->noticeCanUndo());
        QStringList order;
        for (const ChatSession &c : s.conversations()->sessions())
            order << c.id;
        // The conversation returns to its old position, first or in the middle, not to the end.
        QCOMPARE(order, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        // "2" is expected in both rows: in one it was deleted and is opened again, in the other it
        // was active throughout.
        QCOMPARE(s.conversations()->activeSessionId(), u"2"_s);
        QCOMPARE(s.conversations()->messages(), byId(s, u"2"_s)->messages);
        // Saved as it was before the delete, byte for byte.
        QTRY_COMPARE(savedSessions(f), savedBefore);

        s.conversations()->undoDelete(); // a second undo does nothing
        QCOMPARE(s.conversations()->sessions().size(), 3);
    }

    void undoRefillsTheEmptiedLastConversation() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QVERIFY(ask(s, u"only question"_s));
        const QList<ChatMessage> messages = s.conversations()->messages();
        // The last conversation is not removed but emptied, so undo has to put messages back into
        // it rather than insert a conversation.
        s.conversations()->deleteChat(s.conversations()->activeSessionId());
        QVERIFY(s.conversations()->messages().isEmpty());
        QCOMPARE(s.conversations()->noticeText(), u"Emptied “only question”"_s);
        s.conversations()->undoDelete();
        QCOMPARE(s.conversations()->sessions().size(), 1);
        QCOMPARE(s.conversations()->messages(), messages);
        // The text runs on into "isUser" so that it matches the message; the title alone also says
        // "only question".
        QTRY_VERIFY(savedSessions(f).contains("only question\",\"isUser\":true"));
    }

    void anotherNoticeEndsTheChanceToUndo() {
        StateFixture f;
        writeSessions(f, three(), u"2"_s);
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        s.conversations()->deleteChat(u"1"_s);
        // Once the notice is dismissed, the deleted conversation can no longer be brought back:
        // the undo that follows leaves two.
        s.conversations()->dismissNotice();
        s.conversations()->undoDelete();
        QCOMPARE(s.conversations()->sessions().size(), 2);
    }
};

// The application object must exist before the tests run and outlive them. The result of qExec()
// is the exit code, zero when nothing failed.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    RenameUndoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_renameundo.moc"
