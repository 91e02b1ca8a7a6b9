/*
 * Drives one very long reply through the real screen in three phases: streaming, finishing and
 * scrolling. A single TurnWatch runs through all of them, and each take() closes one phase and
 * opens the next, so the calls must stay in this order. Each phase gets its own FrameClock, though
 * only the streaming and scrolling frames are reported. The screen must already be loaded, as its
 * window and state are used unchecked.
 */
#include "longreply.h"

#include "conversationlist.h"
#include "generation.h"
#include "generationrequests.h"

#include <QFile>
#include <QQuickItem>
#include <QTimer>

namespace {

// The pace of a fast model server's stream (a loopback one sends about this many characters of
// "tok " pieces a second).
constexpr double kCharactersPerSecond = 2e6;

// Searches depth first and knows the list by a property it declares, not by its type; the first
// item that has `maxBubbleWidth` wins, and null means none has it.
QQuickItem *messageList(QQuickItem *in) {
    if (in->metaObject()->indexOfProperty("maxBubbleWidth") >= 0)
        return in;
    for (QQuickItem *child : in->childItems())
        if (QQuickItem *found = messageList(child))
            return found;
    return nullptr;
}

void turnFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// Every target is an upper bound, and a value equal to it counts as met.
void printFigure(const char *what, double value, const char *unit, double target) {
    std::printf("%-58s %9.1f %-3s  target <= %5.0f %-3s %s\n", what, value, unit, target, unit,
                value <= target ? "met" : "NOT MET");
}

} // namespace

bool runLongReply(BenchScreen &screen, qsizetype characters) {
    ChatScreenState &state = *screen.state;
    QQuickItem *list = messageList(screen.window->contentItem());
    if (!list)
        return false;
    std::printf("A reply of %lld characters of \"tok \" pieces (a model repeating itself)\n",
                qlonglong(characters));
    std::fflush(stdout);

    state.conversations()->setMessages({{u"1"_s, u"Say tok forever."_s, true}});
    state.conversations()->syncMessagesToSession(true);
    const std::shared_ptr<GenerationRequest> request = state.generation()->startRequest();
    // Lets the start of the request settle before the watch exists, so its work is not counted as
    // streaming.
    turnFor(200);

    // Streaming: each turn of the event loop hands over the pieces one socket read brings, for
    // up to a millisecond, as the stream reader does.
    TurnWatch watch;
    auto frames = std::make_unique<FrameClock>(screen.window);
    const QString piece = u"tok "_s;
    qsizetype sent = 0;
    QElapsedTimer wall;
    wall.start();
    while (sent < characters) {
        // What is due follows the wall clock: after 5 ms it is 10,000 characters, or 2,500 pieces.
        // If a turn takes long, the next one hands over all that fell due meanwhile, so a slow
        // screen gets bigger batches, not a slower stream.
        const qsizetype due = std::min(
            characters, qsizetype(double(wall.nsecsElapsed()) / 1e9 * kCharactersPerSecond));
        // Pieces go in whole, so `sent` can pass `due` by up to three characters: with 10 due,
        // three pieces make 12.
        for (; sent < due; sent += piece.size())
            state.generation()->receive(*request, piece);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    const double streamSeconds = double(wall.elapsed()) / 1000;
    const double streamHold = watch.take();
    // Read now because the peak never falls; the later reading covers finishing and scrolling as
    // well.
    const double streamPeak = peakResidentMegabytes();
    const FrameFigures streamFrames = figuresOf(frames->times);

    // Finishing: the reply becomes its message, is saved and shown.
    frames = std::make_unique<FrameClock>(screen.window);
    bool finished = false;
    QElapsedTimer finishing;
    finishing.start();
    // The task and the flag are parameters, not captures: the coroutine's frame holds them, while
    // the lambda object itself is gone after this statement. `finished` is held by reference and
    // must outlive the task.
    [](QCoro::Task<> task, bool &done) -> QCoro::Task<> {
        co_await task;
        done = true;
    }(state.generation()->finish(request), finished);
    // The time until finish() first gave control back, which the window's thread spent inside the
    // call.
    const double finishCall = double(finishing.nsecsElapsed()) / 1e6;
    while (!finished && finishing.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double savedMs = double(finishing.nsecsElapsed()) / 1e6;
    turnFor(500); // the message drawn
    // Taken after the 500 ms of turns above, so that drawing the finished message counts as part
    // of the hold.
    const double finishHold = std::max(finishCall, watch.take());
    const qsizetype kept = state.conversations()->messages().isEmpty()
                               ? 0
                               : state.conversations()->messages().last().content.size();

    // Scrolling: from the top of the reply down, a wheel step a frame, with a few jumps of the
    // scroll bar in between.
    frames = std::make_unique<FrameClock>(screen.window);
    const qreal top = list->property("startY").toReal();
    const qreal bottom = list->property("endY").toReal();
    // Each jump starts a tenth further down and then takes 40 steps of 120 px: in a list 50,000 px
    // tall, jump 1 starts at 5,000 and its last step is at 9,680.
    for (int jump = 0; jump <= 10; ++jump) {
        qreal y = top + (bottom - top) * jump / 10;
        for (int step = 0; step < 40; ++step, y += 120) {
            const qreal to = std::min(y, bottom);
            // At the bottom the position no longer changes and may bring no frame; without this
            // skip each such step could wait out the 2 s limit below.
            if (qFuzzyCompare(list->property("contentY").toReal(), to))
                continue;
            list->setProperty("contentY", to);
            const qsizetype before = frames->times.size();
            QElapsedTimer limit;
            limit.start();
            while (frames->times.size() == before && limit.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    const FrameFigures scrollFrames = figuresOf(frames->times);
    const double scrollHold = watch.take();

    std::printf("  streamed in %.1f s (%lld frames); kept %lld characters, list %.0f px tall\n",
                streamSeconds, qlonglong(streamFrames.count), qlonglong(kept), bottom - top);
    printFrames("  frames while streaming", streamFrames);
    printFrames("  frames while scrolling the finished reply", scrollFrames);
    printFigure("  streaming: longest an input waited", streamHold, "ms", 100);
    printFigure("  finishing: longest hold of the window's thread", finishHold, "ms", 100);
    std::printf("    (of which the finishing call itself %.1f ms; saved after %.1f ms)\n",
                finishCall, savedMs);
    printFigure("  scrolling: frame p99", scrollFrames.p99, "ms", 16);
    printFigure("  scrolling: longest an input waited", scrollHold, "ms", 100);
    printFigure("  peak resident memory while streaming", streamPeak, "MB", 400);
    printFigure("  peak resident memory, finished and scrolled", peakResidentMegabytes(), "MB",
                400);
    std::fflush(stdout);
    return kept > 0;
}
