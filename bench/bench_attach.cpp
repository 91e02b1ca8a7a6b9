// Attaching a 512 KiB text file with its text sent, in the real screen offscreen: the time until
// its chip shows it ready, and the longest the window's thread went without turning its event
// loop meanwhile (the target is 5 ms at most: the reading happens on a worker thread). The
// median and the worst of a number of rounds (10 unless given as the first argument).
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

    QList<double> ready, held;
    for (int round = 0; round < rounds; ++round) {
        state.composer()->takePickedFiles({});
        QTest::qWait(100);
        AttachmentList &list = *state.composer()->attachments();
        TurnWatch watch;
        QTest::qWait(20);
        watch.take();
        QElapsedTimer clock;
        clock.start();
        state.composer()->takePickedFiles({QUrl::fromLocalFile(path)});
        if (!QTest::qWaitFor(
                [&] {
                    return list.rowCount() == 1 && list.status(0) == AttachmentList::Status::Ready;
                },
                10000))
            return 2;
        ready.append(double(clock.nsecsElapsed()) / 1e6);
        // The frame that shows the ready chip counts too.
        QTest::qWait(50);
        held.append(watch.take());
    }
    const FrameFigures r = figuresOf(ready);
    const FrameFigures h = figuresOf(held);
    std::printf("attaching a 512 KiB text file, %d rounds\n", rounds);
    std::printf("  until its chip is ready             median %7.2f ms  max %7.2f ms\n", r.median,
                r.max);
    std::printf("  longest hold of the window's thread median %7.2f ms  max %7.2f ms  (target "
                "<= 5 ms)\n",
                h.median, h.max);
    return 0;
}
