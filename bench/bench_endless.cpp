// Endless answers at full speed: a model server in another process streams a reply, then a
// model list, as fast as the loopback carries them, for up to a minute each, into the real
// screen. The caps on what is held must fire however much faster than the window's thread the
// sender is. Prints the client's peak resident memory above its ordinary run (target: at most
// 300 MB above), what the user is shown, and the longest an input waited (target: 100 ms).
// The server is tests/support/endless_model_server.cpp.
//
//   bench_endless [--seconds N]   how long the endless stream without text runs (60)
#include "benchscreen.h"
#include "composer.h"
#include "conversationlist.h"
#include "endlessserver.h"
#include "generation.h"
#include "modelcatalogue.h"
#include "settings.h"
#include "settingsfolder.h"
#include "showntexts.h"
#include "statestore.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

using namespace shown;

namespace {

constexpr double kTargetAboveMb = 300;
constexpr double kTargetWaitMs = 100;

double residentMegabytes() {
    return statusMegabytes("VmRSS");
}

void turnUntil(const std::function<bool()> &done, int limitMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

struct Figures {
    double seconds = 0;
    double waitMs = 0;
    double peakAboveMb = 0;
};

void printCase(const char *name, const Figures &f, bool asExpected, const QString &shown) {
    std::printf("%s\n", name);
    std::printf("  shown after %.1f s: %s%s\n", f.seconds, qPrintable(shown.left(90)),
                asExpected ? "" : "   (UNEXPECTED)");
    std::printf("  %-56s %8.1f MB  target <= %4.0f MB  %s\n",
                "peak resident memory above the "
                "ordinary run",
                f.peakAboveMb, kTargetAboveMb, f.peakAboveMb <= kTargetAboveMb ? "met" : "NOT MET");
    std::printf("  %-56s %8.1f ms  target <= %4.0f ms  %s\n", "longest an input waited", f.waitMs,
                kTargetWaitMs, f.waitMs <= kTargetWaitMs ? "met" : "NOT MET");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[]) {
    int seconds = 60;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, QByteArray(argv[i + 1]).toInt());

    QTemporaryDir config;
    prepareEnvironment(config, "0");
    QGuiApplication app(argc, argv);
    setUpApplication(app);

    QProcess server;
    const std::optional<QString> started = startEndlessServer(server, seconds);
    if (!started) {
        std::fprintf(stderr, "the endless server did not start\n");
        return 1;
    }
    const QString base = *started;

    BenchScreen screen;
    if (!screen.load()) {
        std::fprintf(stderr, "the screen did not load\n");
        return 1;
    }
    ChatScreenState &state = *screen.state;
    const auto useServer = [&](const QString &endpoint) {
        state.store()->saveSettings(endpoint, state.settings()->contextWindow(), false);
        turnUntil(
            [&] {
                return state.settings()->endpoint() == endpoint &&
                       state.models()->status().isEmpty();
            },
            10000);
    };
    useServer(base + u"/text"_s);
    state.models()->setSelectedModel(u"m"_s);
    turnUntil([] { return false; }, 1000);
    const double ordinaryMb = residentMegabytes();
    std::printf("Endless answers at full loopback speed from another process; the client's "
                "ordinary run: %.1f MB resident\n\n",
                ordinaryMb);

    TurnWatch watch;
    const auto ask = [&](const char *name, const QString &expected) {
        watch.take();
        QElapsedTimer clock;
        clock.start();
        // In a conversation of its own: the history of the last one is no part of the question.
        state.conversations()->createNewChat();
        state.composer()->setText(u"Go on forever."_s);
        state.composer()->send();
        turnUntil([&] { return !state.generation()->isGenerating(); }, (seconds + 60) * 1000);
        Figures f{double(clock.elapsed()) / 1000, watch.take(),
                  peakResidentMegabytes() - ordinaryMb};
        const QString shown = state.conversations()->messages().isEmpty()
                                  ? QString()
                                  : state.conversations()->messages().last().content;
        printCase(name, f, expected.isEmpty() || shown == expected, shown);
    };

    ask("an endless reply, 64 KiB pieces", kConnectionError + u"the answer is longer than 16 MB"_s);

    {
        watch.take();
        QElapsedTimer clock;
        clock.start();
        state.store()->saveSettings(base + u"/list"_s, state.settings()->contextWindow(), false);
        turnUntil([&] { return state.models()->status() == kListFailed; }, (seconds + 60) * 1000);
        Figures f{double(clock.elapsed()) / 1000, watch.take(),
                  peakResidentMegabytes() - ordinaryMb};
        printCase("an endless model list", f, state.models()->status() == kListFailed,
                  state.models()->status());
    }

    useServer(base + u"/empty"_s);
    state.models()->setSelectedModel(u"m"_s);
    std::printf("(the next stream has no text for the cap to count: it runs for %d s)\n", seconds);
    ask("an endless reply of pieces without text", QString());

    server.kill();
    server.waitForFinished();
    return 0;
}
