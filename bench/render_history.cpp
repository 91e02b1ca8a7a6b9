// A conversation of 5,000 messages in the real screen, offscreen: the time from switching to it
// until its first frame is shown, and frame times while it is scrolled from top to bottom.
#include "benchscreen.h"
#include "conversationlist.h"
#include "scrollcontroller.h"
#include "statestore.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// Even messages are the user's. The odd ones take turns by the remainder of six: 7 is a code
// block, 9 a list with a table, 11 plain prose, so scrolling meets every kind of layout
// throughout.
QList<ChatMessage> longConversation(int count) {
    QList<ChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        QString content;
        const bool user = i % 2 == 0;
        if (user) {
            content =
                u"Question %1: how would you handle case %2 in the parser?"_s.arg(i).arg(i % 17);
        } else if (i % 6 == 1) {
            content = u"Here is a version:\n\n```python\ndef handle(case):\n    if case < %1:\n"
                      "        return parse(case)\n    return None\n```\n\nIt returns **None** for "
                      "the rest."_s.arg(i);
        } else if (i % 6 == 3) {
            content = u"### Steps\n\n1. Read the input\n2. Split it into tokens\n3. Build the "
                      "tree for item %1\n\n| Step | Cost |\n|---|---|\n| read | low |\n| split | "
                      "medium |"_s.arg(i);
        } else {
            content = u"Answer %1. The parser keeps a small stack of open blocks; when a line "
                      "closes one it pops it, and `finish()` closes what is left. That keeps it "
                      "linear in the length of the input.\n\nIn short: *one pass, no "
                      "backtracking*."_s.arg(i);
        }
        messages.append({QString::number(i), content, user});
    }
    return messages;
}

// Connects before asking for the update, so the swap cannot be missed. The handler writes to a
// local, so it is disconnected before returning, on a timeout too.
bool waitForFrame(QQuickWindow *window) {
    bool swapped = false;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    window->update();
    const bool ok = QTest::qWaitFor([&] { return swapped; }, 10000);
    QObject::disconnect(c);
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    // Declared first so that it is destroyed last: the settings folder stays until the screen and
    // the application are gone.
    QTemporaryDir config;
    prepareEnvironment(config, "0"); // a frame as soon as it is asked for: frame time is work
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    BenchScreen screen;
    if (!screen.load())
        return 1;
    ChatScreenState &state = *screen.state;
    QQuickItem *list = screen.state->scrollController()->view();
    if (!list)
        return 1;

    constexpr int count = 5'000;
    // The id has to be read before createNewChat(), after which activeSessionId() names the new,
    // short conversation.
    const QString longId = state.conversations()->activeSessionId();
    state.conversations()->setMessages(longConversation(count));
    state.conversations()->syncMessagesToSession();
    state.conversations()->createNewChat();
    const QString shortId = state.conversations()->activeSessionId();
    QTest::qWait(1500); // saves of the long conversation finish before measuring
    // The switch alone is measured: opening a conversation asks for no save here.
    QObject::disconnect(state.conversations(), &ConversationList::saveWanted, state.store(),
                        nullptr);

    std::printf("Conversation of %d messages (window %dx%d, %s)\n", count, screen.window->width(),
                screen.window->height(), qgetenv("QT_QUICK_BACKEND").constData());
    QList<double> opens;
    for (int round = 0; round < 5; ++round) {
        // Back to the short conversation and drawn, outside the timing, so that each of the five
        // rounds measures the same switch.
        state.conversations()->openSession(shortId);
        waitForFrame(screen.window);
        QElapsedTimer t;
        t.start();
        state.conversations()->openSession(longId);
        bool swapped = false;
        auto c =
            QObject::connect(screen.window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
        // Unlike waitForFrame(), nothing here asks for an update: the switch itself has to make
        // the window draw, and if no frame comes in 10 s the program ends with 1.
        if (!QTest::qWaitFor([&] { return swapped; }, 10000))
            return 1;
        QObject::disconnect(c);
        opens.append(double(t.nsecsElapsed()) / 1e6);
    }
    // Of five values the median is the third, and the p99 index, 4.95 cut to 4, is the last one,
    // so only median and maximum are printed.
    const FrameFigures open = figuresOf(opens);
    std::printf("%-44s median %7.2f ms  max %7.2f ms  (target <= 150 ms)\n",
                "switch to it until its frame is shown", open.median, open.max);

    // Top to bottom at 200 px a frame (12,000 px/s at 60 Hz: a fast fling).
    list->setProperty("contentY",
                      list->property("originY").toReal() - list->property("topMargin").toReal());
    // The frame of this jump is drawn before the clocks start, so it is not counted as scrolling.
    waitForFrame(screen.window);
    QList<double> frames;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // The end is asked for anew at each step, not worked out from a height read beforehand, so the
    // loop still stops rightly if the list's extent changes as it scrolls.
    while (!list->property("atYEnd").toBool()) {
        QElapsedTimer t;
        t.start();
        list->setProperty("contentY", list->property("contentY").toReal() + 200);
        waitForFrame(screen.window);
        // Runs from setting the position to the swap, so it holds the layout of newly reached
        // messages as well as the drawing.
        frames.append(double(t.nsecsElapsed()) / 1e6);
    }
    printFrames("scrolling top to bottom, 200 px a frame", figuresOf(frames));
    // The CPU time is that of all the process's threads, so it can be more than the wall time.
    std::printf("%-44s CPU %7.2f s  wall %7.2f s  (target p99 <= 16 ms)\n", "", cpuSeconds() - cpu0,
                double(wall.elapsed()) / 1000);
    return 0;
}
