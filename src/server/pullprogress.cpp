/*
 * Turns the JSON lines of a model pull into the figures a progress display shows. One line is
 * parsed, folded into per-layer counts and a bar that never falls, and then measured against timed
 * samples for speed and time left; the figures are worded last. Lines must come in stream order
 * with times that do not go backwards. take() ignores the error and unreadable marks, so its
 * caller has to act on them.
 */
#include "pullprogress.h"

#include "errorbody.h"
#include "figuretext.h"

#include <QCoreApplication>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kUnnamedError = u"the model server reported an error"_s;

// A count that is a non-negative whole number, as the server writes it; anything else is none.
qint64 count(const rapidjson::Value &object, const char *name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return 0;
    if (member->value.IsInt64())
        return std::max<int64_t>(0, member->value.GetInt64());
    // Too large for a signed 64-bit number, so it is held at the largest one instead of turning
    // negative.
    if (member->value.IsUint64())
        return std::numeric_limits<qint64>::max();
    return 0;
}

QString text(const rapidjson::Value &object, const char *name) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString())
        return {};
    return QString::fromUtf8(member->value.GetString(),
                             static_cast<qsizetype>(member->value.GetStringLength()));
}

// Sums that cannot wrap however large the server's numbers are.
qint64 saturatedAdd(qint64 a, qint64 b) {
    // The test subtracts so that it cannot overflow itself; this holds only while b is not
    // negative, which count() ensures.
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

} // namespace

PullLine readPullLine(QStringView line) {
    PullLine read;
    const QByteArray utf8 = line.toUtf8();
    rapidjson::Document doc;
    // Iterative: the depth of a line from outside must not become the depth of our stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (doc.HasParseError() || !doc.IsObject()) {
        read.unreadable = true;
        return read;
    }
    // A null error counts as none, while one that is not a string still sets the error, under the
    // general wording.
    if (doc.HasMember("error") && !doc["error"].IsNull()) {
        const QString reason = text(doc, "error");
        read.error = reason.isEmpty() ? kUnnamedError : shortenedReason(reason);
        return read;
    }
    read.status = shortenedReason(text(doc, "status"));
    read.digest = text(doc, "digest").left(200);
    read.total = count(doc, "total");
    read.completed = count(doc, "completed");
    return read;
}

bool PullProgress::take(const PullLine &line, qint64 atMs) {
    if (!line.status.isEmpty())
        _figures.status = line.status;
    if (line.status == u"success"_s) {
        _figures.succeeded = true;
        _figures.fraction = 1;
        _figures.bytesDone = _figures.bytesTotal;
        _figures.secondsLeft.reset();
        return true;
    }
    if (!line.digest.isEmpty()) {
        auto layer = _layers.find(line.digest);
        if (layer == _layers.end()) {
            // At the limit only a new layer is refused; layers already known keep being updated.
            if (_layers.size() >= kMostLayers)
                return false;
            layer = _layers.insert(line.digest, {});
            // What a layer has when first named was on disk already.
            layer->completed = line.completed;
        }
        if (line.completed > layer->completed) {
            _downloaded = saturatedAdd(_downloaded, line.completed - layer->completed);
            if (!_firstGrowthMs)
                _firstGrowthMs = atMs;
            layer->completed = line.completed;
        }
        // A line without a total reads as 0 and must not shrink a size already known.
        layer->total = std::max({layer->total, line.total, layer->completed});
        qint64 done = 0;
        qint64 total = 0;
        for (const Layer &each : std::as_const(_layers)) {
            done = saturatedAdd(done, each.completed);
            total = saturatedAdd(total, each.total);
        }
        // Taken before the update, so bytes a new layer brings along move the bar instead of
        // vanishing into the base.
        const qint64 doneBefore = _figures.bytesDone;
        _figures.bytesDone = std::max(_figures.bytesDone, done);
        _figures.bytesTotal = std::max(total, _figures.bytesDone);
        // A changed total restarts the bar's slope from where it stands. With one layer at 50 of
        // 100 the bar is at 0.5; a second layer of 100 makes the base 0.5 at 50 of 200, and at 125
        // done the share is 75 / 150, so the bar reads 0.75.
        if (_figures.bytesTotal != _baseTotal) {
            _baseFraction = _figures.fraction;
            _baseDone = doneBefore;
            _baseTotal = _figures.bytesTotal;
        }
        if (_baseTotal > _baseDone) {
            const double share =
                double(_figures.bytesDone - _baseDone) / double(_baseTotal - _baseDone);
            _figures.fraction =
                std::clamp(_baseFraction + (1 - _baseFraction) * share, _figures.fraction,
                           std::max(_figures.fraction, kMostBeforeSuccess));
        }
    }
    measure(atMs);
    return true;
}

void PullProgress::measure(qint64 atMs) {
    if (!_firstGrowthMs)
        return;
    // Sample times stay strictly increasing: lines within the same millisecond share one sample
    // holding the latest sum.
    if (_samples.isEmpty() || atMs > _samples.constLast().atMs)
        _samples.append({atMs, _downloaded});
    else
        _samples.last().downloaded = _downloaded;
    // The oldest sample kept is the last one at least a window old: the average covers the
    // whole window once there is one.
    while (_samples.size() > 2 && atMs - _samples.at(1).atMs >= kSpeedWindowMs)
        _samples.removeFirst();
    // With samples at 0, 1000, 5500 and 6000 ms, the one at 0 has been dropped and the span is
    // 5000 ms.
    const Sample &oldest = _samples.constFirst();
    const qint64 spanMs = atMs - oldest.atMs;
    if (spanMs <= 0)
        return;
    const double speed = double(_downloaded - oldest.downloaded) * 1000.0 / double(spanMs);
    _figures.bytesPerSecond = speed;
    const qint64 left = _figures.bytesTotal - _figures.bytesDone;
    // Rounded up: 1000 bytes left at 300 a second gives 4 s. A stall as long as the window brings
    // the speed to 0 and removes the estimate.
    if (atMs - *_firstGrowthMs >= kSteadyAfterMs && speed > 0 && left > 0)
        _figures.secondsLeft = qint64(std::ceil(double(left) / speed));
    else
        _figures.secondsLeft.reset();
}

QString pullFiguresText(const PullFigures &figures) {
    QStringList parts;
    if (figures.bytesTotal > 0)
        parts.append(QCoreApplication::translate("PullProgress", "%1 of %2")
                         .arg(byteSizeText(figures.bytesDone), byteSizeText(figures.bytesTotal)));
    // A finished pull shows its size alone, though the last speed is still in the figures.
    if (figures.succeeded)
        return parts.join(u" · "_s);
    if (figures.bytesPerSecond)
        parts.append(byteSizeText(qint64(*figures.bytesPerSecond)) + u"/s"_s);
    if (figures.secondsLeft)
        parts.append(QCoreApplication::translate("PullProgress", "about %1 left")
                         .arg(durationText(*figures.secondsLeft)));
    else if (figures.bytesPerSecond && figures.bytesDone < figures.bytesTotal)
        parts.append(QCoreApplication::translate("PullProgress", "Calculating time left…"));
    return parts.join(u" · "_s);
}
