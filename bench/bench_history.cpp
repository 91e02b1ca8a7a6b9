// A generated history of 1,000 conversations of 50 messages of about 400 characters (about
// 25 MB saved): restoring it, saving after one new message, resident memory with it open in the
// window, and start to first frame. Each figure is printed next to its target.
//
// To add a figure: measure it, then append a Figure to `figures` in main().
#include "appsetup.h"
#include "benchtext.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "conversationlist.h"
#include "historysearch.h"
#include "largebuffer.h"
#include "launchtocontent.h"
#include "preferencestore.h"
#include "sessionspreload.h"
#include "statestore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kConversations = 1000;
constexpr int kMessages = 50;
// About 400 characters each (the last word may pass it). The texts alone are then about 20 MB;
// each message's keys and id and the escapes of the stored form make the store about 25 MB.
constexpr int kMessageChars = 400;
constexpr int kRounds = 5;

struct Figure {
    QString what;
    double value;
    QString unit;
    double target; // at most
};

void printFigure(const Figure &f) {
    std::printf("%-58s %9.1f %-3s  target <= %6.0f %-3s  %s\n", qPrintable(f.what), f.value,
                qPrintable(f.unit), f.target, qPrintable(f.unit),
                f.value <= f.target ? "met" : "NOT MET");
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double residentMegabytes() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Milliseconds since this process was started by the system, exec and loading included.
double processAgeMs() {
    QFile stat(u"/proc/self/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Field 22, counted after the command name's closing parenthesis (field 2).
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startedMs = fields.at(19).toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startedMs;
}

// CPU time of the calling thread: what the window's thread itself spent, whatever else the
// machine was running.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

QString messageText(quint32 &seed, bool user) {
    return benchMessageText(seed, user, kMessageChars);
}

QList<ChatSession> generatedHistory() {
    QList<ChatSession> sessions;
    sessions.reserve(kConversations);
    quint32 seed = 42;
    const qint64 base = QDateTime(QDate(2024, 1, 1), QTime(9, 0)).toMSecsSinceEpoch();
    for (int c = 0; c < kConversations; ++c) {
        QList<ChatMessage> messages;
        messages.reserve(kMessages);
        for (int m = 0; m < kMessages; ++m) {
            const qint64 id = base + qint64(c) * 100000 + m;
            messages.append({QString::number(id), messageText(seed, m % 2 == 0), m % 2 == 0});
        }
        const qint64 id = base + qint64(c) * 100000;
        sessions.append({QString::number(id), u"Conversation %1"_s.arg(c + 1), messages,
                         Timestamp{(id + 99) * 1000, false}});
    }
    return sessions;
}

// The store file as the application writes it, keys sorted.
QByteArray storeText(const QList<ChatSession> &sessions) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    const QByteArray json = sessionsToJson(sessions);
    const QByteArray active = sessions.last().id.toUtf8();
    w.StartObject();
    w.Key("active_session_id");
    w.String(active.constData(), rapidjson::SizeType(active.size()));
    w.Key("chat_sessions");
    w.String(json.constData(), rapidjson::SizeType(json.size()));
    w.Key("context_window");
    w.Int64(12);
    w.Key("is_dark_theme");
    w.Bool(false);
    // A loopback port nothing listens on: the model list fails at once, nothing leaves.
    w.Key("ollama_endpoint");
    w.String("http://127.0.0.1:9");
    w.EndObject();
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

QCoro::Task<> flagWhenDone(QCoro::Task<> task, bool *done) {
    co_await task;
    *done = true;
}

// A save: done once it has ended, whether or not it could write.
QCoro::Task<> flagWhenDone(QCoro::Task<bool> task, bool *done) {
    co_await task;
    *done = true;
}

// Turns the event loop until `done`, without the pauses of QTest::qWaitFor, so that the
// window's thread is measured as the application's own loop would run it.
bool turnUntil(const bool &done) {
    QElapsedTimer limit;
    limit.start();
    while (!done && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done;
}

bool runToEnd(QCoro::Task<> task) {
    bool done = false;
    auto runner = flagWhenDone(std::move(task), &done);
    return turnUntil(done);
}

bool runToEnd(QCoro::Task<bool> task) {
    bool done = false;
    auto runner = flagWhenDone(std::move(task), &done);
    return turnUntil(done);
}

// Child mode (--first-frame): the application's start with the history, as a user launches it.
int firstFrameRun(const QElapsedTimer &sinceMain) {
    int argc = 1;
    char name[] = "bench_history";
    char *argv[] = {name, nullptr};
    setApplicationIdentity();
    QGuiApplication app(argc, argv);
    beginSessionsPreload(PreferenceStore::defaultPath()); // as the application's main() does
    setUpApplication(app);
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    double firstFrame = -1;
    double firstFrameAge = -1;
    QQuickWindow *window = nullptr;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, [&](QObject *root) {
        window = qobject_cast<QQuickWindow *>(root);
        if (window)
            QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
                if (firstFrame < 0) {
                    firstFrame = double(sinceMain.nsecsElapsed()) / 1e6;
                    firstFrameAge = processAgeMs();
                }
            });
    });
    engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
    if (!window || !QTest::qWaitFor([&] { return firstFrame >= 0; }, 20000))
        return 1;
    auto *state = window->findChild<ChatScreenState *>();
    if (!state ||
        !QTest::qWaitFor(
            [&] { return state->conversations()->sessions().size() == kConversations; }, 20000))
        return 1;
    QTest::qWait(300); // the screen lays out and draws the open conversation
    std::printf("first_frame_ms %.1f\nfirst_frame_age_ms %.1f\nrss_mb %.1f\n", firstFrame,
                firstFrameAge, residentMegabytes());
    std::fflush(stdout);
    PreferenceStore::closeAll();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    // As the application's main() does: the restores below and the launches are the
    // application's own.
    growHeapsInLargeSteps();
    if (argc > 1 && qstrcmp(argv[1], "--first-frame") == 0)
        return firstFrameRun(sinceMain);
    if (argc > 1 && qstrcmp(argv[1], "--launch-to-content") == 0)
        return launchToContentChild(kConversations);
    if (argc > 1 && qstrcmp(argv[1], "--launch-to-content-empty") == 0)
        return launchToContentChild(0);

    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    setUpApplication(app);

    const QList<ChatSession> history = generatedHistory();
    const QString storePath = PreferenceStore::defaultPath();
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    {
        QFile file(storePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(storeText(history)) < 0)
            return 1;
    }
    qint64 characters = 0;
    for (const ChatSession &session : history) {
        for (const ChatMessage &message : session.messages)
            characters += message.content.size();
    }
    std::printf("history: %d conversations x %d messages of %.0f characters on average, store file "
                "%.1f MB\n\n",
                kConversations, kMessages, double(characters) / (kConversations * kMessages),
                double(QFileInfo(storePath).size()) / 1e6);

    QList<Figure> figures;

    // Restore: read the file, parse it, make the records, as start-up does.
    QList<double> restores, restoreCpu;
    for (int round = 0; round < kRounds; ++round) {
        PreferenceStore::closeAll();
        ChatScreenState state;
        state.store()->setPreferencePath(storePath);
        QElapsedTimer t;
        t.start();
        const double cpu = processCpuMs();
        if (!runToEnd(state.store()->restore()) ||
            state.conversations()->sessions().size() != kConversations)
            return 1;
        restores.append(double(t.nsecsElapsed()) / 1e6);
        restoreCpu.append(processCpuMs() - cpu);
    }
    figures.append({u"restore (read, parse, records), median of %1"_s.arg(kRounds),
                    median(restores), u"ms"_s, 150});
    if (argc > 1 && qstrcmp(argv[1], "--restore-only") == 0) {
        // For profiling the restore alone.
        printFigure(figures.last());
        std::printf("restore: CPU time of all threads %.1f ms\n", median(restoreCpu));
        PreferenceStore::closeAll();
        return 0;
    }
    {
        // Where the restore's time goes.
        const QByteArray json = sessionsToJson(history);
        QList<double> parses;
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer t;
            t.start();
            if (!sessionsFromJson(json))
                return 1;
            parses.append(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("restore: CPU time of all threads %.1f ms; of which conversations parsed into "
                    "records (wall) %.1f ms\n",
                    median(restoreCpu), median(parses));
    }

    // Saves after one new message: how long the window's thread is held, and until on disk.
    PreferenceStore::closeAll();
    ChatScreenState state;
    state.store()->setPreferencePath(storePath);
    if (!runToEnd(state.store()->restore()))
        return 1;
    QElapsedTimer first;
    first.start();
    if (!runToEnd(state.store()->save()))
        return 1;
    const double firstSave = double(first.nsecsElapsed()) / 1e6;

    // One save per new message, the one measured: the save the conversations ask for on their
    // own is not made.
    QObject::disconnect(state.conversations(), &ConversationList::saveWanted, state.store(),
                        nullptr);
    QList<double> held, onDisk, stalls;
    for (int round = 0; round < kRounds * 2; ++round) {
        // The longest the window's thread worked without turning its event loop, in its own
        // CPU time (wall time on a busy machine also counts time the thread was not running).
        double lastTick = threadCpuMs();
        double longestStall = 0;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const double now = threadCpuMs();
            longestStall = std::max(longestStall, now - lastTick);
            lastTick = now;
        });
        state.conversations()->appendMessage(
            {timeBasedId(), u"One more question, round %1?"_s.arg(round), true});
        bool done = false;
        QElapsedTimer t;
        lastTick = threadCpuMs();
        watch.start();
        t.start();
        state.conversations()->syncMessagesToSession();
        auto save = flagWhenDone(state.store()->save(), &done);
        held.append(double(t.nsecsElapsed()) / 1e6);
        if (!turnUntil(done))
            return 1;
        onDisk.append(double(t.nsecsElapsed()) / 1e6);
        watch.stop();
        stalls.append(std::max(longestStall, held.last()));
    }
    figures.append(
        {u"save after one new message: window's thread held"_s, median(held), u"ms"_s, 5});
    figures.append({u"  longest the window's thread worked without a turn (CPU)"_s, median(stalls),
                    u"ms"_s, 5});
    figures.append({u"save after one new message: on disk"_s, median(onDisk), u"ms"_s, 150});
    if (argc > 1 && qstrcmp(argv[1], "--save-only") == 0) {
        // For profiling the saves alone.
        for (const Figure &f : figures)
            printFigure(f);
        PreferenceStore::closeAll();
        return 0;
    }
    std::printf("first save after the restore (every conversation's text made): %.1f ms\n",
                firstSave);

    const SearchFigures search = measureSearch(history);
    std::printf("search: first keystroke (folds the history once, on a worker) %.1f ms; slowest "
                "keystroke %.1f ms; the list's rows follow in %.1f ms (median)\n",
                search.firstKeystrokeMs, search.slowestKeystrokeMs, search.listRefreshMs);
    figures.append(
        {u"search: one keystroke over the history, median"_s, search.keystrokeMs, u"ms"_s, 30});

    // Start to first frame and resident memory, in a fresh process as a launch would be.
    QList<double> frames, ages, resident;
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {u"--first-frame"_s});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return 1;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 2)
                continue;
            if (parts[0] == "first_frame_ms")
                frames.append(parts[1].toDouble());
            else if (parts[0] == "first_frame_age_ms")
                ages.append(parts[1].toDouble());
            else if (parts[0] == "rss_mb")
                resident.append(parts[1].toDouble());
        }
    }
    figures.append({u"start to first frame with the history (process start), median of 3"_s,
                    median(ages), u"ms"_s, 400});
    figures.append({u"  of which from main() on"_s, median(frames), u"ms"_s, 400});
    figures.append(
        {u"resident memory with the history open, median of 3"_s, median(resident), u"MB"_s, 150});

    // Launch to content, against the same launch with an empty home: what the history adds is
    // held to the restore's target.
    QTemporaryDir emptyHome;
    const LaunchTimes empty =
        measureLaunchToContent("--launch-to-content-empty", 5, emptyHome.path());
    const LaunchTimes launch = measureLaunchToContent("--launch-to-content", 5);
    if (empty.ok && launch.ok) {
        std::printf("launch with an empty home: first frame %.1f ms, \"Chat 1\" shown %.1f ms "
                    "(median of 5)\n",
                    empty.firstFrameMs, empty.contentMs);
        figures.append({u"launch to first frame with the history, median of 5"_s,
                        launch.firstFrameMs, u"ms"_s, 400});
        figures.append({u"launch to sidebar and messages shown, median of 5"_s, launch.contentMs,
                        u"ms"_s, empty.contentMs + 150});
        figures.append({u"  added by the history (against the empty home)"_s,
                        launch.contentMs - empty.contentMs, u"ms"_s, 150});
        figures.append(
            {u"  first frame to content"_s, launch.contentMs - launch.firstFrameMs, u"ms"_s, 150});
    }

    std::printf("\n");
    for (const Figure &f : figures)
        printFigure(f);
    PreferenceStore::closeAll();
    return 0;
}
