/*
 * Pins down, character for character, the text and JSON sent to the model. buildHistoryText turns
 * the last messages into labelled lines, plainPrompt or webSearchPrompt sets that history and the
 * question into a fixed template, questionWithFiles puts attached texts before the question, and
 * generateRequestBody wraps the prompt in a compact JSON body. The cases call these functions
 * directly with small inputs, and the expected strings are written out, so a changed blank or
 * member order fails. Reasoning held by earlier replies must not reach the history.
 */
#include "chatscreenstate.h"
#include "conversationlist.h"
#include "prompt.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each message gets its index as id, and even indexes are the user's, so three contents give user,
// assistant, user.
QList<ChatMessage> conversation(const QStringList &contents) {
    // Alternating: user, assistant, user, ...
    QList<ChatMessage> messages;
    for (qsizetype i = 0; i < contents.size(); ++i)
        messages.append({QString::number(i), contents.at(i), i % 2 == 0});
    return messages;
}

// Stops right before the window number, which the rows append. The four leading blanks are part of
// the expected prompt.
const QString kPlainHead = u"    You are Lumora AI, a helpful AI assistant.\n"
                           u"Use the recent conversation to stay concise and on-topic.\n\n"
                           u"Recent conversation (last "_s;
// Stops where the search results begin.
const QString kWebHead = u"You are Lumora AI, a helpful AI assistant.\n\n"
                         u"CRITICAL INSTRUCTION: You MUST analyze and synthesize the web search "
                         u"results below to provide a comprehensive answer.\n\n"
                         u"WEB SEARCH RESULTS:\n"_s;

} // namespace

// Declaring the element type is enough for a QList of it to serve as a table column.
Q_DECLARE_METATYPE(AttachedText)

class PromptTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void historyText_data() {
        QTest::addColumn<QList<ChatMessage>>("messages");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("history");

        const auto greeting = conversation({u"hi"_s, u"Hello!"_s, u"how are you?"_s});
        QTest::newRow("three lines")
            << greeting << 12 << u"User: hi\nAssistant: Hello!\nUser: how are you?"_s;
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << u"m%1"_s.arg(i);
        // The window counts messages from the end: m6 to m9 remain, and m6 has an even index, so
        // the text starts with the user.
        QTest::newRow("last four of ten")
            << conversation(ten) << 4 << u"User: m6\nAssistant: m7\nUser: m8\nAssistant: m9"_s;
        QTest::newRow("window wider than the list")
            << conversation({u"a"_s, u"b"_s}) << 4 << u"User: a\nAssistant: b"_s;
        QTest::newRow("no messages") << QList<ChatMessage>{} << 12 << u"No previous messages."_s;
        // An empty list gives the placeholder whatever the window is. With messages but window 0,
        // as in the next rows, the text is empty instead.
        QTest::newRow("no messages, window 0")
            << QList<ChatMessage>{} << 0 << u"No previous messages."_s;
        QTest::newRow("window 0") << greeting << 0 << QString();
        QTest::newRow("negative window reads as 0") << greeting << -3 << QString();
        // Messages are trimmed one by one, and a blank one keeps its line: the label with its
        // space, then nothing.
        QTest::newRow("blank entry in the middle") << conversation({u"a"_s, u" \n\t"_s, u"b"_s})
                                                   << 12 << u"User: a\nAssistant: \nUser: b"_s;
        // The finished text is trimmed at its end too, which takes the space after the last label.
        QTest::newRow("blank last entry loses its blank")
            << conversation({u"a"_s, u"   "_s}) << 12 << u"User: a\nAssistant:"_s;
        // Blanks around the message go, but the line feed within it is content.
        QTest::newRow("line breaks inside a message stay")
            << conversation({u"  one\ntwo  "_s}) << 12 << u"User: one\ntwo"_s;
    }

    void historyText() {
        QFETCH(QList<ChatMessage>, messages);
        QFETCH(int, window);
        QFETCH(QString, history);
        QCOMPARE(buildHistoryText(messages, window), history);
    }

    // Uses the list a ChatScreenState holds instead of a hand-made one: window 1 gives the last
    // message, window 12 both.
    void historyOfTheState() {
        ChatScreenState state;
        state.conversations()->ensureSession();
        state.conversations()->appendMessage({u"1"_s, u"hi"_s, true});
        state.conversations()->appendMessage({u"2"_s, u"Hello!"_s, false});
        QCOMPARE(buildHistoryText(state.conversations()->messages(), 1), u"Assistant: Hello!"_s);
        QCOMPARE(buildHistoryText(state.conversations()->messages(), 12),
                 u"User: hi\nAssistant: Hello!"_s);
    }

    // Trimming removes the Unicode White_Space characters and nothing else.
    void trimmingIsUnicodeWhiteSpace_data() {
        QTest::addColumn<QString>("around");
        QTest::addColumn<bool>("removed");
        // The 25 characters with the White_Space property. They all fit in one UTF-16 unit, so a
        // single QChar can hold each.
        const char16_t whiteSpace[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                       0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                       0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                                       0x2029, 0x202F, 0x205F, 0x3000};
        for (const char16_t c : whiteSpace)
            QTest::addRow("U+%04X", unsigned(c)) << QString(QChar(c)) << true;
        // Format characters that look blank but are not white space.
        for (const char16_t c : {char16_t(0x200B), char16_t(0xFEFF), char16_t(0x180E)})
            QTest::addRow("U+%04X kept", unsigned(c)) << QString(QChar(c)) << false;
    }

    void trimmingIsUnicodeWhiteSpace() {
        QFETCH(QString, around);
        QFETCH(bool, removed);
        // The character stands on both sides of the x, so one row covers both ends. At the right
        // it is also the end of the whole text, where a kept character has to survive the second
        // trimming.
        const QString history = buildHistoryText({{u"1"_s, around + u"x"_s + around, true}}, 12);
        QCOMPARE(history, removed ? u"User: x"_s : u"User: "_s + around + u"x"_s + around);
    }

    void templates_data() {
        QTest::addColumn<bool>("webSearch");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("prompt");

        QTest::newRow("plain") << false << 12 << u"User: hi"_s
                               << kPlainHead +
                                      u"12 messages):\nUser: hi\n\nUser: hi\n\nAnswer:\n"_s;
        // An empty history leaves its line feeds standing, hence three in a row: one after the
        // heading and two before the question.
        QTest::newRow("plain, window 0")
            << false << 0 << QString() << kPlainHead + u"0 messages):\n\n\nUser: hi\n\nAnswer:\n"_s;
        // The number written is the clamped one, so -5 appears as 0 and agrees with the empty
        // history.
        QTest::newRow("plain, negative window writes 0")
            << false << -5 << QString()
            << kPlainHead + u"0 messages):\n\n\nUser: hi\n\nAnswer:\n"_s;
        QTest::newRow("web search")
            << true << 4 << u"User: hi"_s
            << kWebHead + u"results\n\nRECENT CONVERSATION (last 4 messages):\nUser: hi"
                          u"\n\nUSER'S QUESTION: hi\n\nANSWER:"_s;
    }

    void templates() {
        QFETCH(bool, webSearch);
        QFETCH(int, window);
        QFETCH(QString, history);
        QFETCH(QString, prompt);
        const QString question = u"hi"_s;
        // The history is passed in ready-made, so this checks the templates apart from
        // buildHistoryText.
        QCOMPARE(webSearch ? webSearchPrompt(u"results"_s, window, history, question)
                           : plainPrompt(window, history, question),
                 prompt);
    }

    // Files go before the question, each framed the one documented way; without files the
    // question is as it always was.
    void questionWithFiles_data() {
        QTest::addColumn<QList<AttachedText>>("files");
        QTest::addColumn<QString>("asked");

        QTest::newRow("no files") << QList<AttachedText>{} << u"why?"_s;
        QTest::newRow("one file") << QList<AttachedText>{{u"a.txt"_s, u"one\ntwo"_s}}
                                  << u"File: a.txt\n```\none\ntwo\n```\n\nwhy?"_s;
        // The closing fence needs a line of its own. A text that already ends its line gets no
        // extra feed, which would show as a blank line.
        QTest::newRow("text ending in a line feed gets no second one")
            << QList<AttachedText>{{u"a.md"_s, u"# T\n"_s}}
            << u"File: a.md\n```\n# T\n```\n\nwhy?"_s;
        QTest::newRow("two files in order")
            << QList<AttachedText>{{u"b.csv"_s, u"x,y"_s}, {u"a.json"_s, u"{}"_s}}
            << u"File: b.csv\n```\nx,y\n```\n\nFile: a.json\n```\n{}\n```\n\nwhy?"_s;
        // The longest run in the text is five backticks, so the fence has six; a shorter fence
        // could be closed by the text itself.
        QTest::newRow("fence longer than the text's longest run of backticks")
            << QList<AttachedText>{{u"r.md"_s, u"```c\nx\n```\n`````\n"_s}}
            << u"File: r.md\n``````\n```c\nx\n```\n`````\n``````\n\nwhy?"_s;
        // Empty text does not end in a line feed, so one is added and a blank line stands between
        // the fences.
        QTest::newRow("empty text")
            << QList<AttachedText>{{u"e.txt"_s, QString()}} << u"File: e.txt\n```\n\n```\n\nwhy?"_s;
        // The line feed and U+2028 become spaces, so a name cannot start a second "File:" line.
        QTest::newRow("a line break in the name stays on its line")
            << QList<AttachedText>{{u"a\nFile: b\u2028c"_s, u"t"_s}}
            << u"File: a File: b c\n```\nt\n```\n\nwhy?"_s;
    }
    void questionWithFiles() {
        QFETCH(QList<AttachedText>, files);
        QFETCH(QString, asked);
        // The slot has the same name as the function it tests and hides it here, hence the leading
        // colons.
        QCOMPARE(::questionWithFiles(files, u"why?"_s), asked);
        // In the template, the files stand where the question stood, after "User: ".
        QCOMPARE(plainPrompt(12, u"User: why?"_s, ::questionWithFiles(files, u"why?"_s)),
                 kPlainHead + u"12 messages):\nUser: why?\n\nUser: "_s + asked +
                     u"\n\nAnswer:\n"_s);
    }

    // Without instructions the body is byte for byte what it always was; with them, "system"
    // stands after "prompt".
    void requestBodyIsCompactInMemberOrder_data() {
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<QByteArray>("body");
        // Quotes, line feed and tab are escaped, while the angle brackets and the characters
        // beyond ASCII go out as they are, in raw UTF-8.
        const QByteArray head = "{\"model\":\"llm:7b\",\"prompt\":\"say \\\"hi\\\"\\n<b>"
                                "\xc3\xa9\xf0\x9f\x98\x80\\t\",";
        QTest::newRow("none") << QString() << head + "\"stream\":true}";
        QTest::newRow("some") << u"Answer in \"German\"\nü"_s
                              << head + "\"system\":\"Answer in \\\"German\\\"\\n\xc3\xbc\","
                                        "\"stream\":true}";
    }
    void requestBodyIsCompactInMemberOrder() {
        QFETCH(QString, instructions);
        QFETCH(QByteArray, body);
        const QString prompt = u"say \"hi\"\n<b>é😀\t"_s;
        QCOMPARE(generateRequestBody(u"llm:7b"_s, prompt, instructions), body);
        // Leaving the argument out must equal passing empty instructions.
        if (instructions.isEmpty())
            QCOMPARE(generateRequestBody(u"llm:7b"_s, prompt), body);
    }

    // Each control left at its default adds nothing: the body is byte for byte the one above.
    void requestBodyWithOptions_data() {
        QTest::addColumn<QString>("think");
        QTest::addColumn<int>("contextTokens");
        // What follows "stream":true, closing brace included.
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("defaults") << QString() << 0 << QByteArray("}");
        // "off" turns into the boolean false, whereas a level such as "high" is sent as text.
        QTest::newRow("thinking off") << u"off"_s << 0 << QByteArray(",\"think\":false}");
        QTest::newRow("a level") << u"high"_s << 0 << QByteArray(",\"think\":\"high\"}");
        // A context of 0 means no "options" object at all; any other number here goes into it as
        // num_ctx.
        QTest::newRow("context") << QString() << 8192
                                 << QByteArray(",\"options\":{\"num_ctx\":8192}}");
        QTest::newRow("both") << u"low"_s << 131072
                              << QByteArray(",\"think\":\"low\",\"options\":{\"num_ctx\":131072}}");
    }
    void requestBodyWithOptions() {
        QFETCH(QString, think);
        QFETCH(int, contextTokens);
        QFETCH(QByteArray, tail);
        const QByteArray body =
            generateRequestBody(u"m"_s, u"p"_s, GenerateOptions{think, contextTokens, {}, {}});
        QCOMPARE(body, QByteArray("{\"model\":\"m\",\"prompt\":\"p\",\"stream\":true") + tail);
        // The row with defaults must also equal the body built with no options given.
        if (think.isEmpty() && contextTokens == 0)
            QCOMPARE(body, generateRequestBody(u"m"_s, u"p"_s));
    }

    // Pictures go in "images" as plain base64 (no "data:" prefix), after "system".
    void requestBodyWithImages() {
        GenerateOptions options;
        options.instructions = u"s"_s;
        // The lengths are explicit so that the arrays hold exactly these raw bytes. Six bytes give
        // eight base64 characters and three give four, so neither needs padding, and the slashes
        // stay unescaped in the JSON.
        options.images = {QByteArray("\x89PNG\r\n", 6), QByteArray("\xff\xd8\xff", 3)};
        QCOMPARE(generateRequestBody(u"m"_s, u"p"_s, options),
                 QByteArray("{\"model\":\"m\",\"prompt\":\"p\",\"system\":\"s\","
                            "\"images\":[\"iVBORw0K\",\"/9j/\"],\"stream\":true}"));
    }

    // A reply's reasoning never goes back to the model: neither the one kept apart nor one a
    // reply saved earlier still holds inline.
    void historyLeavesReasoningOut() {
        // This reply's reasoning sits in its details, so its content alone may appear in the
        // history.
        ChatMessage apart{u"2"_s, u"Four."_s, false};
        apart.details = std::make_shared<ReplyDetails>(ReplyDetails{u"2+2 is 4"_s, 1200, {}, {}});
        // The tags are cut from the assistant's last message, along with the blank lines after
        // them, but stay in the user's, where they are words the user typed.
        const QList<ChatMessage> messages{
            {u"1"_s, u"2+2?"_s, true},
            apart,
            {u"3"_s, u"And <think>x</think>?"_s, true},
            {u"4"_s, u"<think>\nadding</think>\n\nFive."_s, false},
        };
        QCOMPARE(buildHistoryText(messages, 12),
                 u"User: 2+2?\nAssistant: Four.\nUser: And <think>x</think>?\nAssistant: Five."_s);
    }
};

QTEST_MAIN(PromptTest)
#include "tst_prompt.moc"
