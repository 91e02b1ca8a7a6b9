/*
 * Measures the application's launch by running this same program again as a child, once a round.
 * The child starts the real screen, notes its own process age at the first frame, at the restore
 * and at the first frame with content, and prints them as name and value lines. The parent reads
 * those lines from the child's output and takes the median of each. A fresh process each round
 * means nothing already loaded in this one shortens the start.
 */
#include "launchtocontent.h"

#include "appsetup.h"
#include "chatscreenstate.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "sessionspreload.h"
#include "statestore.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Milliseconds since the system started this process, exec and loading included.
double processAgeMs() {
    QFile stat(u"/proc/self/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Field 22, counted after the command name's closing parenthesis (field 2).
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // The cut text begins at field 3, so field 22 sits at index 19 and 20 entries are the least
    // that will do.
    if (fields.size() < 20)
        return -1;
    // The start time is in clock ticks since boot: at 100 ticks a second, 250,000 ticks are
    // 2,500,000 ms, and the age is only as fine as one tick, 10 ms.
    const double startedMs = fields.at(19).toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    // The boot clock goes on counting while the system is suspended, as the start time does; the
    // monotonic clock would give too small an age after a suspend.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startedMs;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int launchToContentChild(int conversations) {
    int argc = 1;
    // QGuiApplication keeps references to argc and argv, so they are declared before it and
    // outlive it.
    char name[] = "launch";
    char *argv[] = {name, nullptr};
    // As the application's main() does (the heaps were set at the start of this program's own).
    setApplicationIdentity();
    QGuiApplication app(argc, argv);
    beginSessionsPreload(PreferenceStore::defaultPath());
    setUpApplication(app);
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    double firstFrame = -1;
    double restored = -1;
    double content = -1;
    // Connected before load(), which creates the root object and emits this signal; a connection
    // made afterwards would miss it.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, [&](QObject *root) {
        auto *window = qobject_cast<QQuickWindow *>(root);
        auto *state = window ? window->findChild<ChatScreenState *>() : nullptr;
        if (!state)
            return;
        QObject::connect(state->store(), &StateStore::restored, &app,
                         [&] { restored = processAgeMs(); });
        // The content is shown by the first frame drawn once the restored conversations and
        // the open one's messages are in the state.
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&, state] {
            if (firstFrame < 0)
                firstFrame = processAgeMs();
            // With no saved conversations, one session in the list is not enough: the restore must
            // have been signalled too. With 40 saved, the list must hold exactly 40 and the open
            // one at least one message.
            const bool shown = conversations == 0
                                   ? state->conversations()->sessions().size() == 1 && restored >= 0
                                   : state->conversations()->sessions().size() == conversations &&
                                         state->conversations()->messageCount() > 0;
            if (content < 0 && shown)
                content = processAgeMs();
        });
    });
    engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
    if (engine.rootObjects().isEmpty() || !QTest::qWaitFor([&] { return content >= 0; }, 30000))
        return 1;
    std::printf("first_frame_ms %.1f\nrestored_ms %.1f\ncontent_ms %.1f\n", firstFrame, restored,
                content);
    std::fflush(stdout);
    PreferenceStore::closeAll();
    return 0;
}

LaunchTimes measureLaunchToContent(const char *childFlag, int rounds, const QString &configHome) {
    QList<double> frames, restores, contents;
    for (int round = 0; round < rounds; ++round) {
        QProcess child;
        if (!configHome.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"XDG_CONFIG_HOME"_s, configHome);
            child.setProcessEnvironment(environment);
        }
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag)});
        // One failed round gives up the whole measurement: the default result has every time at -1
        // and `ok` false. The 60 s here leave room for the child's own 30 s limit to report first.
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return {};
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            // Only two-part lines with a known name count, so "content_ms 412.5" is read while the
            // empty piece after the last newline is passed over.
            if (parts.size() == 2 && parts[0] == "first_frame_ms")
                frames.append(parts[1].toDouble());
            else if (parts.size() == 2 && parts[0] == "restored_ms")
                restores.append(parts[1].toDouble());
            else if (parts.size() == 2 && parts[0] == "content_ms")
                contents.append(parts[1].toDouble());
        }
    }
    return {median(frames), median(restores), median(contents),
            frames.size() == rounds && contents.size() == rounds};
}
