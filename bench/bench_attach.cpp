// Attaching a 512 KiB text file with its text sent, then a 24-megapixel JPEG, in the real screen
// offscreen: the time until the chip shows it ready, and the longest the window's thread went
// without turning its event loop meanwhile (the target is 5 ms at most: the reading happens on a
// worker thread). The median and the worst of a number of rounds (10 unless given as the first
// argument; the picture gets a third of them, at least 3). For the picture also the peak memory
// of the process while it is decoded and scaled, above what it held before. While it measures,
// the benchmark waits by turning the event loop (turnUntil), never by QTest's waits, which sleep.
#include "attachmentlist.h"
#include "benchscreen.h"
#include "composer.h"
#include "settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <malloc.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The resident size in MiB from /proc/self/statm, read without Qt (from another thread).
double residentMiB() {
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : -1;
}

// The largest resident size seen while it lives, looked at every millisecond on a thread of its
// own: a second measure beside the kernel's peak, which some kernels keep only roughly.
class ResidentSampler {
public:
    ResidentSampler()
        : _thread([this] {
            while (!_stop.load()) {
                _max = std::max(_max.load(), residentMiB());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }) {}
    double stop() {
        _stop = true;
        _thread.join();
        return _max;
    }

private:
    std::atomic<bool> _stop{false};
    std::atomic<double> _max{0};
    std::thread _thread;
};

// Sets the peak resident size back to what is resident now; false where the kernel does not
// let it.
bool resetPeak() {
    QFile file(u"/proc/self/clear_refs"_s);
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

// A photo-like picture of 6000 × 4000: soft gradients with grain, saved as JPEG at quality 90.
bool writePhoto(const QString &path) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator grain(42);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(grain.bounded(24)) - 12;
            line[x] =
                qRgb(std::clamp(x * 255 / 6000 + n, 0, 255), std::clamp(y * 255 / 4000 + n, 0, 255),
                     std::clamp(160 + ((x / 250 + y / 250) % 2) * 50 + n, 0, 255));
        }
    }
    return image.save(path, "jpeg", 90);
}

// A file's figures: until its chip is ready, the longest wait of the window's thread, and the
// most it ran between two turns.
void printRound(const FrameFigures &ready, const FrameFigures &held, const FrameFigures &ran) {
    std::printf("  until its chip is ready             median %7.2f ms  max %7.2f ms\n",
                ready.median, ready.max);
    std::printf("  longest hold of the window's thread median %7.2f ms  max %7.2f ms  (target "
                "<= 5 ms)\n",
                held.median, held.max);
    std::printf("  longest run of the window's thread  median %7.2f ms  max %7.2f ms  (target "
                "<= 5 ms; a wait above is longer where it did not run: waited for a core or "
                "slept)\n",
                ran.median, ran.max);
}

} // namespace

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
    // The most time the window's thread ran between two turns of its loop, each round.
    QList<double> ran;
    const auto attachFile = [&](const QString &path, bool sent, QList<double> &ready,
                                QList<double> &held) {
        state.settings()->setAttachmentsSent(sent);
        state.composer()->takePickedFiles({});
        QTest::qWait(100);
        AttachmentList &list = *state.composer()->attachments();
        TurnWatch watch;
        turnFor(20ms);
        watch.take();
        QElapsedTimer clock;
        clock.start();
        state.composer()->takePickedFiles({QUrl::fromLocalFile(path)});
        const auto settled = [&] {
            return list.rowCount() == 1 && list.status(0) != AttachmentList::Status::Reading;
        };
        if (!turnUntil(settled, 10s))
            return false;
        ready.append(double(clock.nsecsElapsed()) / 1e6);
        // The frame that shows the chip counts too.
        turnFor(50ms);
        held.append(watch.take());
        ran.append(watch.longestRun());
        return true;
    };
    const auto attach = [&](bool sent, QList<double> &ready, QList<double> &held) {
        return attachFile(path, sent, ready, held);
    };
    QList<double> ready, held, shownReady, shownHeld, textRan;
    for (int round = 0; round < rounds; ++round) {
        if (!attach(true, ready, held))
            return 2;
        textRan.append(ran.takeLast());
        if (!attach(false, shownReady, shownHeld))
            return 2;
    }
    const FrameFigures r = figuresOf(ready);
    const FrameFigures h = figuresOf(held);
    const FrameFigures s = figuresOf(shownHeld);
    const FrameFigures tr = figuresOf(textRan);
    std::printf("attaching a 512 KiB text file, %d rounds\n", rounds);
    printRound(r, h, tr);
    // The same pick with nothing read: the chip made and drawn, which the hold above includes.
    std::printf("  the same, shown only (nothing read) median %7.2f ms  max %7.2f ms\n", s.median,
                s.max);

    const QString photo = files.filePath(u"photo.jpg"_s);
    if (!writePhoto(photo))
        return 3;
    const int pictureRounds = std::max(3, rounds / 3);
    QList<double> pictureReady, pictureHeld, peaks, sampled;
    ran.clear();
    double before = 0;
    bool reset = true;
    for (int round = 0; round < pictureRounds; ++round) {
        state.composer()->takePickedFiles({});
        QTest::qWait(200);
        // What the last round freed goes back to the system, so that it is not counted as
        // resident before and reused unseen.
        malloc_trim(0);
        before = statusMegabytes("VmRSS");
        reset = resetPeak() && reset;
        ResidentSampler sampler;
        if (!attachFile(photo, true, pictureReady, pictureHeld))
            return 4;
        sampled.append(sampler.stop() - before);
        peaks.append(statusMegabytes("VmHWM") - before);
    }
    const AttachmentList &list = *state.composer()->attachments();
    if (list.status(0) != AttachmentList::Status::Ready)
        return 5;
    const AttachedImage sent = list.files().images.value(0);
    const FrameFigures pr = figuresOf(pictureReady);
    const FrameFigures ph = figuresOf(pictureHeld);
    const FrameFigures pran = figuresOf(ran);
    std::printf("attaching a 24-megapixel JPEG (6000 x 4000, %.1f MiB), %d rounds; sent as %s, "
                "%.1f KiB\n",
                double(QFileInfo(photo).size()) / 1048576.0, pictureRounds,
                qPrintable(sent.mimeType), double(sent.bytes.size()) / 1024.0);
    printRound(pr, ph, pran);
    // The first round is the one that counts: later ones reuse memory the allocator kept from
    // it (malloc_trim or not), and show next to nothing.
    if (reset) {
        std::printf("  peak memory while it is read        first round %7.1f MiB, later rounds "
                    "at most %.1f MiB  (VmHWM after writing 5 to /proc/self/clear_refs, less "
                    "VmRSS before; resident before %.1f MiB)\n",
                    peaks.first(), *std::max_element(peaks.begin() + 1, peaks.end()), before);
    } else {
        std::printf("  peak memory: /proc/self/clear_refs cannot be written here\n");
    }
    std::printf("  resident size sampled every 1 ms    first round %7.1f MiB, later rounds "
                "at most %.1f MiB  (largest VmRSS while it is read, less VmRSS before)\n",
                sampled.first(), *std::max_element(sampled.begin() + 1, sampled.end()));
    std::printf("  (decoded whole, the picture alone would take %.1f MiB)\n",
                6000.0 * 4000.0 * 4.0 / 1048576.0);
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("  the process's peak resident size over the whole run (ru_maxrss): %.1f MiB\n",
                    double(usage.ru_maxrss) / 1024.0);
    }
    return 0;
}
