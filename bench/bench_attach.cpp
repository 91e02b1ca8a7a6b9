// Attaching a 512 KiB text file with its text sent, in the real screen offscreen: the time until
// its chip shows it ready, and the longest the window's thread went without turning its event
// loop meanwhile (the target is 5 ms at most: the reading happens on a worker thread), as time
// and as the thread's own processor time: on a machine of few cores the worker and other
// processes take the processor from the window's thread now and then, which the first counts
// and the second does not. The median and the worst of a number of rounds (10 unless given as
// the first argument).
#include "attachmentlist.h"
#include "benchscreen.h"
#include "composer.h"
#include "settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv) {
    QTemporaryDir config;
    prepareEnvironment(config, "0");
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    BenchScreen screen;
    if (!screen.load())
        return 1;
    ChatScreenState &state = *screen.state;
    state.settings()->setAttachmentsSent(true);
    QTest::qWait(300);

    // Source code of many short lines, just under the limit.
    QTemporaryDir files;
    const QString path = files.filePath(u"module.cpp"_s);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray line = "    total += values[index] * weight; // the running sum\n";
        QByteArray text;
        while (text.size() + line.size() <= 512 * 1024)
            text += line;
        file.write(text);
    }

    // One round: pick the file, wait until its chip is as reading leaves it (at once when shown
    // only) and one frame more.
    const auto attach = [&](bool sent, QList<double> &ready, QList<double> &held,
                            QList<double> &busy) {
        state.settings()->setAttachmentsSent(sent);
        state.composer()->takePickedFiles({});
        QTest::qWait(100);
        AttachmentList &list = *state.composer()->attachments();
        TurnWatch watch;
        QTest::qWait(20);
        watch.take();
        QElapsedTimer clock;
        clock.start();
        state.composer()->takePickedFiles({QUrl::fromLocalFile(path)});
        const auto settled = [&] {
            return list.rowCount() == 1 && list.status(0) != AttachmentList::Status::Reading;
        };
        if (!QTest::qWaitFor(settled, 10000))
            return false;
        ready.append(double(clock.nsecsElapsed()) / 1e6);
        // The frame that shows the chip counts too.
        QTest::qWait(50);
        const TurnWatch::Holds holds = watch.takeHolds();
        held.append(holds.wall);
        busy.append(holds.busy);
        return true;
    };
    QList<double> ready, held, busy, shownReady, shownHeld, shownBusy;
    for (int round = 0; round < rounds; ++round) {
        if (!attach(true, ready, held, busy) || !attach(false, shownReady, shownHeld, shownBusy))
            return 2;
    }
    const FrameFigures r = figuresOf(ready);
    const FrameFigures h = figuresOf(held);
    const FrameFigures b = figuresOf(busy);
    const FrameFigures s = figuresOf(shownHeld);
    const FrameFigures sb = figuresOf(shownBusy);
    std::printf("attaching a 512 KiB text file, %d rounds\n", rounds);
    std::printf("  until its chip is ready             median %7.2f ms  max %7.2f ms\n", r.median,
                r.max);
    std::printf("  longest hold of the window's thread median %7.2f ms  max %7.2f ms  (target "
                "<= 5 ms)\n",
                h.median, h.max);
    std::printf("    of it the thread's processor time median %7.2f ms  max %7.2f ms  (target "
                "<= 5 ms)\n",
                b.median, b.max);
    // The same pick with nothing read: the chip made and drawn, which the hold above includes.
    std::printf("  the same, shown only (nothing read) median %7.2f ms  max %7.2f ms\n", s.median,
                s.max);
    std::printf("    of it the thread's processor time median %7.2f ms  max %7.2f ms\n", sb.median,
                sb.max);
    return 0;
}
