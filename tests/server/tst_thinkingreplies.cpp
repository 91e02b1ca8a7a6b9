// Replies of models that reason, as the model server streams them: the reasoning apart from the
// answer, saved in its own member and never sent back; the figures of the last line; the
// notice of a prompt cut to fit.
#include "chatagainstserver.h"
#include "contextcheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using loopback::Answer;

namespace {

Answer streamOf(const QList<QByteArray> &lines) {
    Answer answer;
    answer.contentType = "application/x-ndjson";
    for (const QByteArray &line : lines)
        answer.pieces.append(line + '\n');
    return answer;
}

QByteArray jsonText(const QString &text) {
    return loopback::ModelServer::jsonString(text);
}

QByteArray thinkingLine(const QString &thinking, const QString &response = {}) {
    return "{\"model\":\"m\",\"created_at\":\"2025-10-01T10:00:00Z\",\"response\":" +
           jsonText(response) + ",\"thinking\":" + jsonText(thinking) + ",\"done\":false}";
}

QByteArray responseLine(const QString &response) {
    return "{\"model\":\"m\",\"created_at\":\"2025-10-01T10:00:00Z\",\"response\":" +
           jsonText(response) + ",\"done\":false}";
}

const QByteArray kDoneLine =
    "{\"model\":\"m\",\"created_at\":\"2025-10-01T10:00:01Z\",\"response\":\"\",\"done\":true,"
    "\"done_reason\":\"stop\",\"total_duration\":5043500667,\"load_duration\":5025959,"
    "\"prompt_eval_count\":26,\"prompt_eval_duration\":325953000,\"eval_count\":290,"
    "\"eval_duration\":4709213000}";

} // namespace

class ThinkingRepliesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shapes_data() {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("thinking");
        QTest::newRow("reasoning apart")
            << QList<QByteArray>{thinkingLine(u"Okay, the user"_s), thinkingLine(u" asks 2+2."_s),
                                 responseLine(u"Four."_s), kDoneLine}
            << u"Four."_s << u"Okay, the user asks 2+2."_s;
        QTest::newRow("both in one line at the switch")
            << QList<QByteArray>{thinkingLine(u"Sum"_s), thinkingLine(u" done."_s, u"Fo"_s),
                                 responseLine(u"ur."_s), kDoneLine}
            << u"Four."_s << u"Sum done."_s;
        QTest::newRow("lines with neither")
            << QList<QByteArray>{thinkingLine(u"Hm."_s), responseLine({}), responseLine({}),
                                 responseLine(u"Yes."_s), kDoneLine}
            << u"Yes."_s << u"Hm."_s;
        QTest::newRow("inline, with its opening tag")
            << QList<QByteArray>{responseLine(u"<th"_s), responseLine(u"ink>\nAdd"_s),
                                 responseLine(u"ing.\n</thi"_s), responseLine(u"nk>\n\nFour."_s),
                                 kDoneLine}
            << u"Four."_s << u"Adding."_s;
        QTest::newRow("inline, without its opening tag")
            << QList<QByteArray>{responseLine(u"The user asks.\n"_s), responseLine(u"</think>"_s),
                                 responseLine(u"\n\nFour."_s), kDoneLine}
            << u"Four."_s << u"The user asks."_s;
        QTest::newRow("a closing tag in code is code")
            << QList<QByteArray>{responseLine(u"Close it:\n```xml\n"_s),
                                 responseLine(u"</think>\n```"_s), kDoneLine}
            << u"Close it:\n```xml\n</think>\n```"_s << QString();
        QTest::newRow("no reasoning")
            << QList<QByteArray>{responseLine(u"Hi."_s), kDoneLine} << u"Hi."_s << QString();
    }
    // However the reasoning arrives, the answer alone is the reply's content and the reasoning
    // its own member; the next question's prompt carries the answer only.
    void shapes() {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QString, answer);
        QFETCH(QString, thinking);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.enqueue("/api/generate", streamOf(lines));
        QVERIFY(chat.ask(u"2+2?"_s));
        const QList<ChatMessage> &messages = chat.state.conversations()->messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(1).content, answer);
        QCOMPARE(messages.at(1).thinking(), thinking);
        QVERIFY(messages.at(1).details);
        QCOMPARE(messages.at(1).details->figures.evalCount, std::optional<qint64>(290));
        QCOMPARE(messages.at(1).details->figures.totalDuration, std::optional<qint64>(5043500667));
        if (!thinking.isEmpty())
            QVERIFY(messages.at(1).details->thinkingMillis > 0);

        QVERIFY(chat.ask(u"and 3+3?"_s));
        const QString prompt =
            QJsonDocument::fromJson(chat.lastPrompt()).object().value(u"prompt"_s).toString();
        QVERIFY2(prompt.contains(u"Assistant: "_s + answer), qPrintable(prompt));
        if (!thinking.isEmpty())
            QVERIFY2(!prompt.contains(thinking), qPrintable(prompt));
    }

    // A reply without reasoning or figures is saved as it always was.
    void plainReplyKeepsItsBytes() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.enqueue("/api/generate", streamOf({responseLine(u"Hi."_s)}));
        QVERIFY(chat.ask(u"q"_s));
        const ChatMessage &reply = chat.state.conversations()->messages().at(1);
        QVERIFY(!reply.details);
    }

    // Stopped while the model still thinks: the reasoning so far stays, with no answer.
    void stopWhileThinkingKeepsTheReasoning() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        Answer slow = streamOf({thinkingLine(u"First,"_s), thinkingLine(u" then"_s),
                                thinkingLine(u" more"_s), responseLine(u"late"_s), kDoneLine});
        slow.pace = std::chrono::milliseconds(300);
        chat.server.enqueue("/api/generate", slow);
        QCoro::Task<> asked = chat.send(u"q"_s);
        QVERIFY(QTest::qWaitFor(
            [&] { return chat.state.generation()->streamingThinking().contains(u"then"_s); },
            10000));
        QVERIFY(chat.state.generation()->streamingText().isEmpty());
        chat.state.generation()->stop();
        QVERIFY(waitFor(std::move(asked)));
        const QList<ChatMessage> &messages = chat.state.conversations()->messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.at(1).content.isEmpty());
        QVERIFY(messages.at(1).thinking().startsWith(u"First, then"_s));
    }

    // A long prompt of which the server evaluated about half its default context: the reply
    // carries the notice; the same prompt fully evaluated does not.
    void cutPromptIsTold_data() {
        QTest::addColumn<qint64>("evaluated");
        QTest::addColumn<bool>("cut");
        QTest::newRow("cut") << 2050LL << true;
        QTest::newRow("whole") << 9000LL << false;
    }
    void cutPromptIsTold() {
        QFETCH(qint64, evaluated);
        QFETCH(bool, cut);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        const QByteArray done = "{\"model\":\"m\",\"response\":\"\",\"done\":true,"
                                "\"prompt_eval_count\":" +
                                QByteArray::number(evaluated) + ",\"eval_count\":3}";
        chat.server.enqueue("/api/generate", streamOf({responseLine(u"Ok."_s), done}));
        // The question stands in the prompt twice (its history ends with it): about 9,000 tokens
        // at the first guess of the rate.
        QVERIFY(chat.ask(QString(u'x').repeated(int(4500 / ContextCheck::kFirstRate))));
        const ChatMessage &reply = chat.state.conversations()->messages().at(1);
        QVERIFY(reply.details);
        QCOMPARE(reply.details->contextCut.has_value(), cut);
        if (cut)
            QCOMPARE(reply.details->contextCut->seen, evaluated);
    }

    // The thinking choice reaches the body only for a model the server says thinks; a level the
    // server refused for the model is sent no more.
    void thinkingChoiceInTheBody_data() {
        QTest::addColumn<bool>("thinks");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("member"); // empty: no "think" member
        QTest::newRow("default") << true << QString() << QByteArray();
        QTest::newRow("off") << true << u"off"_s << QByteArray("\"think\":false");
        QTest::newRow("high") << true << u"high"_s << QByteArray("\"think\":\"high\"");
        QTest::newRow("model that does not think") << false << u"high"_s << QByteArray();
    }
    void thinkingChoiceInTheBody() {
        QFETCH(bool, thinks);
        QFETCH(QString, mode);
        QFETCH(QByteArray, member);
        ChatAgainstServer chat;
        chat.server.describe(
            u"loopback-small:latest"_s,
            {thinks ? QStringList{u"completion"_s, u"thinking"_s} : QStringList{u"completion"_s}});
        chat.server.setCapabilitiesInList(true);
        QVERIFY(chat.open());
        QVERIFY(loadModels(*chat.state.models()));
        chat.state.settings()->setThinkMode(mode);
        QVERIFY(chat.ask(u"q"_s));
        const QByteArray body = chat.lastPrompt();
        QCOMPARE(body.contains("\"think\""), !member.isEmpty());
        if (!member.isEmpty())
            QVERIFY2(body.contains(member), body.constData());
    }

    // A 400 about thinking is the reply's error in plain words, and the choice hides for the
    // model (all of it, or only the levels).
    void refusedThinking_data() {
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<bool>("stillThinks");
        QTest::newRow("model refuses thinking")
            << QByteArray("{\"error\":\"\\\"loopback-small:latest\\\" does not support thinking\"}")
            << false;
        QTest::newRow("model refuses the level")
            << QByteArray(
                   "{\"error\":\"think value \\\"high\\\" is not supported for this model\"}")
            << true;
    }
    void refusedThinking() {
        QFETCH(QByteArray, error);
        QFETCH(bool, stillThinks);
        ChatAgainstServer chat;
        chat.server.describe(u"loopback-small:latest"_s, {{u"completion"_s, u"thinking"_s}});
        chat.server.setCapabilitiesInList(true);
        QVERIFY(chat.open());
        QVERIFY(loadModels(*chat.state.models()));
        chat.state.settings()->setThinkMode(u"high"_s);
        Answer refused;
        refused.status = 400;
        refused.contentType = "application/json; charset=utf-8";
        refused.chunked = false;
        refused.pieces = {error};
        chat.server.enqueue("/api/generate", refused);
        QVERIFY(chat.ask(u"q"_s));
        const QString shown = chat.state.conversations()->messages().last().content;
        QVERIFY2(shown.contains(u"loopback-small:latest"_s) && shown.contains(u"refused"_s),
                 qPrintable(shown));
        QCOMPARE(chat.state.models()->selectedCanThink(), stillThinks);
        QVERIFY(!chat.state.models()->thinkLevelsAccepted());
        // Asked again: no level goes out.
        QVERIFY(chat.ask(u"again"_s));
        QVERIFY(!chat.lastPrompt().contains("\"high\""));
    }
};

QTEST_MAIN(ThinkingRepliesTest)
#include "tst_thinkingreplies.moc"
