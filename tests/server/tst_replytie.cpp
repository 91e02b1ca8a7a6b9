/*
 * Checks that a streamed reply stays with the conversation that asked for it while the user
 * switches, clears or deletes conversations. Each test builds its own two conversations with A on
 * screen, queues answers on the loopback server, and sends a question without waiting for it. It
 * then waits for proof that the request is under way, changes the screen, and at last waits for
 * the pending send. The generation state is read as a view of the conversation on screen, while
 * the stored messages are read by conversation id. Answers must be queued before the question is
 * sent, and the preference store is closed after each test because the tests share it.
 */
#include "chatagainstserver.h"
#include "preferencestore.h"

#include <QFile>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
using namespace shown;
using loopback::ModelServer;

namespace {

// Each piece ends in a space, so a count of 3 gives "p0 ", "p1 " and "p2 ". Expected replies are
// these pieces joined and then trimmed, here "p0 p1 p2".
QStringList numberedPieces(int count) {
    QStringList pieces;
    for (int i = 0; i < count; ++i)
        pieces.append(u"p%1 "_s.arg(i));
    return pieces;
}

// Two conversations, A (asking) and B, with A on screen.
struct TwoConversations : ChatAgainstServer {
    QString a;
    QString b;

    // Leaves A on screen with B empty behind it. The result is false if opening fails or if both
    // conversations end up with the same id, so callers must check it before using a or b.
    bool openTwo() {
        if (!open())
            return false;
        a = state.conversations()->activeSessionId();
        // The pause keeps the two conversations from being created within the same millisecond;
        // the comparison at the end checks that their ids differ.
        QTest::qWait(2);
        state.conversations()->createNewChat();
        b = state.conversations()->activeSessionId();
        state.conversations()->openSession(a);
        return a != b;
    }
    // A stream of `count` pieces, one every `paceMs`.
    void slowAnswer(int count, int paceMs) {
        loopback::Answer answer = ModelServer::streamAnswer(kModel, numberedPieces(count));
        // The pace gives a test time to act in mid-stream: 6 pieces at 60 ms take roughly 360 ms.
        answer.pace = std::chrono::milliseconds(paceMs);
        server.enqueue("/api/generate", answer);
    }
    QString savedSessions() const {
        // The store is closed before its file is read, so the text checked is what is on disk and
        // not what is held in memory.
        PreferenceStore::closeAll();
        QFile file(fixture.storePath());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
};

} // namespace

class ReplyTieTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { PreferenceStore::closeAll(); }

    void answerJoinsTheConversationThatAsked() {
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        chat.slowAnswer(6, 60);
        // The pending send is kept rather than awaited, so the conversation can be switched while
        // its reply is still arriving.
        auto asking = chat.send(u"question in A"_s);
        QTRY_VERIFY(chat.state.generation()->streamingText().contains(u"p1"_s));

        // With B on screen the generation state must look idle and empty, although A's reply is
        // still running.
        chat.state.conversations()->openSession(chat.b);
        QVERIFY(!chat.state.generation()->isGenerating());
        QVERIFY(chat.state.generation()->streamingText().isEmpty());
        QVERIFY(chat.state.conversations()->messages().isEmpty());

        // The reply finishes while B is still on screen, so the checks below show that its arrival
        // neither lands in B nor disturbs the view.
        QVERIFY(waitFor(std::move(asking)));
        const QString answer = numberedPieces(6).join(QString()).trimmed();
        QCOMPARE(chat.contentsOf(chat.a), (QStringList{u"question in A"_s, answer}));
        QCOMPARE(chat.contentsOf(chat.b), QStringList{});
        QVERIFY(chat.state.conversations()->messages().isEmpty());
        QVERIFY(!chat.state.generation()->isGenerating());
        QVERIFY(chat.savedSessions().contains(answer));

        chat.state.conversations()->openSession(chat.a);
        QCOMPARE(chat.contents(), (QStringList{u"question in A"_s, answer}));
    }

    void errorJoinsTheConversationThatAsked() {
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        loopback::Answer failing = ModelServer::errorAnswer(500, u"x"_s);
        // Holding back the response head for 300 ms leaves time to switch to B before the error
        // arrives.
        failing.headDelay = std::chrono::milliseconds(300);
        chat.server.enqueue("/api/generate", failing);
        auto asking = chat.send(u"q"_s);
        // An error answer streams no pieces to wait for, so the request reaching the server is the
        // sign that the question is under way.
        QTRY_COMPARE(chat.server.requests().size(), 1);
        chat.state.conversations()->openSession(chat.b);
        QVERIFY(waitFor(std::move(asking)));
        QCOMPARE(chat.contentsOf(chat.a),
                 (QStringList{u"q"_s, u"Failed to connect to Ollama: x"_s}));
        // The failure is stored as a message in A, so B must show neither an error state nor a
        // message.
        QVERIFY(!chat.state.generation()->hasLastError());
        QVERIFY(chat.state.conversations()->messages().isEmpty());
    }

    void returningShowsTheReplyStillStreaming() {
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        chat.slowAnswer(10, 60);
        auto asking = chat.send(u"q"_s);
        QTRY_VERIFY(chat.state.generation()->streamingText().contains(u"p1"_s));
        chat.state.conversations()->openSession(chat.b);
        // At 60 ms a piece, 150 ms lets p2 arrive in the background, yet ends well before the
        // roughly 600 ms the whole reply takes.
        QTest::qWait(150);
        chat.state.conversations()->openSession(chat.a);
        QVERIFY(chat.state.generation()->isGenerating());
        // Text is put in the composer first, so that canSend can't be false merely because there
        // is nothing to send.
        chat.state.composer()->setText(u"again"_s);
        QVERIFY(!chat.state.composer()->canSend());
        // What arrived while it was away is there, and it keeps growing.
        QVERIFY(chat.state.generation()->streamingText().contains(u"p2"_s));
        QTRY_VERIFY(chat.state.generation()->streamingText().contains(u"p8"_s));
        QVERIFY(waitFor(std::move(asking)));
        QCOMPARE(chat.contents(),
                 (QStringList{u"q"_s, numberedPieces(10).join(QString()).trimmed()}));
        QVERIFY(!chat.state.generation()->isGenerating());
    }

    // A new conversation can ask at once, beside the reply still streaming.
    void newConversationAsksAtOnce() {
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        chat.slowAnswer(8, 60);
        // Both answers wait on the same path and are taken in the order of the requests: the slow
        // one for A, then the fast one for the new conversation.
        chat.server.enqueue("/api/generate", ModelServer::streamAnswer(kModel, {u"fast"_s}));
        auto first = chat.send(u"slow one"_s);
        QTRY_VERIFY(chat.state.generation()->streamingText().contains(u"p1"_s));

        QTest::qWait(2);
        chat.state.conversations()->createNewChat();
        const QString c = chat.state.conversations()->activeSessionId();
        QVERIFY(!chat.state.generation()->isGenerating());
        QVERIFY(chat.ask(u"quick one"_s));
        QCOMPARE(chat.contents(), (QStringList{u"quick one"_s, u"fast"_s}));
        QVERIFY(waitFor(std::move(first)));
        QCOMPARE(chat.contentsOf(chat.a),
                 (QStringList{u"slow one"_s, numberedPieces(8).join(QString()).trimmed()}));
        QCOMPARE(chat.contentsOf(c), (QStringList{u"quick one"_s, u"fast"_s}));
        // The end of A's reply must not bring A back on screen.
        QCOMPARE(chat.state.conversations()->activeSessionId(), c);
    }

    // Deleting a conversation stops its request: the server sees the connection closed.
    void deletingStopsTheRequest_data() {
        QTest::addColumn<bool>("whileOnScreen");
        QTest::addColumn<bool>("beforeTheHead");
        QTest::newRow("on screen, streaming") << true << false;
        QTest::newRow("on screen, waiting for the head") << true << true;
        QTest::newRow("in the background, streaming") << false << false;
    }

    void deletingStopsTheRequest() {
        QFETCH(bool, whileOnScreen);
        QFETCH(bool, beforeTheHead);
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        // 50 pieces at 50 ms last about 2.5 seconds, so the reply is far from finished when its
        // conversation is deleted.
        loopback::Answer answer = ModelServer::streamAnswer(kModel, numberedPieces(50));
        answer.pace = std::chrono::milliseconds(50);
        if (beforeTheHead)
            answer.headDelay = std::chrono::milliseconds(5000);
        chat.server.enqueue("/api/generate", answer);
        // The spy is attached before the question is sent, so the signal can't be missed.
        QSignalSpy abandoned(&chat.server, &ModelServer::answerAbandoned);
        auto asking = chat.send(u"q"_s);
        if (beforeTheHead)
            QTRY_COMPARE(chat.server.requests().size(), 1);
        else
            QTRY_VERIFY(chat.state.generation()->streamingText().contains(u"p1"_s));
        if (!whileOnScreen)
            chat.state.conversations()->openSession(chat.b);

        chat.state.conversations()->deleteChat(chat.a);
        QCOMPARE(chat.state.conversations()->activeSessionId(), chat.b);
        QVERIFY(!chat.state.generation()->isGenerating());
        QVERIFY(chat.state.generation()->streamingText().isEmpty());
        // The server learns of the closed connection only through its event loop, so the count is
        // polled.
        QTRY_COMPARE(abandoned.count(), 1);
        QVERIFY(chat.server.requests().first().clientHungUp);
        // The pending send must still come to an end after its conversation is gone.
        QVERIFY(waitFor(std::move(asking)));
        QCOMPARE(chat.state.conversations()->sessions().size(), 1);
        QVERIFY(chat.state.conversations()->messages().isEmpty());
        QVERIFY(!chat.savedSessions().contains(u"p1"_s));
    }

    // Clearing the conversation on screen keeps the reply: what arrives after the clear lands
    // in the emptied conversation.
    void clearingKeepsTheReplyComing() {
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        chat.slowAnswer(10, 60);
        auto asking = chat.send(u"q"_s);
        QTRY_VERIFY(chat.state.generation()->streamingText().contains(u"p2"_s));
        QVERIFY(clearAndSave(chat.state));
        QVERIFY(chat.state.conversations()->messages().isEmpty());
        QVERIFY(chat.state.generation()->isGenerating());
        QVERIFY(!chat.state.generation()->streamingText().contains(u"p0"_s));
        QVERIFY(waitFor(std::move(asking)));
        const QString whole = numberedPieces(10).join(QString()).trimmed();
        QCOMPARE(chat.contents().size(), 1);
        const QString landed = chat.contents().first();
        // The reply must be a proper tail of the whole. If p0 to p2 had arrived before the clear,
        // "p3 p4 ... p9" would land; the full text, or a text without its end, fails.
        QVERIFY2(whole.endsWith(landed) && landed.size() < whole.size() && landed.contains(u"p9"_s),
                 qPrintable(landed));
        QCOMPARE(chat.contentsOf(chat.a), chat.contents());
    }
};

QTEST_MAIN(ReplyTieTest)
#include "tst_replytie.moc"
