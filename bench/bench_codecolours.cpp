// A code block of 5,000 lines of C++ in a window offscreen, coloured by language: the time from
// turning colours on until the first screenful is coloured and until the whole block is (every
// piece coloured, those in and near the window on screen), and the longest the window's thread
// went without turning its event loop meanwhile. Targets: the block
// coloured within 100 ms, no hold above 5 ms. The first round also loads highlight.js; the median
// and worst of the rounds after it (10 unless given as the first argument). For comparison, the
// time highlight.js alone takes for such a block, without a window.
#include "benchscreen.h"
#include "codecolouring.h"
#include "codecolours.h"
#include "premiumtheme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Each round's code differs (`seed`), so that none is coloured from what an earlier one kept.
QString makeCode(int lines, int seed) {
    QString code = u"// Round %1.\n"_s.arg(seed);
    for (int i = 0; code.count(u'\n') < lines; ++i) {
        code += u"// Step %1: the total of the values so far.\n"_s.arg(i);
        code += u"static int total%1(const std::vector<int> &values) {\n"_s.arg(i);
        code += u"    int sum = 0; /* from zero */\n"_s;
        code += u"    for (int v : values)\n        sum += v * %1;\n"_s.arg(i % 7);
        code += u"    std::printf(\"%d\\n\", sum);\n    return sum;\n}\n\n"_s;
    }
    return code;
}

// The library alone: the code coloured by highlight.js in pieces as the thread colours it, on
// this thread, with no window; the floor under the whole block's time.
double libraryMs(CodeColouring &colouring, const QString &code) {
    QElapsedTimer took;
    took.start();
    CodeColouring::State state;
    for (qsizetype from = 0; from < code.size();) {
        const qsizetype to = CodeColourThread::pieceEnd(code, from);
        state = colouring.colour(QStringView(code).sliced(from, to - from), u"cpp"_s, state).end;
        from = to;
    }
    return double(took.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir config;
    prepareEnvironment(config, "16");
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int lines = 5000;

    QList<double> library;
    {
        CodeColouring colouring;
        colouring.load();
        for (int round = 0; round <= rounds; ++round) {
            const double ms = libraryMs(colouring, makeCode(lines, 1000 + round));
            if (round > 0) // the first warms the engine up
                library.append(ms);
        }
    }

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQuickWindow window;
    window.resize(1000, 800);
    window.show();
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Lumora\nCodeBlock { width: 1000 }",
                      QUrl(u"qrc:/bench/Block.qml"_s));

    QList<double> firstScreen, whole, holds, runs, frames, beforeDrawing, plainHolds, plainFrames,
        selectHolds;
    double coldWhole = 0, coldHold = 0;
    for (int round = 0; round <= rounds; ++round) {
        PremiumTheme::setCodeColoured(false);
        const QString code = makeCode(lines, round);
        std::unique_ptr<QQuickItem> block(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"code"_s, code}, {u"language"_s, u"cpp"_s}, {u"hasLanguage"_s, true}})));
        if (!block) {
            std::printf("%s\n", qPrintable(component.errorString()));
            return 1;
        }
        block->setParentItem(window.contentItem());
        QTest::qWait(300); // laid out and drawn plain
        auto *colours = block->findChild<CodeColours *>();
        {
            // For comparison: the same window drawn again 20 times, without colours.
            FrameClock redraws(&window);
            TurnWatch plainWatch;
            auto again = QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                                          &QQuickWindow::update, Qt::QueuedConnection);
            window.update();
            (void)turnUntil([&] { return redraws.times.size() >= 20; }, 10s);
            QObject::disconnect(again);
            turnFor(50ms);
            plainHolds.append(plainWatch.take());
            plainFrames.append(redraws.times);
            // And the plain block's first lines selected: the text document's own cost of a
            // selection in so long a text.
            TurnWatch selectWatch;
            auto *codeText = block->findChild<QQuickItem *>(u"codeText"_s);
            QMetaObject::invokeMethod(codeText, "select", Q_ARG(int, 0), Q_ARG(int, 200));
            turnFor(100ms);
            selectHolds.append(selectWatch.take());
            QMetaObject::invokeMethod(codeText, "deselect");
            QTest::qWait(100);
        }
        FrameClock clock(&window);
        TurnWatch watch;
        QElapsedTimer since;
        since.start();
        double firstScreenMs = -1;
        PremiumTheme::setCodeColoured(true);
        while (!colours->coloured() && since.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // The first screenful: the first lines' colours are on the text.
            if (firstScreenMs < 0 && colours->shownAt(0))
                firstScreenMs = double(since.nsecsElapsed()) / 1e6;
        }
        const double wholeMs = double(since.nsecsElapsed()) / 1e6;
        turnFor(50ms); // the frame that shows the last piece counts too
        const double hold = watch.take();
        const double run = watch.longestRun();
        if (!colours->coloured()) {
            std::printf("the block was not coloured within 30 s\n");
            return 2;
        }
        if (round == 0) {
            coldWhole = wholeMs;
            coldHold = hold;
            continue;
        }
        firstScreen.append(firstScreenMs);
        whole.append(wholeMs);
        holds.append(hold);
        runs.append(run);
        frames.append(clock.times);
        beforeDrawing.append(clock.layoutTimes);
    }
    const FrameFigures f = figuresOf(firstScreen);
    const FrameFigures w = figuresOf(whole);
    const FrameFigures h = figuresOf(holds);
    const FrameFigures fr = figuresOf(frames);
    std::printf("colouring a code block of %d lines (%lld characters) of C++, %d rounds\n", lines,
                qlonglong(makeCode(lines, 0).size()), rounds);
    std::printf(
        "  first round, loading highlight.js: whole block %8.1f ms  longest hold %6.2f ms\n",
        coldWhole, coldHold);
    std::printf("  until the first screenful is coloured median %8.1f ms  max %8.1f ms  (target "
                "<= 100 ms)\n",
                f.median, f.max);
    std::printf("  until the whole block is coloured     median %8.1f ms  max %8.1f ms  (target "
                "<= 100 ms)\n",
                w.median, w.max);
    const FrameFigures lib = figuresOf(library);
    std::printf("    of which highlight.js alone, no window, one thread: median %8.1f ms  max "
                "%8.1f ms\n",
                lib.median, lib.max);
    std::printf("  longest hold of the window's thread   median %8.2f ms  max %8.2f ms  (target "
                "<= 5 ms)\n",
                h.median, h.max);
    const FrameFigures r = figuresOf(runs);
    std::printf(
        "    the longest the thread itself ran between turns median %6.2f ms  max %6.2f ms\n",
        r.median, r.max);
    printFrames("  frames meanwhile", fr);
    printFrames("    of which before drawing (colours put on)", figuresOf(beforeDrawing));
    const FrameFigures ph = figuresOf(plainHolds);
    std::printf("  for comparison, the window drawn again without colours: longest hold median "
                "%6.2f ms  max %6.2f ms\n",
                ph.median, ph.max);
    printFrames("    its frames", figuresOf(plainFrames));
    const FrameFigures sh = figuresOf(selectHolds);
    std::printf("  and its first lines selected, without colours: longest hold median %6.2f ms  "
                "max %6.2f ms\n",
                sh.median, sh.max);
    return 0;
}
