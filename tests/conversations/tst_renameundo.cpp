// Renaming a conversation by hand, and undoing a delete.
#include "chatjson.h"
#include "chatscreenstate.h"
#include "preferencestore.h"
#include "testhelpers.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

ChatSession made(const QString &id, const QString &title, qint64 minute,
                 QList<ChatMessage> messages = {}) {
    return ChatSession{id, title, std::move(messages),
                       Timestamp{(qint64(1'700'000'000) + minute * 60) * 1'000'000, false}};
}

// Three conversations in creation order; the active one is "2".
QList<ChatSession> three() {
    return {
        made(u"1"_s, u"Soup"_s, 10, {{u"m1"_s, u"Soup?"_s, true}, {u"m2"_s, u"Boil"_s, false}}),
        made(u"2"_s, u"Rome"_s, 30, {{u"m3"_s, u"A trip to Rome"_s, true}}),
        made(u"3"_s, u"Chat 3"_s, 20),
    };
}

void writeSessions(const StateFixture &f, const QList<ChatSession> &sessions,
                   const QString &active) {
    f.writeStore(
        QJsonDocument(QJsonObject{
                          {u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(sessions))},
                          {u"active_session_id"_s, active},
                      })
            .toJson());
}

const ChatSession *byId(const ChatScreenState &s, const QString &id) {
    for (const ChatSession &c : s.sessions())
        if (c.id == id)
            return &c;
    return nullptr;
}

bool ask(ChatScreenState &s, const QString &question) {
    return waitFor(s._commitMessages([&] { s.appendMessage({timeBasedId(), question, true}); }));
}

QByteArray savedSessions(const StateFixture &f) {
    return f.savedStore().value(u"chat_sessions"_s).toString().toUtf8();
}

} // namespace

class RenameUndoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { PreferenceStore::closeAll(); }

    // The stored form of a conversation nobody renamed is what it always was; a renamed one
    // carries one member more, which an older reader skips.
    void onlyRenamedConversationsCarryTheMark() {
        ChatSession plain = made(u"7"_s, u"Chat 1"_s, 0, {{u"m"_s, u"hi"_s, true}});
        const QByteArray plainJson = sessionToJson(plain);
        QCOMPARE(plainJson, QByteArray(R"({"id":"7","title":"Chat 1","messages":[{"id":"m",)"
                                       R"("content":"hi","isUser":true}],"updatedAt":")") +
                                plain.updatedAt.toIsoString().toUtf8() + "\"}");
        ChatSession renamed = plain;
        renamed.renamed = true;
        const QByteArray renamedJson = sessionToJson(renamed);
        QVERIFY(renamedJson.endsWith(R"(,"renamed":true})"));
        const auto back = sessionsFromJson("[" + renamedJson + "," + plainJson + "]");
        QVERIFY(back);
        QVERIFY(back->at(0).renamed);
        QVERIFY(!back->at(1).renamed);
        QCOMPARE(sessionsToJson(*back), "[" + renamedJson + "," + plainJson + "]");
    }

    void aRenameOutlivesTheTitleRuleAndARestart() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        const QString id = s.activeSessionId();
        const Timestamp before = byId(s, id)->updatedAt;

        QVERIFY(!s.renameSession(id, u"   "_s)); // an empty name is refused
        QCOMPARE(byId(s, id)->title, u"Chat 1"_s);
        QVERIFY(!byId(s, id)->renamed);

        // Still starting with "Chat", which the first question would replace.
        QVERIFY(s.renameSession(id, u"  Chat about tea \n"_s));
        QCOMPARE(byId(s, id)->title, u"Chat about tea"_s);
        QCOMPARE(byId(s, id)->updatedAt, before); // the row keeps its place
        QTRY_VERIFY(savedSessions(f).contains(R"("title":"Chat about tea")"));

        QVERIFY(ask(s, u"Green or black?"_s));
        QCOMPARE(byId(s, id)->title, u"Chat about tea"_s);

        f.state.reset();
        PreferenceStore::closeAll();
        f.state = std::make_unique<ChatScreenState>();
        f.state->setPreferencePath(f.storePath());
        QVERIFY(f.startAndWait());
        QVERIFY(waitFor(f.state->_clearHistory()));
        QVERIFY(ask(*f.state, u"Oolong?"_s));
        QCOMPARE(byId(*f.state, id)->title, u"Chat about tea"_s);
    }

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
        const QString title = byId(s, deleted)->title;

        s._deleteChat(deleted);
        QCOMPARE(s.sessions().size(), 2);
        QCOMPARE(s.noticeText(), u"Deleted “%1”"_s.arg(title));
        QVERIFY(s.noticeCanUndo());
        QTRY_VERIFY(!savedSessions(f).contains((u"\"id\":\""_s + deleted + u'"').toUtf8()));

        s.undoDelete();
        QVERIFY(s.noticeText().isEmpty());
        QVERIFY(!s.noticeCanUndo());
        QStringList order;
        for (const ChatSession &c : s.sessions())
            order << c.id;
        QCOMPARE(order, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(s.activeSessionId(), u"2"_s);
        QCOMPARE(s.messages(), byId(s, u"2"_s)->messages);
        // Saved as it was before the delete, byte for byte.
        QTRY_COMPARE(savedSessions(f), savedBefore);

        s.undoDelete(); // a second undo does nothing
        QCOMPARE(s.sessions().size(), 3);
    }

    void undoRefillsTheEmptiedLastConversation() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        QVERIFY(ask(s, u"only question"_s));
        const QList<ChatMessage> messages = s.messages();
        s._deleteChat(s.activeSessionId());
        QVERIFY(s.messages().isEmpty());
        QCOMPARE(s.noticeText(), u"Emptied “only question”"_s);
        s.undoDelete();
        QCOMPARE(s.sessions().size(), 1);
        QCOMPARE(s.messages(), messages);
        QTRY_VERIFY(savedSessions(f).contains("only question\",\"isUser\":true"));
    }

    void anotherNoticeEndsTheChanceToUndo() {
        StateFixture f;
        writeSessions(f, three(), u"2"_s);
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        s._deleteChat(u"1"_s);
        s.dismissNotice();
        s.undoDelete();
        QCOMPARE(s.sessions().size(), 2);
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    RenameUndoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_renameundo.moc"
