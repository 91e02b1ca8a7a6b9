// How fast a streamed answer reaches the screen. The loopback model server, in a child process,
// streams 20,000 pieces as fast as it can to the real state, once with the state alone and once
// with the screen loaded offscreen; curl reads the same stream to /dev/null in the same run.
// Targets: from the request's arrival at the server to the whole answer on screen within 2 times
// curl's whole read; client CPU at most 0.2 s for the 20,000 pieces.
#include "appsetup.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "conversationlist.h"
#include "generation.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "settingsfolder.h"
#include "statestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPieces = 20000;
constexpr int kRuns = 3;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU time of the calling thread (the window's): the rest of the client's is the network
// manager's thread and the store's writer.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The monotonic clock, which both processes read alike.
qint64 nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The child: a model server that answers every generation with the same prepared stream and
// prints the time each request arrives.
int serve(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    loopback::ModelServer server;
    server.setAcceptAnyModel(true);
    QStringList pieces;
    for (int i = 0; i < kPieces; ++i)
        pieces.append(u"tok%1 "_s.arg(i % 1000));
    const loopback::Answer prepared = loopback::ModelServer::streamAnswer(u"bench"_s, pieces);
    for (int i = 0; i < 3 * kRuns + 4; ++i)
        server.enqueue("/api/generate", prepared);
    QObject::connect(&server, &loopback::ModelServer::requestReceived, [] {
        std::printf("%lld\n", static_cast<long long>(nowNs()));
        std::fflush(stdout);
    });
    if (!server.listen())
        return 1;
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    return app.exec();
}

struct Figures {
    bool ok = false;
    double arrivalToShown = 1e9; // the request at the server to the whole answer on screen
    double sendToFinished = 1e9;
    double cpu = 1e9;
    double windowCpu = 1e9;
    int announced = 0;
};

// Asks `kRuns` times, each in a new conversation; the best of each figure.
Figures measure(ChatScreenState &state, QProcess &server) {
    Figures best;
    for (int run = 0; run < kRuns; ++run) {
        state.conversations()->createNewChat();
        QTest::qWait(50);
        server.readAll();
        state.composer()->setText(u"stream please"_s);
        qint64 answerShown = 0;
        int announced = 0;
        const auto counting =
            QObject::connect(state.generation(), &Generation::streamingTextChanged, [&] {
                if (!state.generation()->streamingText().isEmpty())
                    ++announced;
            });
        // The whole answer is on screen when it joins the message list.
        const auto answered =
            QObject::connect(state.conversations(), &ConversationList::messagesChanged, [&] {
                if (state.conversations()->messages().size() == 2 && answerShown == 0)
                    answerShown = nowNs();
            });
        const double cpuBefore = cpuSeconds();
        const double windowCpuBefore = threadCpuSeconds();
        const qint64 sent = nowNs();
        state.composer()->send();
        // An event loop of its own: QTest's waits sleep 10 ms between rounds.
        QEventLoop loop;
        QObject::connect(state.generation(), &Generation::isGeneratingChanged, &loop, [&] {
            if (!state.generation()->isGenerating())
                loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        const bool ended = !state.generation()->isGenerating();
        const qint64 finished = nowNs();
        const double cpu = cpuSeconds() - cpuBefore;
        const double windowCpu = threadCpuSeconds() - windowCpuBefore;
        QObject::disconnect(counting);
        QObject::disconnect(answered);
        server.waitForReadyRead(1000);
        const qint64 arrived = server.readLine().trimmed().toLongLong();
        const qsizetype length = state.conversations()->messages().isEmpty()
                                     ? 0
                                     : state.conversations()->messages().last().content.size();
        if (!ended || arrived == 0 || state.conversations()->messages().size() != 2 ||
            length < kPieces * 4) {
            std::fprintf(stderr, "the answer is not whole (%lld units)\n",
                         static_cast<long long>(length));
            return best;
        }
        best.arrivalToShown = std::min(best.arrivalToShown, (answerShown - arrived) / 1e9);
        best.sendToFinished = std::min(best.sendToFinished, (finished - sent) / 1e9);
        if (cpu < best.cpu) {
            best.cpu = cpu;
            best.windowCpu = windowCpu;
        }
        best.announced = announced;
    }
    best.ok = true;
    return best;
}

void print(const char *name, const Figures &f, double curl) {
    std::printf("  %s\n", name);
    std::printf("    pieces per second                  %9.0f\n", kPieces / f.arrivalToShown);
    std::printf("    request at server to answer shown  %9.3f s  (%.2f x curl; target <= 2)\n",
                f.arrivalToShown, f.arrivalToShown / curl);
    std::printf("    send to finished and saved         %9.3f s\n", f.sendToFinished);
    std::printf("    client CPU, send to finished       %9.3f s  (target <= 0.2)\n", f.cpu);
    std::printf("      of which the window's thread     %9.3f s\n", f.windowCpu);
    std::printf("      CPU per piece                    %9.1f us\n", f.cpu / kPieces * 1e6);
    std::printf("    streaming text announced           %9d times\n", f.announced);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--serve") == 0)
        return serve(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    setSettingsFolder(configHome.path());
    QGuiApplication app(argc, argv);
    setUpApplication(app);

    QProcess server;
    server.start(QCoreApplication::applicationFilePath(), {u"--serve"_s});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the loopback server did not start\n");
        return 1;
    }
    const QByteArray baseUrl = "http://127.0.0.1:" + server.readLine().trimmed();
    const QByteArray store = "{\"ollama_endpoint\":\"" + baseUrl + "\"}";

    // curl reads the same stream to /dev/null.
    double curl = 1e9;
    for (int run = 0; run < kRuns + 2; ++run) {
        QElapsedTimer clock;
        clock.start();
        const int code = QProcess::execute(
            u"curl"_s, {u"-s"_s, u"-N"_s, u"-o"_s, u"/dev/null"_s, u"-d"_s,
                        u"{\"model\":\"bench\",\"prompt\":\"q\",\"stream\":true}"_s,
                        QString::fromLatin1(baseUrl) + u"/api/generate"_s});
        if (code != 0) {
            std::fprintf(stderr, "curl failed (%d)\n", code);
            return 1;
        }
        curl = std::min(curl, clock.nsecsElapsed() / 1e9);
    }

    // The state alone, without drawing.
    ChatScreenState bare;
    bare.store()->setPreferencePath(configHome.filePath(u"bare/preferences.json"_s));
    QDir().mkpath(configHome.filePath(u"bare"_s));
    QFile bareStore(bare.store()->preferencePath());
    if (!bareStore.open(QIODevice::WriteOnly) || bareStore.write(store) != store.size())
        return 1;
    bareStore.close();
    bool restored = false;
    QObject::connect(bare.store(), &StateStore::restored, [&] { restored = true; });
    bare.start();
    if (!QTest::qWaitFor([&] { return restored && !bare.models()->availableModels().isEmpty(); },
                         15000))
        return 1;
    const Figures alone = measure(bare, server);

    // The screen, whose state reads the store in the app's own place.
    const QString configDir = settingsFolder();
    QDir().mkpath(configDir);
    QFile appStore(configDir + u"/preferences.json"_s);
    if (!appStore.open(QIODevice::WriteOnly) || appStore.write(store) != store.size())
        return 1;
    appStore.close();
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *state = engine.rootObjects().first()->findChild<ChatScreenState *>();
    if (!state || !QTest::qWaitFor(
                      [&] {
                          return state->conversations()->hasActiveSession() &&
                                 !state->models()->availableModels().isEmpty();
                      },
                      15000)) {
        std::fprintf(stderr, "the screen did not start\n");
        return 1;
    }
    const Figures shown = measure(*state, server);
    if (!alone.ok || !shown.ok)
        return 1;

    std::printf("streaming %d pieces from a loopback server (best of %d runs)\n", kPieces, kRuns);
    std::printf("  curl reads the stream to /dev/null   %9.3f s\n", curl);
    print("state alone", alone, curl);
    print("screen loaded offscreen", shown, curl);
    server.kill();
    server.waitForFinished();
    return 0;
}
