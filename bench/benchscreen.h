#pragma once

#include "appsetup.h"
#include "chatscreenstate.h"
#include "settingsfolder.h"
#include "statestore.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

// The real screen, offscreen, with its preferences in a temporary folder.
struct BenchScreen {
    QTemporaryDir config;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    ChatScreenState *state = nullptr;

    bool load() {
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        if (engine.rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        state = window ? window->findChild<ChatScreenState *>() : nullptr;
        if (!state)
            return false;
        QSignalSpy restored(state->store(), &StateStore::restored);
        return restored.count() > 0 || restored.wait(10000);
    }
};

// Set before the application exists: offscreen, software drawing, preferences in `config`.
inline void prepareEnvironment(const QTemporaryDir &config, const char *updateIdleMs) {
    setSettingsFolder(config.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", updateIdleMs);
}

inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct FrameFigures {
    double median = 0, p99 = 0, max = 0;
    int count = 0;
};

inline FrameFigures figuresOf(QList<double> ms) {
    FrameFigures f;
    f.count = int(ms.size());
    if (ms.isEmpty())
        return f;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min<qsizetype>(ms.size() - 1, qsizetype(double(ms.size()) * 0.99))];
    f.max = ms.last();
    return f;
}

inline void printFrames(const char *what, const FrameFigures &f) {
    std::printf("%-44s frames %6d  median %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", what, f.count,
                f.median, f.p99, f.max);
}

// Times each frame from the update request that starts it to the swap that ends it.
class FrameClock : public QObject {
public:
    explicit FrameClock(QQuickWindow *window, std::function<void()> beforeFrame = {})
        : _beforeFrame(std::move(beforeFrame)) {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::afterAnimating, this, [this] {
            if (_started)
                _layoutDone = double(_clock.nsecsElapsed()) / 1e6;
        });
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (_started) {
                times.append(double(_clock.nsecsElapsed()) / 1e6);
                layoutTimes.append(_layoutDone);
            }
            _started = false;
        });
    }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::UpdateRequest) {
            _clock.start();
            _started = true;
            if (_beforeFrame)
                _beforeFrame();
        }
        return false;
    }
    QList<double> times;
    QList<double> layoutTimes; // of each frame, the part before drawing: new text laid out

private:
    double _layoutDone = 0;
    std::function<void()> _beforeFrame;
    QElapsedTimer _clock;
    bool _started = false;
};

// The longest the window's thread went without turning its event loop: the longest a key press
// would have waited for it. Also the most the thread itself ran (its CPU time) between two turns:
// the rest of a wait is time it did not run (it waited for a core, or slept, as a render loop
// pacing its frames does), not work it did.
class TurnWatch : public QObject {
public:
    TurnWatch() {
        _tick.setInterval(0);
        connect(&_tick, &QTimer::timeout, this, [this] { turn(); });
        _since.start();
        _cpuSince = threadCpuMs();
        _tick.start();
    }
    // The longest wait since the last call.
    double take() {
        turn();
        _longestRun = std::exchange(_longestRunSoFar, 0.0);
        return std::exchange(_longest, 0.0);
    }
    // Until the last take(), the most time the window's thread ran between two turns.
    double longestRun() const { return _longestRun; }

private:
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    void turn() {
        const double waited = double(_since.nsecsElapsed()) / 1e6;
        const double cpu = threadCpuMs();
        _longest = std::max(_longest, waited);
        _longestRunSoFar = std::max(_longestRunSoFar, cpu - _cpuSince);
        _since.start();
        _cpuSince = cpu;
    }

    QTimer _tick;
    QElapsedTimer _since;
    double _cpuSince = 0;
    double _longest = 0;
    double _longestRunSoFar = 0;
    double _longestRun = 0;
};

// Turns the window's event loop until `done` holds or `limit` passes, never sleeping between its
// turns: QTest::qWait and qWaitFor sleep 10 ms at a time when no event is pending, which a
// TurnWatch would count as a hold of the thread.
inline bool turnUntil(const std::function<bool()> &done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(0);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= limit.count())
            loop.quit();
    });
    check.start();
    if (!done())
        loop.exec();
    return done();
}

inline void turnFor(std::chrono::milliseconds time) {
    turnUntil([] { return false; }, time);
}

// A line of /proc/self/status in megabytes: "VmHWM" (the peak so far) or "VmRSS" (now).
inline double statusMegabytes(QByteArrayView field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field) && line.size() > field.size() && line[field.size()] == ':')
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

inline double peakResidentMegabytes() {
    return statusMegabytes("VmHWM");
}
