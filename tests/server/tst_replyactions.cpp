// Stopping a reply, asking again and editing a question, against a loopback model server.
#include "chatagainstserver.h"
#include "loopbacksearchengine.h"
#include "preferencestore.h"
#include "searchsettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using loopback::ModelServer;

namespace {

const QString kModel = u"loopback-small:latest"_s;

// Two conversations, A (asking) and B, with A on screen.
struct TwoConversations : ChatAgainstServer {
    QString a;
    QString b;

    bool openTwo() {
        if (!open())
            return false;
        a = state.conversations()->activeSessionId();
        QTest::qWait(2);
        state.conversations()->createNewChat();
        b = state.conversations()->activeSessionId();
        state.conversations()->openSession(a);
        return a != b;
    }
    QString saved() const {
        PreferenceStore::closeAll();
        QFile file(fixture.storePath());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
};

// "one ", then "two " a long while later: a stop in between finds "one " received.
loopback::Answer slowAnswer(std::chrono::milliseconds headDelay = 0ms) {
    loopback::Answer answer = ModelServer::streamAnswer(kModel, {u"one "_s, u"two "_s});
    answer.pace = 10s;
    answer.headDelay = headDelay;
    return answer;
}

QStringList withoutErrors(const QStringList &contents) {
    QStringList kept = contents;
    kept.removeIf([](const QString &c) {
        return c.startsWith(u"Connection error"_s) || c.startsWith(u"Failed to connect"_s);
    });
    return kept;
}

} // namespace

class ReplyActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        searchEngineSettings() = SearchEngineSettings{};
        PreferenceStore::closeAll();
    }

    // The stop closes the connection at once and keeps what came as the reply, with no error;
    // it works the same for a conversation that is not on screen.
    void stopKeepsWhatCame_data() {
        QTest::addColumn<bool>("beforeTheHead");
        QTest::addColumn<bool>("onScreen");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("while streaming") << false << true << QStringList{u"q"_s, u"one"_s};
        QTest::newRow("before the answer's head") << true << true << QStringList{u"q"_s};
        QTest::newRow("off screen, while streaming")
            << false << false << QStringList{u"q"_s, u"one"_s};
        QTest::newRow("off screen, before the head") << true << false << QStringList{u"q"_s};
    }
    void stopKeepsWhatCame() {
        QFETCH(bool, beforeTheHead);
        QFETCH(bool, onScreen);
        QFETCH(QStringList, kept);
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        chat.server.enqueue("/api/generate", slowAnswer(beforeTheHead ? 10s : 0ms));
        QSignalSpy hungUp(&chat.server, &ModelServer::answerAbandoned);
        auto asking = chat.send(u"q"_s);
        if (beforeTheHead)
            QTRY_COMPARE(chat.server.requests().size(), 1);
        else
            QTRY_VERIFY(chat.state.generation()->streamingText().contains(u"one"_s));
        if (!onScreen)
            chat.state.conversations()->openSession(chat.b);

        QElapsedTimer sinceStop;
        sinceStop.start();
        if (onScreen) {
            QVERIFY(chat.state.composer()->leaveEditOrStop()); // Esc
        } else {
            QVERIFY(!chat.state.composer()->leaveEditOrStop()); // nothing under way on screen
            chat.state.generation()->stopSession(chat.a);
        }
        // The server sees the connection closed at once, not when the answer would have ended.
        QVERIFY2(hungUp.count() == 1 || hungUp.wait(100),
                 qPrintable(u"%1 ms"_s.arg(sinceStop.elapsed())));
        QVERIFY(chat.server.requests().first().clientHungUp);

        QVERIFY(waitFor(std::move(asking)));
        QCOMPARE(chat.contentsOf(chat.a), kept);
        QVERIFY(!chat.state.generation()->isGenerating());
        QVERIFY(!chat.state.generation()->hasLastError());
        QVERIFY(chat.state.generation()->streamingText().isEmpty());
        QCOMPARE(chat.contentsOf(chat.b), QStringList{});
        // A stopped conversation asks again at once.
        if (!onScreen)
            chat.state.conversations()->openSession(chat.a);
        QVERIFY(chat.ask(u"next"_s));
        QCOMPARE(chat.contents().mid(kept.size(), 1), QStringList{u"next"_s});
        QCOMPARE(chat.saved().contains(u"one"_s), kept.size() > 1);
    }

    // A stop during the web search ends the search: the model server is never asked, and the
    // interim search text is not kept as a reply.
    void stopDuringTheWebSearch() {
        loopback::SearchEngine engine;
        QVERIFY(engine.listen());
        engine.serveSearches();
        loopback::SearchEngine::Answer page =
            loopback::SearchEngine::resultsPage("<h2>A title long enough to count</h2>");
        page.headDelay = 10s;
        engine.setResultsPage(page);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.state.composer()->setInternetEnabled(true);
        QElapsedTimer elapsed;
        elapsed.start();
        auto asking = chat.send(u"q"_s);
        QTRY_COMPARE(engine.requests().size(), 1);
        QCOMPARE(chat.state.generation()->streamingText(), Generation::searchingText());

        chat.state.generation()->stop();
        QVERIFY(waitFor(std::move(asking), 3000));
        QVERIFY(elapsed.elapsed() < 5000); // well before the page would have come
        QCOMPARE(chat.contents(), QStringList{u"q"_s});
        QCOMPARE(engine.requests().size(), 1); // the instant-answer service was not asked
        QVERIFY(chat.server.requestsFor("/api/generate").isEmpty());
        QVERIFY(!chat.state.generation()->isGenerating());
        QVERIFY(chat.state.generation()->streamingText().isEmpty());
    }

    // Regenerating removes the reply (with an error after it) and sends the very same prompt.
    void regenerateSendsTheSamePrompt_data() {
        QTest::addColumn<loopback::Answer>("firstAnswer");
        QTest::addColumn<QStringList>("before"); // what the second question left
        QTest::newRow("an answer") << ModelServer::streamAnswer(kModel, {u"old "_s, u"answer"_s})
                                   << QStringList{u"first"_s, u"1"_s, u"second"_s, u"old answer"_s};
        QTest::newRow("a failure")
            << ModelServer::errorAnswer(500, u"x"_s)
            << QStringList{u"first"_s, u"1"_s, u"second"_s, u"Failed to connect to Ollama: x"_s};
        loopback::Answer broken = ModelServer::streamAnswer(kModel, {u"part"_s, u"rest"_s});
        broken.breakAfter = 1;
        QTest::newRow("a partial answer and its error")
            << broken << QStringList{u"first"_s, u"1"_s, u"second"_s, u"part"_s};
    }
    void regenerateSendsTheSamePrompt() {
        QFETCH(loopback::Answer, firstAnswer);
        QFETCH(QStringList, before);
        ChatAgainstServer chat;
        QVERIFY(chat.open({}, 4));
        chat.server.enqueue("/api/generate", ModelServer::streamAnswer(kModel, {u"1"_s}));
        QVERIFY(chat.ask(u"first"_s));
        chat.server.enqueue("/api/generate", firstAnswer);
        QVERIFY(chat.ask(u"second"_s));
        QCOMPARE(withoutErrors(chat.contents()).mid(0, 4), withoutErrors(before));
        QCOMPARE(chat.state.conversations()->regenerateIndex(),
                 chat.state.conversations()->messageCount() - 1);
        const QByteArray firstPrompt = chat.lastPrompt();

        chat.server.enqueue("/api/generate", ModelServer::streamAnswer(kModel, {u"new"_s}));
        QVERIFY(waitFor(regenerateReply(chat.state)));
        QCOMPARE(chat.server.requestsFor("/api/generate").size(), 3);
        QCOMPARE(chat.lastPrompt(), firstPrompt);
        QCOMPARE(chat.contents(), (QStringList{u"first"_s, u"1"_s, u"second"_s, u"new"_s}));
        QCOMPARE(chat.state.conversations()->sessions().first().messages.size(), 4);
    }

    void regenerateNeedsAReplyToAQuestion() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QCOMPARE(chat.state.conversations()->regenerateIndex(), -1); // empty
        chat.state.conversations()->setMessages({{u"1"_s, u"question"_s, true}});
        QCOMPARE(chat.state.conversations()->regenerateIndex(), -1); // a question without its reply
        chat.state.conversations()->setMessages({{u"1"_s, u"a reply alone"_s, false}});
        QCOMPARE(chat.state.conversations()->regenerateIndex(), -1);
        QVERIFY(waitFor(regenerateReply(chat.state)));
        QVERIFY(chat.server.requestsFor("/api/generate").isEmpty());
        QCOMPARE(chat.contents(), QStringList{u"a reply alone"_s});
    }

    // Sending an edited question replaces it and drops what came after, then asks with the
    // prompt a first send of that question at that place makes.
    void editReplacesAndAsksAsAFirstSend_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("the last question, unchanged") << 2 << u"second"_s;
        QTest::newRow("the last question, changed") << 2 << u"second, fixed"_s;
        QTest::newRow("the first question") << 0 << u"first, fixed"_s;
    }
    void editReplacesAndAsksAsAFirstSend() {
        QFETCH(int, index);
        QFETCH(QString, text);
        const QStringList questions{u"first"_s, u"second"_s};
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        for (const QString &q : questions) {
            chat.server.enqueue("/api/generate", ModelServer::streamAnswer(kModel, {q + u"!"_s}));
            QVERIFY(chat.ask(q));
        }
        chat.state.composer()->setText(u"a draft"_s);
        chat.state.composer()->beginEdit(index);
        QCOMPARE(chat.state.composer()->editingIndex(), index);
        QCOMPARE(chat.state.composer()->text(), questions.at(index / 2));

        // The same conversation asked afresh up to that point, for the prompt it sends.
        ChatAgainstServer fresh;
        QVERIFY(fresh.open());
        for (int i = 0; i < index / 2; ++i) {
            fresh.server.enqueue("/api/generate",
                                 ModelServer::streamAnswer(kModel, {questions.at(i) + u"!"_s}));
            QVERIFY(fresh.ask(questions.at(i)));
        }
        QVERIFY(fresh.ask(text));

        chat.server.enqueue("/api/generate", ModelServer::streamAnswer(kModel, {u"re"_s}));
        QVERIFY(chat.ask(text));
        QCOMPARE(chat.state.composer()->editingIndex(), -1);
        QCOMPARE(chat.lastPrompt(), fresh.lastPrompt());
        QStringList expected;
        for (int i = 0; i < index / 2; ++i)
            expected << questions.at(i) << questions.at(i) + u"!"_s;
        expected << text << u"re"_s;
        QCOMPARE(chat.contents(), expected);
        QCOMPARE(chat.state.conversations()->sessions().first().messages.size(), expected.size());
        QVERIFY(chat.state.composer()->text().isEmpty());
    }

    // A conversation's instructions go as "system" with every way of asking in it, and only in
    // it; once removed, the body has no such member.
    void instructionsGoWithEveryQuestionOfTheirConversation() {
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        ConversationList &list = *chat.state.conversations();
        list.setInstructions(chat.a, u"  Answer in German\n"_s);
        QCOMPARE(list.activeInstructions(), u"Answer in German"_s);
        const auto system = [&] {
            const QJsonObject body = QJsonDocument::fromJson(chat.lastPrompt()).object();
            return body.contains(u"system"_s) ? body.value(u"system"_s).toString() : u"-"_s;
        };
        const auto answer = [&] {
            chat.server.enqueue("/api/generate", ModelServer::streamAnswer(kModel, {u"ja"_s}));
        };
        answer();
        QVERIFY(chat.ask(u"first"_s));
        QCOMPARE(system(), u"Answer in German"_s);
        answer();
        QVERIFY(waitFor(regenerateReply(chat.state)));
        QCOMPARE(chat.server.requestsFor("/api/generate").size(), 2);
        QCOMPARE(system(), u"Answer in German"_s);
        chat.state.composer()->beginEdit(0);
        answer();
        QVERIFY(chat.ask(u"first, again"_s));
        QCOMPARE(chat.server.requestsFor("/api/generate").size(), 3);
        QCOMPARE(system(), u"Answer in German"_s);

        list.openSession(chat.b);
        QVERIFY(list.activeInstructions().isEmpty());
        answer();
        QVERIFY(chat.ask(u"other"_s));
        QCOMPARE(system(), u"-"_s);

        list.openSession(chat.a);
        list.setInstructions(chat.a, u" "_s);
        QVERIFY(list.activeInstructions().isEmpty());
        answer();
        QVERIFY(chat.ask(u"plain"_s));
        QCOMPARE(system(), u"-"_s);
        QVERIFY(!chat.saved().contains(u"instructions"_s));
    }

    // Leaving edit mode changes nothing: by Esc (the draft comes back), by emptying the prompt,
    // or by opening another conversation.
    void leavingEditModeChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("prompt"); // afterwards
        QTest::newRow("Esc") << u"esc"_s << u"a draft"_s;
        QTest::newRow("emptying the prompt") << u"empty"_s << u""_s;
        QTest::newRow("another conversation") << u"switch"_s << u"a draft"_s;
        QTest::newRow("clearing the conversation") << u"clear"_s << u"a draft"_s;
    }
    void leavingEditModeChangesNothing() {
        QFETCH(QString, how);
        QFETCH(QString, prompt);
        TwoConversations chat;
        QVERIFY(chat.openTwo());
        QVERIFY(chat.ask(u"question"_s));
        const QStringList before = chat.contents();
        chat.state.composer()->setText(u"a draft"_s);
        chat.state.composer()->beginEdit(1); // a reply: not editable
        QCOMPARE(chat.state.composer()->editingIndex(), -1);
        chat.state.composer()->beginEdit(0);
        QCOMPARE(chat.state.composer()->editingIndex(), 0);

        if (how == u"esc"_s)
            QVERIFY(chat.state.composer()->leaveEditOrStop());
        else if (how == u"empty"_s)
            chat.state.composer()->setText(u"  "_s);
        else if (how == u"switch"_s)
            chat.state.conversations()->openSession(chat.b);
        else
            QVERIFY(clearAndSave(chat.state));
        QCOMPARE(chat.state.composer()->editingIndex(), -1);
        QCOMPARE(chat.state.composer()->text().trimmed(), prompt);
        if (how == u"clear"_s)
            return;
        QCOMPARE(chat.contentsOf(chat.a), before);

        // The next send is an ordinary one again.
        if (how == u"switch"_s)
            chat.state.conversations()->openSession(chat.a);
        QVERIFY(chat.ask(u"another"_s));
        QCOMPARE(chat.contents().mid(0, 3), before + QStringList{u"another"_s});
    }

    // No edit while a reply streams: the send that ends it would cut the reply.
    void noEditWhileAReplyStreams() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QVERIFY(chat.ask(u"question"_s));
        chat.server.enqueue("/api/generate", slowAnswer());
        auto asking = chat.send(u"second"_s);
        QTRY_VERIFY(chat.state.generation()->isGenerating());
        chat.state.composer()->beginEdit(0);
        QCOMPARE(chat.state.composer()->editingIndex(), -1);
        chat.state.generation()->stop();
        QVERIFY(waitFor(std::move(asking)));
    }
};

QTEST_MAIN(ReplyActionsTest)
#include "tst_replyactions.moc"
