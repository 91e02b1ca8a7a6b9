#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One line of a pull's stream. Absent numbers are zero: the server leaves them out until they
// are not.
struct PullLine {
    QString status;
    QString digest;
    qint64 total = 0;
    qint64 completed = 0;
    // The server's reason when the pull failed inside the stream.
    std::optional<QString> error;
    // The line is no JSON object; it is skipped.
    bool unreadable = false;
};
PullLine readPullLine(QStringView line);

// What the progress of a pull shows at one moment.
struct PullFigures {
    QString status;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    // 0 to 1, never lower than before.
    double fraction = 0;
    // Bytes a second, averaged over the last seconds; none until bytes have been seen arriving.
    std::optional<double> bytesPerSecond;
    // Once the speed has been measured long enough to say.
    std::optional<qint64> secondsLeft;
    bool succeeded = false;
};

// Sums a pull's per-layer lines into one progress that never goes back. Each layer (digest)
// counts with its largest size and progress seen; a layer already on disk comes as one line,
// complete, and counts as done at once without making the download look faster. The server names
// a layer only when it comes to it, so the whole grows as the pull goes: the bar then shares what
// is left of it among the bytes still to come, rather than falling back; and it is full only on
// "success", after the checks that follow the download. Times are milliseconds from any fixed
// start, given by the caller, so the sums can be checked with made-up clocks.
class PullProgress {
public:
    // A model has a handful of layers; a stream naming more is no pull, and the sums stop.
    static constexpr int kMostLayers = 1024;
    // The span the speed is averaged over.
    static constexpr qint64 kSpeedWindowMs = 5000;
    // How long bytes must have been arriving before the time left is told.
    static constexpr qint64 kSteadyAfterMs = 3000;
    // The most the bar shows before the server says the pull succeeded.
    static constexpr double kMostBeforeSuccess = 0.99;

    // False when the line names one layer too many.
    bool take(const PullLine &line, qint64 atMs);
    const PullFigures &figures() const { return _figures; }

private:
    struct Layer {
        qint64 total = 0;
        qint64 completed = 0;
    };
    struct Sample {
        qint64 atMs;
        qint64 downloaded;
    };
    void measure(qint64 atMs);

    QHash<QString, Layer> _layers;
    // Bytes seen arriving: growth of layers already seen, not what a layer had when first named.
    qint64 _downloaded = 0;
    std::optional<qint64> _firstGrowthMs;
    QList<Sample> _samples;
    // Where the bar stood when the whole last grew, and the bytes done then.
    double _baseFraction = 0;
    qint64 _baseDone = 0;
    qint64 _baseTotal = 0;
    PullFigures _figures;
};

// "1.2 GB of 2.0 GB · 24 MB/s · about 40 s left", as much of it as is known.
QString pullFiguresText(const PullFigures &figures);
