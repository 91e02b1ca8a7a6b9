// A 200 KB reply arriving in 50,000 pieces into the real screen, offscreen: frame times and CPU
// while it streams, first as the streaming bubble follows it (only the open run laid out again),
// then with the whole reply laid out anew every frame, for comparison. Then a model that reasons:
// 20,000 pieces of reasoning, shown open as they come, then 20,000 of answer, and the frames
// around the fold between. Then the same reply with its code coloured by language, and long
// replies.
#include "benchscreen.h"
#include "conversationlist.h"
#include "generation.h"
#include "longreply.h"
#include "replycontentmodel.h"
#include "settings.h"
#include "streamingdriver.h"
#include "streamingreply.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

QString makeReply(qsizetype length) {
    QString reply;
    int block = 0;
    for (int section = 0; reply.size() < length; ++section) {
        reply += u"## Part %1\n\n"_s.arg(section);
        for (int p = 0; p < 3; ++p)
            reply += u"This paragraph explains step %1.%2 with **bold** words, `inline code` and "
                     "a [link](https://example.invalid/%1). It runs on for a while so that it "
                     "wraps over several lines in the bubble, as model replies do.\nA second "
                     "line follows after a soft break.\n\n"_s.arg(section)
                         .arg(p);
        reply +=
            u"- first point of %1\n- second point\n  continued\n- third point\n\n"_s.arg(section);
        if (section == 3)
            reply += u"| Name | Value | Note |\n|---|---|---|\n| a | 1 | first |\n| b | 2 | "
                     "second |\n| c | 3 | third |\n\n"_s;
        if (block < 20 && section % 2 == 1) {
            reply += u"```cpp\n"_s;
            for (int l = 0; l < 40; ++l)
                reply +=
                    u"    int value%1 = compute(%1, \"text\"); // line %1 of block %2\n"_s.arg(l)
                        .arg(block);
            reply += u"```\n\n"_s;
            ++block;
        }
    }
    return reply;
}

// What a model writes while it reasons: plain sentences, with now and then a line of working.
QString makeReasoning(qsizetype length) {
    QString text;
    for (int n = 0; text.size() < length; ++n)
        text += u"Okay, step %1: the user wants the parts explained, so first I check what the "
                "code does and then how to say it simply. Maybe %1 * 2 = %2.\n\n"_s.arg(n)
                    .arg(n * 2);
    return text;
}

template <typename T>
T *findItem(QQuickItem *in, const std::function<bool(T *)> &wanted = {}) {
    if (auto *found = qobject_cast<T *>(in); found && (!wanted || wanted(found)))
        return found;
    for (QQuickItem *child : in->childItems())
        if (T *found = findItem<T>(child, wanted))
            return found;
    return nullptr;
}

QCoro::Task<> flagWhenDone(QCoro::Task<> task, bool *done) {
    co_await task;
    *done = true;
}

struct Run {
    FrameFigures frames;
    FrameFigures layout;
    QList<double> tenths; // median frame time of each tenth of the frames that laid out text
    double cpu = 0;
    double wall = 0;
    // With reasoning first: the longest of the ten frames after the answer's first piece, when
    // the reasoning folds, and the longest turn of the event loop from then to the end.
    double foldFrame = 0;
    double foldTurn = 0;
};

Run stream(BenchScreen &screen, const QString &reply, int pieces, bool wholeEachFrame,
           const QString &thinking = {}) {
    ChatScreenState &state = *screen.state;
    state.conversations()->setMessages({{u"1"_s, u"Explain everything, with code."_s, true}});
    StreamingDriver driver(state.generation());
    driver.show({});
    QTest::qWait(200);

    StreamingReply *follower = findItem<StreamingReply>(screen.window->contentItem());
    std::function<void()> beforeFrame;
    if (wholeEachFrame && follower) {
        // The comparison: the bubble no longer follows; every frame sets the whole reply anew.
        driver.receive(reply.first(1));
        QTest::qWait(100);
        QObject::disconnect(state.generation(), nullptr, follower, nullptr);
        // The same text shown frame by frame as the bubble shows it, but all of it laid out anew.
        beforeFrame = [&state, follower, window = screen.window, shown = qsizetype(0)]() mutable {
            const QString text = state.generation()->streamingText();
            shown = std::min(text.size(), shown + StreamingReply::charactersPerFrame);
            follower->content()->setText(text.first(shown));
            if (shown < text.size())
                QMetaObject::invokeMethod(window, &QQuickWindow::update, Qt::QueuedConnection);
        };
    }
    FrameClock clock(screen.window, beforeFrame);

    const qsizetype step = reply.size() / pieces;
    const qsizetype thinkingStep = thinking.size() / std::max(1, pieces);
    qsizetype thought = 0;
    const StreamingReply *reasoning =
        thinking.isEmpty()
            ? nullptr
            : findItem<StreamingReply>(screen.window->contentItem(), [](StreamingReply *reply) {
                  return reply->followsThinking();
              });
    qsizetype switchFrame = -1;
    std::unique_ptr<TurnWatch> foldWatch;
    qsizetype at = wholeEachFrame ? 1 : 0;
    bool done = false;
    QTimer feeder;
    feeder.setInterval(0);
    // A socket read hands over many lines at once: each turn of the event loop appends pieces,
    // one at a time, for up to a millisecond, then lets the screen draw if a frame is due.
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        QElapsedTimer turn;
        turn.start();
        if (thought < thinking.size()) {
            do {
                for (int i = 0; i < 16 && thought < thinking.size(); ++i) {
                    const qsizetype next =
                        std::min(thinking.size(), thought + std::max<qsizetype>(1, thinkingStep));
                    driver.think(
                        QString::fromRawData(thinking.constData() + thought, next - thought));
                    thought = next;
                }
            } while (thought < thinking.size() && turn.nsecsElapsed() < 1'000'000);
            return;
        }
        // A model reasons for seconds, so its reasoning is all on the screen before the answer
        // begins: the answer waits until the open section has caught up.
        if (reasoning && switchFrame < 0 && reasoning->shownLength() < thinking.size())
            return;
        if (switchFrame < 0) {
            switchFrame = clock.times.size();
            foldWatch = std::make_unique<TurnWatch>();
        }
        do {
            for (int i = 0; i < 16 && at < reply.size(); ++i) {
                const qsizetype next = std::min(reply.size(), at + std::max<qsizetype>(1, step));
                // The piece is read in place, as a view of the reply would be.
                driver.receive(QString::fromRawData(reply.constData() + at, next - at));
                at = next;
            }
        } while (at < reply.size() && turn.nsecsElapsed() < 1'000'000);
        if (at >= reply.size()) {
            feeder.stop();
            done = true;
        }
    });
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    feeder.start();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Until the whole reply is on the screen: at most one budget of text more per frame.
    const qsizetype enough =
        clock.times.size() + reply.size() / StreamingReply::charactersPerFrame + 5;
    while (clock.times.size() < enough)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Run run{figuresOf(clock.times),
            figuresOf(clock.layoutTimes),
            {},
            cpuSeconds() - cpu0,
            double(wall.elapsed()) / 1000};
    // Whether the work of a frame grows with the reply: frames that laid out new text, in order.
    QList<double> working;
    for (qsizetype i = 0; i < clock.times.size(); ++i)
        if (clock.layoutTimes[i] > 0.5)
            working.append(clock.times[i]);
    for (int t = 0; t < 10 && working.size() >= 10; ++t)
        run.tenths.append(
            figuresOf(working.sliced(working.size() * t / 10,
                                     working.size() * (t + 1) / 10 - working.size() * t / 10))
                .median);
    if (switchFrame >= 0) {
        for (qsizetype i = switchFrame; i < std::min(switchFrame + 10, clock.times.size()); ++i)
            run.foldFrame = std::max(run.foldFrame, clock.times[i]);
        run.foldTurn = foldWatch->take();
    }
    // The reply ends leaving nothing behind, for the next run.
    bool ended = false;
    auto ending = flagWhenDone(driver.drop(), &ended);
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return run;
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir config;
    prepareEnvironment(config, "16"); // frames no closer than a 60 Hz display draws them
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    BenchScreen screen;
    if (!screen.load())
        return 1;

    // Fewer pieces, a smaller reply or a larger comparison may be asked for on the command line:
    // pieces [characters [comparison divisor]]; or --long characters for one long reply alone.
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == u"--long"_s)
        return runLongReply(screen, args.at(2).toLongLong()) ? 0 : 1;
    // --thinking: only the reply of a model that reasons.
    const bool onlyThinking = args.size() > 1 && args.at(1) == u"--thinking"_s;
    // --colours [pieces [characters]]: only the reply followed, with code coloured by language;
    // --plain: the same without colours, for comparison.
    if (args.size() > 1 && (args.at(1) == u"--colours"_s || args.at(1) == u"--plain"_s)) {
        const bool colours = args.at(1) == u"--colours"_s;
        screen.state->settings()->setColourCode(colours);
        const int n = args.size() > 2 ? args.at(2).toInt() : 50'000;
        const QString coloured = makeReply(args.size() > 3 ? args.at(3).toInt() : 200'000);
        std::printf("Streaming a reply of %lld characters in %d pieces, code %s\n",
                    qlonglong(coloured.size()), n, colours ? "coloured" : "plain");
        const Run run = stream(screen, coloured, n, false);
        printFrames(colours ? "following, code coloured" : "following, code plain", run.frames);
        printFrames("  of which layout, before drawing", run.layout);
        std::printf("%-44s CPU %7.2f s  wall %7.2f s\n", "", run.cpu, run.wall);
        std::printf("%-44s", "  median frame by tenth of the reply, ms");
        for (double t : run.tenths)
            std::printf(" %5.1f", t);
        std::printf("\ntargets: p99 <= 16 ms, max <= 50 ms, no growth by tenth\n");
        return 0;
    }
    const int pieces = args.size() > 1 && !onlyThinking ? args.at(1).toInt() : 50'000;
    const QString reply = makeReply(args.size() > 2 ? args.at(2).toInt() : 200'000);
    const int divisor = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 1;
    std::printf("Streaming a reply of %lld characters in %d pieces (window %dx%d, %s)\n",
                qlonglong(reply.size()), pieces, screen.window->width(), screen.window->height(),
                qgetenv("QT_QUICK_BACKEND").constData());
    std::fflush(stdout);

    auto print = [](const char *what, const Run &run) {
        printFrames(what, run.frames);
        printFrames("  of which layout, before drawing", run.layout);
        std::printf("%-44s CPU %7.2f s  wall %7.2f s\n", "", run.cpu, run.wall);
        std::fflush(stdout);
    };
    const auto thinkingRun = [&] {
        const QString reasoning = makeReasoning(reply.size() * 2 / 5);
        const QString answer = reply.first(reply.size() * 2 / 5);
        std::printf("Reasoning of %lld characters in 20000 pieces, then an answer of %lld in "
                    "20000\n",
                    qlonglong(reasoning.size()), qlonglong(answer.size()));
        const Run thinking = stream(screen, answer, 20'000, false, reasoning);
        print("reasoning, then answer", thinking);
        std::printf("%-44s", "  median frame by tenth of the reply, ms");
        for (double t : thinking.tenths)
            std::printf(" %5.1f", t);
        std::printf("\n%-44s frame %5.1f ms  turn %5.1f ms\n",
                    "  the fold: longest frame after, longest turn", thinking.foldFrame,
                    thinking.foldTurn);
        std::printf("targets: p99 <= 16 ms, no growth by tenth, fold <= 16 ms\n\n");
        std::fflush(stdout);
    };
    if (onlyThinking) {
        thinkingRun();
        return 0;
    }
    const Run following = stream(screen, reply, pieces, false);
    print("following (open run laid out again)", following);
    std::printf("%-44s", "  median frame by tenth of the reply, ms");
    for (double t : following.tenths)
        std::printf(" %5.1f", t);
    std::printf("\n");

    // Laying the whole reply out anew every frame costs the square of its length (about a
    // minute and a half here for 200 KB); a divisor compares only that share of the reply, at the
    // same density of pieces.
    const QString part = reply.first(reply.size() / divisor);
    Run followingPart = following;
    if (divisor > 1) {
        std::printf("\nComparison on the first %lld characters in %d pieces\n",
                    qlonglong(part.size()), pieces / divisor);
        followingPart = stream(screen, part, pieces / divisor, false);
        print("following (open run laid out again)", followingPart);
    }
    const Run whole = stream(screen, part, pieces / divisor, true);
    print("whole reply laid out anew each frame", whole);
    std::printf("CPU ratio (whole / following): %.1fx\n",
                whole.cpu / std::max(followingPart.cpu, 1e-9));
    std::printf("targets: p99 <= 16 ms, max <= 50 ms, >= 10x less CPU\n\n");
    std::fflush(stdout);

    // A model that reasons first: as many pieces of reasoning as of answer.
    thinkingRun();

    // The runs below, each in a fresh process: the same reply with its code coloured by
    // language, then long replies, so that each one's peak memory is its own: 10 MB, and one at
    // the 16 MiB cap of a reply.
    const QList<QStringList> alone{
        {u"--colours"_s}, {u"--long"_s, u"10000000"_s}, {u"--long"_s, u"16777216"_s}};
    for (const QStringList &arguments : alone) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), arguments);
        if (!run.waitForFinished(600000) || run.exitCode() != 0) {
            std::printf("the run %s did not finish\n", qPrintable(arguments.join(u' ')));
            return 1;
        }
        std::printf("\n");
    }
    return 0;
}
