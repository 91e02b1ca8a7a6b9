/*
 * Puts conversations with fenced code blocks on screen and waits for their colouring, so that a
 * picture can be taken. Each scene turns colouring on, sets the messages, lets the event loop run
 * for a moment and then polls the CodeColours objects under the window. The finished replies are
 * set as whole messages, while the arriving one goes through the generation as a running request.
 * The C++ sample is shared by the three scenes, which rely on its final newline and on one of its
 * lines.
 */
#pragma once

// Code coloured by language, for the screenshots: a reply with blocks in several languages, a
// long block scrolled to its middle, and a block still arriving.
#include "chatscreenstate.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "generation.h"
#include "generationrequests.h"
#include "scrollcontroller.h"
#include "settings.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace codescenes {

// Ends with a newline, so that a closing fence put after it stands on its own line.
// streamingShown() cuts the text at the line that begins with "counts.push" after eight spaces: if
// that line is changed here, indexOf() gives -1, which first() does not accept.
inline const QString kCppHeader =
    QStringLiteral("#include <string>\n#include <vector>\n\n"
                   "// Counts the words of each line; empty lines count none.\n"
                   "std::vector<int> wordCounts(const std::vector<std::string> &lines) {\n"
                   "    std::vector<int> counts;\n"
                   "    for (const auto &line : lines) {\n"
                   "        int words = 0;\n"
                   "        bool inWord = false;\n"
                   "        for (char c : line) {\n"
                   "            const bool space = c == ' ' || c == '\\t';\n"
                   "            words += !space && !inWord ? 1 : 0;\n"
                   "            inWord = !space;\n"
                   "        }\n"
                   "        counts.push_back(words);\n"
                   "    }\n"
                   "    return counts; /* one per line */\n"
                   "}\n");

// A C++ file of about `lines` lines, each function unlike its neighbours only in its numbers.
inline QString longCpp(int lines) {
    QString code = kCppHeader;
    // The header has 18 lines and each function adds 8, the blank one before it included. For 400
    // lines that makes 48 functions and 402 lines, as functions are not cut short; for 18 or fewer
    // the header stands alone. The factor runs from 1.5 to 9.5 and starts over, so step 10 has 2.5
    // again.
    for (int i = 0; code.count(u'\n') < lines; ++i)
        code += QStringLiteral("\n/* Step %1: scale and clamp. */\n"
                               "static double step%1(double value, bool strict) {\n"
                               "    const double scaled = value * %2.5;\n"
                               "    if (strict && scaled > 100.0)\n"
                               "        throw std::out_of_range(\"step %1 overflows\");\n"
                               "    return scaled < 0 ? 0.0 : scaled; // never below zero\n"
                               "}\n")
                    .arg(i)
                    .arg(i % 9 + 1);
    return code;
}

// Joined with + and not filled in with arg(), so the percent sign in the shell's "${f%.txt}" needs
// no care. Each fence names its language, which is what the colouring has to go by.
inline QString severalLanguages() {
    return QStringLiteral("Here is the same small task in four languages.\n\n```cpp\n") +
           kCppHeader +
           QStringLiteral(
               "```\n\nIn Python:\n\n```python\nimport sys\n\n\n"
               "def word_counts(lines: list[str]) -> list[int]:\n"
               "    \"\"\"One count per line.\"\"\"\n"
               "    return [len(line.split()) for line in lines]  # split() skips runs of "
               "spaces\n\n\nif __name__ == \"__main__\":\n"
               "    print(word_counts(sys.stdin.read().splitlines()))\n```\n\n"
               "In TypeScript:\n\n```ts\nexport function wordCounts(lines: string[]): number[] {\n"
               "  // filter(Boolean) drops the empty pieces\n"
               "  return lines.map((line) => line.split(/\\s+/).filter(Boolean).length);\n}\n\n"
               "const total: number = wordCounts([\"a b\", \"\"]).reduce((a, b) => a + b, 0);\n"
               "console.log(`total: ${total}`);\n```\n\n"
               "And from a shell, with its settings in JSON:\n\n```bash\n"
               "#!/bin/sh\n# words per line of every text file here\n"
               "for f in *.txt; do\n  awk '{ print NF }' \"$f\" > \"${f%.txt}.counts\"\n"
               "done\necho \"done: $(ls *.counts | wc -l) files\"\n```\n\n```json\n"
               "{\n  \"input\": \"notes.txt\",\n  \"skipEmpty\": true,\n  \"limit\": 4096,\n"
               "  \"output\": null\n}\n```\n");
}

// The flag at the end of a message tells the question (true) from the reply (false).
inline QList<ChatMessage> conversationWith(const QString &reply) {
    return {{QStringLiteral("1714999999301"),
             QStringLiteral("Count the words of each line, in a few languages."), true},
            {QStringLiteral("1714999999302"), reply, false}};
}

inline void colourOn(ChatScreenState &state) {
    state.settings()->setColourCode(true);
}

// Waits until every code block on the screen has its colours.
inline void waitUntilColoured(QQuickWindow &window) {
    (void)QTest::qWaitFor(
        [&] {
            // Searched anew at each poll, because blocks may be created or replaced while the
            // event loop runs.
            const auto all = window.contentItem()->findChildren<QObject *>();
            // Without this, a window whose blocks do not exist yet would count as coloured, since
            // the loop would find nothing to object to.
            bool any = false;
            for (QObject *o : all) {
                // The whole class name is compared, so an object of a type derived from it in QML,
                // whose name has a suffix, is passed over.
                if (QByteArrayView(o->metaObject()->className()) != "CodeColours")
                    continue;
                any = true;
                if (!o->property("coloured").toBool())
                    return false;
            }
            // The outcome is dropped by the caller: after 8 seconds the scene goes on with
            // whatever colours there are.
            return any;
        },
        8000);
}

inline void severalShown(ChatScreenState &state, QQuickWindow &window) {
    colourOn(state);
    state.conversations()->setMessages(conversationWith(severalLanguages()));
    // Gives the view time to build the new messages. Polling at once could find the blocks of the
    // conversation shown before, already coloured, and end too early.
    QTest::qWait(300);
    waitUntilColoured(window);
}

// A block of 400 lines, scrolled to its middle: colours there too.
inline void longShown(ChatScreenState &state, QQuickWindow &window) {
    colourOn(state);
    state.conversations()->setMessages(conversationWith(QStringLiteral("A long file:\n\n```cpp\n") +
                                                        longCpp(400) + QStringLiteral("```\n")));
    QTest::qWait(300);
    waitUntilColoured(window);
    // Scrolled after the colours are there, so that the wait is over before the view moves. The
    // position is in pixels and fixed, so it does not follow the number of lines; without a
    // ChatArea the view stays where it is.
    if (QQuickItem *list = findByType(window.contentItem(), "ChatArea"))
        list->setProperty("contentY", 4000);
    QTest::qWait(300);
}

// A reply still arriving, its C++ block open and coloured as far as it came.
inline void streamingShown(ChatScreenState &state, QQuickWindow &window) {
    colourOn(state);
    // The question is set alone: the reply has to come from the request below to be shown as still
    // arriving.
    state.conversations()->setMessages(
        {{QStringLiteral("1714999999301"), QStringLiteral("Count the words of each line."), true}});
    const auto request = state.generation()->startRequest();
    const QString code = kCppHeader;
    // The first 14 lines of the sample, then a line that breaks off inside the word "counts". No
    // closing fence follows and the request is not ended, so the block stays open.
    state.generation()->showText(*request, QStringLiteral("Here it is in C++:\n\n```cpp\n") +
                                               code.first(code.indexOf(u"        counts.push")) +
                                               QStringLiteral("        coun"));
    // Asked for before the wait, as the scrolling needs a frame to be drawn first.
    state.scrollController()->scrollToEndAfterNextFrame();
    QTest::qWait(300);
    waitUntilColoured(window);
}

} // namespace codescenes
