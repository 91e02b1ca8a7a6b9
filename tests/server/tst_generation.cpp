/*
 * Asks questions through the chat screen's state against a loopback model server and checks what
 * the user would find afterwards: the messages in the conversation, the streaming text on the way,
 * the request on the wire and the saved file. A typical test opens a ChatAgainstServer, queues an
 * answer or sets a reply maker and timing, asks, and then reads the conversation or the recorded
 * requests. The helpers at the top build answers chunk by chunk, so a test decides where the
 * stream is cut. The server limits, the search settings and the preference stores outlive a single
 * test, which is why init() and cleanup() set and reset them around it.
 */
#include "chatagainstserver.h"
#include "modelserverrequest.h"
#include "preferencestore.h"
#include "searchsettings.h"
#include "serverseam.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>

using namespace Qt::Literals::StringLiterals;
using namespace shown;
using loopback::Answer;
using loopback::ModelServer;
using loopback::StreamStyle;

namespace {

// Compared character for character, both as streaming text and as a message that stays in the
// conversation when a request with web search fails.
const QString kSearching = u"🌐 Searching the web..."_s;

// Ends the whole run through qFatal when the file cannot be opened: a QVERIFY would not stop the
// data function that called this, and a row with an empty body would test something else.
QByteArray fixture(const QString &name) {
    QFile file(QFINDTESTDATA(u"fixtures/"_s + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

// The body as the real server sends it: one chunk per line.
Answer streamOfLines(const QByteArray &body) {
    Answer answer;
    answer.contentType = "application/x-ndjson";
    // The split takes the line ends away, so each one is put back. "a\nb\n" splits into "a", "b"
    // and an empty rest, and the rest is dropped: two chunks, not three.
    for (const QByteArray &line : body.split('\n')) {
        if (!line.isEmpty())
            answer.pieces.append(line + '\n');
    }
    return answer;
}

// Pieces go out exactly as given, with no line end added, so a row can cut the stream in the
// middle of a line or of a character. A pace above zero keeps neighbouring pieces from arriving
// together.
Answer rawStream(QList<QByteArray> pieces, int paceMs = 0) {
    Answer answer;
    answer.contentType = "application/x-ndjson";
    answer.pieces = std::move(pieces);
    answer.pace = std::chrono::milliseconds(paceMs);
    return answer;
}

// One streamed line without its line end: the callers add "\n", "\r" or nothing, since that is
// what several rows are about.
QByteArray line(const QString &piece) {
    return ModelServer::pieceLine(kModel, piece);
}

// The system picks a free port for the probe, and the number is read while it is still listening.
// The probe closes when it goes out of scope on return, so a connection to that port is then
// refused at once rather than left to time out.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// A "Connection error: " message with a description on one line.
bool isConnectionError(const QString &text) {
    // The exact description depends on what went wrong below, so its shape is checked instead:
    // more than three characters after the prefix, which rules out a bare prefix.
    return text.startsWith(kConnectionError) && text.size() > kConnectionError.size() + 3 &&
           !text.contains(u'\n');
}

} // namespace

class GenerationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so each starts with a newly
    // found closed port.
    void init() {
        // Web search, where a test turns it on, must fail at once and stay on this machine.
        searchEngineSettings().resultsPageOrigin = u"http://127.0.0.1:%1"_s.arg(closedPort());
        searchEngineSettings().instantAnswerOrigin = searchEngineSettings().resultsPageOrigin;
    }
    void cleanup() {
        // Without this the 300 ms head limit set by headTimeLimit() would still hold in later
        // tests, and secondSendWhileAnswering() delays its answer by just that long.
        ServerSeam::instance().resetLimits();
        searchEngineSettings() = SearchEngineSettings();
        PreferenceStore::closeAll();
    }

    // What the conversation holds after the question, however the answer came.
    void outcomes_data() {
        // `added` is what follows the question. Where `connectionError` is true, the error message
        // comes after these and is not listed, because its wording is not fixed.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("added");
        // The last message added is a connection error with a description.
        QTest::addColumn<bool>("connectionError");

        const QString rabbit = u"A rabbit is a small mammal known for its long ears and fluffy "
                               u"fur. Rabbits often hop around and can be found in various "
                               u"colors including white, brown, and gray."_s;
        QTest::newRow("answer") << ModelServer::streamAnswer(kModel, {u"Hel"_s, u"lo"_s})
                                << QStringList{u"Hello"_s} << false;
        // The joined text is trimmed, not the single pieces: " \n Hi" and " there \n" give "Hi
        // there", with the space before "there" kept.
        QTest::newRow("answer is trimmed")
            << ModelServer::streamAnswer(kModel, {u" \n Hi"_s, u" there \n"_s})
            << QStringList{u"Hi there"_s} << false;
        QTest::newRow("real stream")
            << streamOfLines(fixture(u"generate-stream.ndjson"_s)) << QStringList{rabbit} << false;
        // The text received so far stays as a message of its own and the error follows as a second
        // one. The error's wording comes from the stream and is known, so it is listed in full and
        // the flag stays false.
        QTest::newRow("error line after some pieces ends the reply as failed")
            << streamOfLines(fixture(u"generate-stream-midstream-error.ndjson"_s))
            << QStringList{u"Yes.Ican"_s,
                           u"Connection error: an error was encountered while running the model"_s}
            << false;
        QTest::newRow("CR LF line ends")
            << ModelServer::streamAnswer(kModel, {u"a"_s, u"b"_s}, StreamStyle{"\r\n", {}})
            << QStringList{u"ab"_s} << false;
        QTest::newRow("lone CR line ends")
            << ModelServer::streamAnswer(kModel, {u"a"_s, u"b"_s}, StreamStyle{"\r", {}})
            << QStringList{u"ab"_s} << false;
        // The first chunk ends in CR and the next starts with the LF that belongs to it. Whether
        // that LF is joined to the CR or seen as a blank line, it must not disturb the line after
        // it; the 30 ms pace keeps the two apart.
        QTest::newRow("CR and LF in separate chunks")
            << rawStream({line(u"a"_s) + '\r', '\n' + line(u"b"_s) + '\r', "\n"}, 30)
            << QStringList{u"ab"_s} << false;
        const QByteArray cafe = line(u"café"_s) + '\n';
        // "é" is the two bytes C3 A9 in UTF-8. One past the C3 puts it at the end of the first
        // chunk and A9 at the start of the second, so decoding chunk by chunk on its own would
        // fail here.
        const qsizetype split = cafe.indexOf("\xc3") + 1;
        QTest::newRow("character split between chunks")
            << rawStream({cafe.left(split), cafe.mid(split)}, 30) << QStringList{u"café"_s}
            << false;
        // A "response" that is not a string adds nothing, and an "error" of null does not end the
        // reply: the "b" that comes after them still arrives.
        QTest::newRow("blank and foreign lines skipped")
            << rawStream({"\n", line(u"a"_s) + '\n', "\n\n", "not json\n", "{}\n", "[1]\n",
                          "{\"response\":5}\n", "{\"response\":null}\n", "{\"error\":null}\n",
                          line(u"b"_s) + '\n', "   \n"})
            << QStringList{u"ab"_s} << false;
        // The end of the body closes the last line; a reader that waited for a line end would lose
        // "b".
        QTest::newRow("last line without line end")
            << rawStream({line(u"a"_s) + '\n' + line(u"b"_s)}) << QStringList{u"ab"_s} << false;
        QTest::newRow("very long line")
            << ModelServer::streamAnswer(kModel, {QString(300000, u'x'), u"y"_s})
            << QStringList{QString(300000, u'x') + u'y'} << false;
        Answer counted = streamOfLines(line(u"a"_s) + '\n' + line(u"b"_s) + '\n');
        counted.chunked = false;
        QTest::newRow("body with a length") << counted << QStringList{u"ab"_s} << false;
        QTest::newRow("empty body") << rawStream({}) << QStringList{} << false;
        QTest::newRow("only empty pieces")
            << ModelServer::streamAnswer(kModel, {u""_s, u""_s}) << QStringList{} << false;
        QTest::newRow("single object") << ModelServer::loadAnswer(kModel) << QStringList{} << false;
        // Unlike the empty pieces above, white space counts as an answer: the message is added and
        // then trimmed to nothing. Testing for emptiness after the trim would merge the two cases.
        QTest::newRow("white space answer gives an empty message")
            << ModelServer::streamAnswer(kModel, {u" "_s, u"\n\t"_s}) << QStringList{u""_s}
            << false;
        QTest::newRow("404 unknown model")
            << ModelServer::errorAnswer(404, u"model 'x' not found"_s)
            << QStringList{kFailed + u": model 'x' not found"_s} << false;
        QTest::newRow("500") << ModelServer::errorAnswer(500, u"boom"_s)
                             << QStringList{kFailed + u": boom"_s} << false;
        // The status decides before the body is looked at as an answer: "never" must not show up,
        // and as the body carries no error text, the message is the bare failure text with nothing
        // after it.
        QTest::newRow("503 with a stream body") << [] {
            Answer a = ModelServer::streamAnswer(kModel, {u"never"_s});
            a.status = 503;
            return a;
        }() << QStringList{kFailed} << false;
        // Two of the three pieces go out before the break: "Part" and "ial " make "Partial " and
        // are trimmed to "Partial". Each row stores its own copy of the answer, so the same object
        // can be altered for the rows below.
        Answer broken = ModelServer::streamAnswer(kModel, {u"Part"_s, u"ial "_s, u"never"_s});
        broken.breakAfter = 2;
        QTest::newRow("connection breaks mid-body") << broken << QStringList{u"Partial"_s} << true;
        broken.pace = std::chrono::milliseconds(30);
        QTest::newRow("connection breaks mid-body, paced")
            << broken << QStringList{u"Partial"_s} << true;
        broken.pace = std::chrono::milliseconds(0);
        // Nothing of the body arrives, so there is no partial message and the error stands alone
        // after the question.
        broken.breakAfter = 0;
        QTest::newRow("connection breaks after the head") << broken << QStringList{} << true;
        // The byte FF cannot occur in UTF-8. The good line in the same chunk is kept, the reply
        // ends there as failed, and the "no" in the next chunk is not taken.
        QTest::newRow("malformed UTF-8")
            << rawStream({line(u"ok"_s) + '\n' + "{\"response\":\"\xff\"}\n", line(u"no"_s) + '\n'})
            << QStringList{u"ok"_s} << true;
        // E2 82 opens a three-byte character whose last byte does not come. That is found only
        // when the body ends, and it counts as a failure rather than being dropped in silence.
        QTest::newRow("body ends inside a character")
            << rawStream({line(u"ok"_s) + '\n', "\xe2\x82"}) << QStringList{u"ok"_s} << true;
    }

    void outcomes() {
        QFETCH(Answer, answer);
        QFETCH(QStringList, added);
        QFETCH(bool, connectionError);

        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.enqueue("/api/generate", answer);
        QVERIFY(chat.ask(u"q"_s));

        // The list is taken apart from both ends. For a broken connection it starts as "q",
        // "Partial" and the error; the question goes first, then takeLast() inside the check
        // removes the error, and "Partial" is left to compare with `added`.
        QStringList contents = chat.contents();
        QCOMPARE(contents.takeFirst(), u"q"_s);
        if (connectionError)
            QVERIFY2(isConnectionError(contents.takeLast()), qPrintable(chat.contents().last()));
        QCOMPARE(contents, added);
        for (const ChatMessage &m : chat.state.conversations()->messages().mid(1))
            QVERIFY(!m.isUser);
        // The same end state is expected after success and after failure. A failure is reported as
        // a message in the conversation, so hasLastError() stays false even for the rows that end
        // in an error.
        QVERIFY(!chat.state.generation()->isGenerating());
        QVERIFY(chat.state.generation()->streamingText().isEmpty());
        QVERIFY(!chat.state.generation()->hasLastError());
        QVERIFY(chat.state.composer()->canSend() == false); // the field was cleared
    }

    void answerIsSavedWithTheConversation() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QVERIFY(chat.ask(u"hello?"_s));
        // The stores are closed before the file is read straight from disk, so the check sees what
        // was really written and not what the program still holds in memory.
        PreferenceStore::closeAll();
        QFile store(chat.fixture.storePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray saved = store.readAll();
        QVERIFY(saved.contains("hello?"));
        QVERIFY(saved.contains("Hello from the loopback server."));
    }

    // A question asked while the saved conversations are still being restored waits for the
    // restore: it is neither sent nor lost, and once sent, it and its reply stay together in a
    // restored conversation.
    void aQuestionDuringTheRestoreWaitsForIt() {
        ChatAgainstServer chat;
        // Only the server is started here: the saved state has to be written before state.start()
        // reads it.
        QVERIFY(chat.server.listen());
        QByteArray sessions = "[";
        for (int i = 0; i < 300; ++i) // enough text that the restore takes several turns
            sessions += QByteArray(i ? "," : "") + "{\"id\":\"" + QByteArray::number(100 + i) +
                        "\",\"title\":\"Saved\",\"messages\":[{\"id\":\"1\",\"content\":\"" +
                        QByteArray(2000, 'x') +
                        "\",\"isUser\":true}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}";
        sessions += "]";
        // The sessions are JSON inside a JSON string, so jsonString() quotes the whole array once
        // more. Their ids run from 100 to 399, and the active one, 250, lies in the middle, so
        // picking the first or last session would be noticed.
        chat.fixture.writeStore(
            "{\"ollama_endpoint\":" + loopback::ModelServer::jsonString(chat.server.baseUrl()) +
            ",\"chat_sessions\":" + loopback::ModelServer::jsonString(QString::fromUtf8(sessions)) +
            ",\"active_session_id\":\"250\"}");
        ChatScreenState &state = chat.state;
        QSignalSpy restored(state.store(), &StateStore::restored);
        state.start();
        state.models()->setSelectedModel(chat.server.models().first());
        state.composer()->setText(u"asked early?"_s);
        // Guards the test itself: had the restore ended already, the checks below would prove
        // nothing about waiting.
        QVERIFY(restored.isEmpty());
        QVERIFY(!state.composer()->canSend()); // the send control shows "not ready"
        // The send ends without doing anything: the text stays in the field and no request goes
        // out, so the same text can be sent further down without being typed again.
        QVERIFY(waitFor(sendPrompt(state)));
        QCOMPARE(state.composer()->text(), u"asked early?"_s);
        QVERIFY(chat.server.requestsFor("/api/generate").isEmpty());

        QVERIFY(restored.wait(10000));
        // The model list asked for at start is answered (from wherever it was sent): the model
        // is chosen again after it.
        QTRY_VERIFY_WITH_TIMEOUT(!chat.server.requestsFor("/api/tags").isEmpty() ||
                                     !state.models()->status().isEmpty(),
                                 10000);
        // A recorded request shows that the list was asked for, not that its answer has been
        // applied. The pause gives that answer time to land before the model is chosen, since it
        // could change the choice.
        QTest::qWait(50);
        state.models()->setSelectedModel(chat.server.models().first());
        QVERIFY(state.composer()->canSend());
        QCOMPARE(state.conversations()->sessions().size(), 300);
        QVERIFY(waitFor(sendPrompt(state), 30000));
        // The question joins session 250 behind its saved message. The count of 300 before and
        // after shows that no session was added for it and none was lost.
        QCOMPARE(state.conversations()->activeSessionId(), u"250"_s);
        QCOMPARE(chat.contentsOf(u"250"_s), (QStringList{QString(2000, u'x'), u"asked early?"_s,
                                                         u"Hello from the loopback server."_s}));
        QCOMPARE(state.conversations()->sessions().size(), 300);
    }

    void unreachableServer() {
        ChatAgainstServer chat;
        // Nothing listens on this port, so the connection is refused; the question stays and
        // exactly one error message follows it.
        QVERIFY(chat.openAt(u"http://127.0.0.1:%1"_s.arg(closedPort())));
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().size(), 2);
        QVERIFY2(isConnectionError(chat.contents().last()), qPrintable(chat.contents().last()));
    }

    // The limit is on the head alone: a body slower than it still streams to its end.
    void headTimeLimit_data() {
        // Against the limit of 300 ms set below, the first row holds the head back for 2000 ms and
        // must fail. The second sends the head at once but paces the body at 450 ms, so a limit
        // covering the body as well would cut it off.
        QTest::addColumn<int>("headDelayMs");
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("head late")
            << 2000 << 0
            << QStringList{u"Connection error: the model server sent no answer within 300 ms"_s};
        QTest::newRow("body slower than the limit")
            << 0 << 450 << QStringList{u"Hello from the loopback server."_s};
    }

    void headTimeLimit() {
        QFETCH(int, headDelayMs);
        QFETCH(int, paceMs);
        QFETCH(QStringList, added);
        ServerSeam::instance().setGenerationHeadLimit(std::chrono::milliseconds(300));
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.setReplyMaker([](const QString &) {
            return QStringList{u"Hello from"_s, u" the loopback server."_s};
        });
        chat.server.setStreamTiming(std::chrono::milliseconds(headDelayMs),
                                    std::chrono::milliseconds(paceMs));
        QVERIFY(chat.ask(u"q"_s));
        QCOMPARE(chat.contents().mid(1), added);
    }

    void requestOnTheWire() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QVERIFY(chat.ask(u" \n hi \t"_s));
        QCOMPARE(chat.contents().first(), u"hi"_s);
        const auto requests = chat.server.requestsFor("/api/generate");
        QCOMPARE(requests.size(), 1);
        const loopback::RecordedRequest &request = requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/api/generate"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.header("User-Agent"), appUserAgent());
        QVERIFY(request.header("Authorization").isEmpty());
        // Compared byte for byte, key order and the four leading spaces included. "hi" occurs
        // twice because the question is added to the conversation before the prompt is built: once
        // as the last line of the history, once as the question itself.
        QCOMPARE(request.body,
                 QByteArray("{\"model\":\"loopback-small:latest\",\"prompt\":\"    You are Lumora "
                            "AI, a helpful AI assistant.\\nUse the recent conversation to stay "
                            "concise and on-topic.\\n\\nRecent conversation (last 12 messages):"
                            "\\nUser: hi\\n\\nUser: hi\\n\\nAnswer:\\n\",\"stream\":true}"));
    }

    // The base URL and the path are joined with exactly one "/".
    void baseUrlEndingInASlash() {
        ChatAgainstServer chat;
        QVERIFY(chat.open(u"/"_s));
        chat.server.enqueue("/api/generate", ModelServer::streamAnswer(kModel, {u"ok"_s}));
        QVERIFY(chat.ask(u"q"_s));
        // The trailing slash is part of the base URL here, so plain joining would ask for
        // "//api/generate".
        QCOMPARE(chat.server.requests().last().target, QByteArray("/api/generate"));
        QCOMPARE(chat.contents(), (QStringList{u"q"_s, u"ok"_s}));
    }

    // Earlier answers and error texts are history like any other message.
    void historyOfLaterQuestions_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("history");
        QTest::newRow("whole") << 12
                               << u"User: one\\nAssistant: Failed to connect to Ollama: x\\n"
                                  u"User: two\\nAssistant: Hello\\nUser: three"_s;
        // The window counts messages, not pairs of question and answer, and the question being
        // asked takes one place: of five messages, two leave "Hello" and "three". The doubled
        // backslashes match the escaped line ends of the raw JSON body.
        QTest::newRow("last two") << 2 << u"Assistant: Hello\\nUser: three"_s;
    }

    void historyOfLaterQuestions() {
        QFETCH(int, window);
        QFETCH(QString, history);
        ChatAgainstServer chat;
        QVERIFY(chat.open(QString(), window));
        // Queued answers are used in order: "one" gets the error, "two" gets "Hello". The third
        // question finds the queue empty and gets the server's own reply, which is not checked.
        chat.server.enqueue("/api/generate", ModelServer::errorAnswer(500, u"x"_s));
        chat.server.enqueue("/api/generate", ModelServer::streamAnswer(kModel, {u"Hello"_s}));
        QVERIFY(chat.ask(u"one"_s));
        QVERIFY(chat.ask(u"two"_s));
        QVERIFY(chat.ask(u"three"_s));
        const QString expected = u"(last %1 messages):\\n"_s.arg(window) + history +
                                 u"\\n\\nUser: three\\n\\nAnswer:\\n\""_s;
        QVERIFY2(chat.lastPrompt().contains(expected.toUtf8()), chat.lastPrompt().constData());
    }

    void nothingHappensWhen_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("modelChosen");
        // U+3000, the ideographic space, counts as white space too, so a check limited to ASCII
        // would let this question through.
        QTest::newRow("question is white space") << u" \n\t \u3000"_s << true;
        QTest::newRow("no model chosen yet") << u"q"_s << false;
    }

    void nothingHappensWhen() {
        QFETCH(QString, question);
        QFETCH(bool, modelChosen);
        ChatAgainstServer chat;
        if (modelChosen) {
            QVERIFY(chat.open());
        } else {
            // Skipping open() leaves no model chosen. The session is made by hand so that the
            // missing model is the only thing that can hold the question back.
            QVERIFY(chat.server.listen());
            chat.state.conversations()->ensureSession();
        }
        QVERIFY(chat.ask(question));
        // The refused text stays in the field as it was typed, untrimmed, for the user to send
        // later.
        QCOMPARE(chat.state.composer()->text(), question);
        QVERIFY(chat.state.conversations()->messages().isEmpty());
        QVERIFY(chat.server.requests().isEmpty());
        QVERIFY(!chat.state.generation()->isGenerating());
    }

    void secondSendWhileAnswering() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        // The head comes 300 ms late, which keeps the first question unanswered while the second
        // is tried.
        chat.server.setStreamTiming(std::chrono::milliseconds(300), std::chrono::milliseconds(0));
        auto first = chat.send(u"first"_s);
        QTRY_VERIFY(chat.state.generation()->isGenerating());
        // This returns without sending. The second text stays in the field, and the single request
        // and the two messages below show that it was neither queued nor mixed into the first
        // answer.
        QVERIFY(chat.ask(u"second"_s));
        QCOMPARE(chat.state.composer()->text(), u"second"_s);
        QVERIFY(waitFor(std::move(first)));
        QCOMPARE(chat.server.requestsFor("/api/generate").size(), 1);
        QCOMPARE(chat.contents(), (QStringList{u"first"_s, u"Hello from the loopback server."_s}));
    }

    void streamingTextGrowsWhileTheAnswerArrives() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        chat.server.setReplyMaker([](const QString &) {
            return QStringList{u"one"_s, u" two"_s, u" three"_s};
        });
        // 150 ms between pieces is far longer than a 16 ms frame, so each partial text gets
        // announced before the next piece joins it.
        chat.server.setStreamTiming(std::chrono::milliseconds(0), std::chrono::milliseconds(150));
        QStringList shown;
        connect(chat.state.generation(), &Generation::streamingTextChanged, this, [&] {
            if (shown.isEmpty() || shown.last() != chat.state.generation()->streamingText())
                shown.append(chat.state.generation()->streamingText());
        });
        QVERIFY(chat.ask(u"q"_s));
        QVERIFY2(shown.contains(u"one"_s) && shown.contains(u"one two"_s),
                 qPrintable(shown.join(u'|')));
        QCOMPARE(chat.contents().last(), u"one two three"_s);
    }

    // However fast pieces come, the streaming text is announced at most once per frame.
    void redrawsAtMostOncePerFrame() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        QStringList pieces;
        for (int i = 0; i < 5000; ++i)
            pieces.append(u"w%1 "_s.arg(i));
        chat.server.setReplyMaker([&](const QString &) { return pieces; });
        QElapsedTimer clock;
        int announced = 0;
        // The clock starts with the first announcement, not with the question, so the time before
        // the answer does not raise the number allowed.
        connect(chat.state.generation(), &Generation::streamingTextChanged, this, [&] {
            if (!clock.isValid())
                clock.start();
            ++announced;
        });
        QVERIFY(chat.ask(u"q"_s));
        // One at once, then one per 16 ms frame, and the finishing step's own.
        const qint64 frames = clock.elapsed() / 16;
        // The division rounds down, and the 3 covers that as well as the first and the finishing
        // announcement: 100 ms give 6 frames and allow 9. One announcement per piece would make
        // about 5000.
        QVERIFY2(announced <= frames + 3,
                 qPrintable(u"%1 announcements in %2 ms"_s.arg(announced).arg(clock.elapsed())));
        // The last piece ends in a space, which the finished message loses. The rest must be
        // complete: announcing less often must not drop pieces.
        QCOMPARE(chat.contents().last(), pieces.join(QString()).trimmed());
    }

    void webSearchOn_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("added");
        // On success the interim text gives way to the answer and leaves no message behind.
        QTest::newRow("answer") << ModelServer::streamAnswer(kModel, {u"ok"_s})
                                << QStringList{u"ok"_s};
        // The interim text is still the streaming text when the request fails.
        QTest::newRow("status 500")
            << ModelServer::errorAnswer(500, u"x"_s) << QStringList{kSearching, kFailed + u": x"_s};
    }

    void webSearchOn() {
        QFETCH(Answer, answer);
        QFETCH(QStringList, added);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        // init() has pointed the search at a closed port, so the search fails and the question
        // must still reach the model server.
        chat.state.composer()->setInternetEnabled(true);
        chat.server.enqueue("/api/generate", answer);
        QStringList shown;
        connect(chat.state.generation(), &Generation::streamingTextChanged, this,
                [&] { shown.append(chat.state.generation()->streamingText()); });
        QVERIFY(chat.ask(u"q"_s));
        QVERIFY(shown.contains(kSearching));
        QCOMPARE(chat.contents().mid(1), added);
        // With web search on the prompt is a different one: it starts without the four spaces and
        // ends in "ANSWER:" with no line end. Only its two ends are compared.
        QVERIFY(chat.lastPrompt().startsWith(
            "{\"model\":\"loopback-small:latest\",\"prompt\":\"You are Lumora AI"));
        QVERIFY(chat.lastPrompt().endsWith("USER'S QUESTION: q\\n\\nANSWER:\",\"stream\":true}"));
    }

    void webSearchAndUnreachableServer() {
        ChatAgainstServer chat;
        QVERIFY(chat.openAt(u"http://127.0.0.1:%1"_s.arg(closedPort())));
        chat.state.composer()->setInternetEnabled(true);
        QVERIFY(chat.ask(u"q"_s));
        // One message more than in unreachableServer(): the interim text was still the streaming
        // text when the connection failed, so it is kept like a partial answer, ahead of the
        // error.
        QCOMPARE(chat.contents().size(), 3);
        QCOMPARE(chat.contents().at(1), kSearching);
        QVERIFY(isConnectionError(chat.contents().at(2)));
    }
};

// Supplies main(). The .moc file has to be included after the class because a Q_OBJECT class in a
// .cpp file gets its meta-object code that way.
QTEST_MAIN(GenerationTest)
#include "tst_generation.moc"
