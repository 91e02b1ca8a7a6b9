/*
 * Drives the operations on conversations through a real state: creating, titling, switching,
 * clearing and deleting. Most tests start a StateFixture, act through its ConversationList and
 * then compare the list, the open messages and often the saved store. The open messages and the
 * active conversation's own copy are two lists that a commit or sync brings together, so several
 * tests compare them. Where a test does not wait for a commit, it polls the store, since saving
 * runs in the background.
 */
#include "chatscreenstate.h"
#include "conversationlist.h"
#include "generation.h"
#include "preferencestore.h"
#include "statestore.h"
#include "testhelpers.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ids come from the clock; the last member tells a question from a reply, and only questions can
// give a title.
ChatMessage user(const QString &text) {
    return {timeBasedId(), text, true};
}
ChatMessage reply(const QString &text) {
    return {timeBasedId(), text, false};
}

// The search result is used unchecked, so there must be an active conversation in the list, as
// there is once the fixture has started. The reference points into the list, so values needed
// across a change are copied.
const ChatSession &active(const ChatScreenState &s) {
    return *std::find_if(
        s.conversations()->sessions().cbegin(), s.conversations()->sessions().cend(),
        [&](const ChatSession &c) { return c.id == s.conversations()->activeSessionId(); });
}

// Titles in creation order, which is the order of the list itself and not that of the sidebar.
QStringList titles(const ChatScreenState &s) {
    QStringList out;
    for (const ChatSession &c : s.conversations()->sessions())
        out << c.title;
    return out;
}

// Makes a new conversation a millisecond after the last, so ids differ.
void newChat(ChatScreenState &s) {
    QTest::qWait(2);
    s.conversations()->createNewChat();
}

// Adds a question to the active conversation the way a request does.
bool ask(ChatScreenState &s, const QString &question) {
    // The result tells whether the commit succeeded, so callers wrap it in QVERIFY.
    return commitMessages(s, [&] { s.conversations()->appendMessage(user(question)); });
}

QString savedSessions(const StateFixture &f) {
    return f.savedStore().value(u"chat_sessions"_s).toString();
}

} // namespace

// Each test builds its own fixture, so none depends on the conversations or the order of another.
class SessionOpsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The fixture is local to the test and already destroyed when this runs, so no state is still
    // using the stores.
    void cleanup() { PreferenceStore::closeAll(); }

    void newChatsAreNumberedFromTheCount() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        newChat(s);
        newChat(s);
        QCOMPARE(titles(s), (QStringList{u"Chat 1"_s, u"Chat 2"_s, u"Chat 3"_s}));
        QCOMPARE(active(s).title, u"Chat 3"_s);
        // Removes "Chat 2", which leaves two conversations.
        s.conversations()->deleteChat(s.conversations()->sessions().at(1).id);
        newChat(s);
        // The number is the count plus one, not the highest number plus one: with two left the new
        // one is "Chat 3" again. Titles are therefore not unique, and conversations have to be
        // told apart by id.
        QCOMPARE(titles(s), (QStringList{u"Chat 1"_s, u"Chat 3"_s, u"Chat 3"_s}));
    }

    void titleComesFromTheFirstQuestion_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        // 26 letters, 10 digits and 14 capitals make 50 units; the cut at 36 falls right after the
        // "9".
        const QString fifty = u"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN"_s;
        // The ellipsis comes on top of the 36 units, so a shortened title is 37 long.
        QTest::newRow("50 units") << fifty << fifty.left(36) + u'…';
        // Exactly at the limit nothing is cut, so no ellipsis is added.
        QTest::newRow("exactly 36") << fifty.left(36) << fifty.left(36);
        // Titles are one line (oneLineName); a question without line breaks, control or
        // bidirectional formatting characters is cut exactly as before.
        QTest::newRow("a line break is a space") << u"two\nlines"_s << u"two lines"_s;
        QTest::newRow("CR LF is one space") << u"two\r\nlines\rthree"_s << u"two lines three"_s;
        QTest::newRow("Unicode line breaks") << u"a\u2028b\u2029c\u0085d"_s << u"a b c d"_s;
        QTest::newRow("controls and overrides removed")
            << u"first\u0007\nsecond\u202Egnp.exe\u0000"_s << u"first secondgnp.exe"_s;
        // The two invisible characters go and the break becomes a space, which is now at the start
        // and has to be trimmed afterwards.
        QTest::newRow("a space left at an end goes") << u"\u202E\u0007\nhello"_s << u"hello"_s;
        // "line one line two and a third part " is 35 units, so the cut at 36 leaves the "t" of
        // "that".
        QTest::newRow("cut after the line is made")
            << u"line one\nline two and a third part that is long"_s
            << u"line one line two and a third part t…"_s;
        QTest::newRow("a tab is a space") << u"tab\tinside"_s << u"tab inside"_s;
        QTest::newRow("accents and emoji untouched") << u"Crème brûlée 😀"_s << u"Crème brûlée 😀"_s;
        // 35 units, then an emoji: the cut at 36 would split the pair, so it cuts before it.
        QTest::newRow("surrogate pair at the cut")
            << fifty.left(35) + u"😀 and more"_s << fifty.left(35) + u'…';
        // 34 units and the pair make exactly 36, so the emoji stays whole and the ellipsis follows
        // it.
        QTest::newRow("pair ending at the cut")
            << fifty.left(34) + u"😀 and more"_s << fifty.left(34) + u"😀…"_s;
    }

    void titleComesFromTheFirstQuestion() {
        QFETCH(QString, question);
        QFETCH(QString, title);
        StateFixture f;
        QVERIFY(f.startAndWait());
        QVERIFY(ask(*f.state, question));
        QCOMPARE(active(*f.state).title, title);
        // The title is taken from the first question only, so a second one must not change it.
        QVERIFY(ask(*f.state, u"a second question"_s));
        QCOMPARE(active(*f.state).title, title);
    }

    void titlesBeginningWithChatAreTakenAgain() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        // The starting title "Chat 1" begins with "Chat" and is replaced. The new title happens to
        // begin with the same letters.
        QVERIFY(ask(s, u"Chatbots explained"_s));
        QCOMPARE(active(s).title, u"Chatbots explained"_s);
        // Cleared: the title stays, and the next first question replaces it since it begins
        // with "Chat".
        QVERIFY(clearAndSave(s));
        QCOMPARE(active(s).title, u"Chatbots explained"_s);
        // The rule looks at the beginning of the title alone, so "Chatbots explained" is treated
        // like a title nobody has set.
        QVERIFY(ask(s, u"Rust or Go?"_s));
        QCOMPARE(active(s).title, u"Rust or Go?"_s);
        // Now the title no longer begins with "Chat": cleared and asked again, it stays.
        QVERIFY(clearAndSave(s));
        QVERIFY(ask(s, u"Something else"_s));
        QCOMPARE(active(s).title, u"Rust or Go?"_s);
    }

    void syncingRenewsTheTimeAndCopiesTheMessages() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        // A copy, because the sync changes the conversation's own time.
        const Timestamp before = active(s).updatedAt;
        // Without a pause both times could be equal, and the comparison below asks for a strictly
        // later one.
        QTest::qWait(2);
        // No message was added, yet the time is renewed.
        s.conversations()->syncMessagesToSession(true);
        QVERIFY(active(s).updatedAt > before);
        // Appending changes only the open messages; the sync after it copies them into the
        // conversation.
        s.conversations()->appendMessage(reply(u"only a reply"_s));
        s.conversations()->syncMessagesToSession(true);
        QCOMPARE(active(s).title, u"Chat 1"_s); // no user message yet
        QCOMPARE(active(s).messages, s.conversations()->messages());
    }

    void deletingTheOnlyConversationEmptiesIt() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QVERIFY(ask(s, u"keep my title"_s));
        const QString id = s.conversations()->activeSessionId();
        s.conversations()->deleteChat(id);
        // Polls until the emptied conversation has been saved.
        QTRY_VERIFY(savedSessions(f).contains(u"\"messages\":[]"_s));
        QCOMPARE(s.conversations()->sessions().size(), 1);
        // The conversation is kept and only its messages go, so the id and the title stay the
        // same.
        QCOMPARE(s.conversations()->activeSessionId(), id);
        QCOMPARE(active(s).title, u"keep my title"_s);
        QVERIFY(active(s).messages.isEmpty());
        // The open messages are a separate list and have to be emptied as well.
        QVERIFY(s.conversations()->messages().isEmpty());
    }

    void deletingTheActiveConversationOpensTheFirstInCreationOrder() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QVERIFY(ask(s, u"first"_s));
        newChat(s);
        QVERIFY(ask(s, u"second"_s));
        newChat(s);
        QVERIFY(ask(s, u"third"_s)); // the newest: listed first in the sidebar
        // Ids are copied before deleting, since positions in the list shift with each removal.
        const QString firstId = s.conversations()->sessions().at(0).id;
        const QString thirdId = s.conversations()->sessions().at(2).id;

        s.conversations()->deleteChat(s.conversations()->sessions().at(1).id); // not the active one
        // Removing a conversation that is not open must leave the open one and its messages alone.
        QCOMPARE(s.conversations()->activeSessionId(), thirdId);
        QCOMPARE(s.conversations()->messages().first().content, u"third"_s);

        // The open conversation goes away, so the remaining one is opened and its messages take
        // the place of the deleted ones.
        s.conversations()->deleteChat(thirdId);
        QCOMPARE(s.conversations()->activeSessionId(), firstId);
        QCOMPARE(s.conversations()->messages().first().content, u"first"_s);
        // "third" was both the title and the question, so the text disappears only when the whole
        // conversation is gone from the store.
        QTRY_VERIFY(!savedSessions(f).contains(u"third"_s));
    }

    void deletingAnUnknownIdRemovesNothing() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        // With two conversations the special case for the only one does not apply, so an unknown
        // id would show as a wrong removal.
        newChat(*f.state);
        f.state->conversations()->deleteChat(u"nope"_s);
        QCOMPARE(f.state->conversations()->sessions().size(), 2);
    }

    void clearingWithoutAnActiveConversationDoesNothing() {
        StateFixture f; // not started: nothing is active
        // The open messages can be set without any conversation, which gives clearHistory()
        // something it could wrongly empty.
        f.state->conversations()->setMessages({user(u"x"_s)});
        f.state->conversations()->clearHistory();
        // Finishes outstanding saves first, so that the missing file really means nothing was
        // written.
        QVERIFY(f.state->store()->finishSaves());
        QCOMPARE(f.state->conversations()->messages().size(), 1);
        QVERIFY(!QFile::exists(f.storePath()));
    }

    void switchingAndCreatingEndTheRequestFields() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QVERIFY(ask(s, u"hello"_s));
        const QString firstId = s.conversations()->activeSessionId();
        newChat(s);
        // The new conversation starts with no request running, no partial text and no error.
        QVERIFY(!s.generation()->isGenerating());
        QVERIFY(s.conversations()->messages().isEmpty());
        QVERIFY(s.generation()->streamingText().isEmpty());
        QVERIFY(!s.generation()->hasLastError());

        s.conversations()->openSession(firstId);
        QCOMPARE(s.conversations()->activeSessionId(), firstId);
        QCOMPARE(s.conversations()->messages().size(), 1);
        // An id that is not listed leads to the first conversation in creation order, so there is
        // still a valid active one.
        s.conversations()->openSession(u"missing"_s);
        QCOMPARE(s.conversations()->activeSessionId(), s.conversations()->sessions().first().id);
    }

    void ensureSessionRepairsAMissingActiveId() {
        StateFixture f;
        ChatScreenState &s = *f.state;
        // The fixture is not started, so the list is empty and this call has to create the first
        // conversation.
        s.conversations()->ensureSession();
        QCOMPARE(s.conversations()->sessions().size(), 1);
        QCOMPARE(s.conversations()->sessions().first().title, u"Chat 1"_s);
        const QString id = s.conversations()->activeSessionId();
        // A second call finds a valid active conversation and must not add or switch to another.
        s.conversations()->ensureSession();
        QCOMPARE(s.conversations()->activeSessionId(), id);
    }

    void commitAppliesSyncsSavesThenScrolls() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        // Connected before the question is asked, or its signal would be missed. At least one
        // signal is required, not an exact number.
        QSignalSpy messages(s.conversations(), &ConversationList::messagesChanged);
        QVERIFY(ask(s, u"saved?"_s));
        QVERIFY(messages.count() >= 1);
        // Read once, without polling: a commit that returned true has already saved.
        QVERIFY(savedSessions(f).contains(u"saved?"_s));
        QCOMPARE(active(s).messages, s.conversations()->messages());
    }
};

// The application object is needed for the event loop that the waits and background saves rely on.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    SessionOpsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionops.moc"
