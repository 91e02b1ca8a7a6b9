/*
 * Converts between microseconds since the epoch and ISO 8601 text, and makes ids from the clock.
 * Parsing moves one position through the text with digits() and expect(), then turns the fields
 * into an instant, counted from UTC when the text gives an offset and from local time otherwise.
 * The utc flag records which, and toIsoString() picks the zone and the trailing Z by it; the
 * offset itself is not kept, so a time read with +02:00 is written in UTC.
 */
#include "timestamp.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace {

// C++ division truncates toward zero; this rounds down, so -1500 by 1000 gives -2 with 500 left
// over, not -1 with -500.
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Reads exactly `count` decimal digits at `pos`.
std::optional<int> digits(QStringView text, qsizetype &pos, int count) {
    if (pos + count > text.size())
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // The position moves only on success; a failed read leaves it where it was.
    pos += count;
    return value;
}

// Steps over `c` only if it is next, so callers can also use it to probe for an optional
// separator.
bool expect(QStringView text, qsizetype &pos, char16_t c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// The instant a local wall-clock time names. A time in a spring-forward gap does not exist on the
// clock: it is read with the offset in force before the gap, so it names the instant as much
// later than the gap's start as the time is, as the platform's own date libraries read it.
qint64 localMillis(QDate date, QTime time) {
    const QDateTime dt(date, time);
    // A time in a gap may come back invalid or moved, so both are checked.
    if (dt.isValid() && dt.date() == date && dt.time() == time)
        return dt.toMSecsSinceEpoch();
    const qint64 asUtc = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
    constexpr qint64 kDayMs = 24 * 3600 * 1000;
    // A day earlier is before the gap whatever the zone's offset. With +1 h before a gap at 02:00,
    // 02:30 becomes 01:30 UTC, which the clock shows as 03:30.
    const int offsetBefore = QDateTime::fromMSecsSinceEpoch(asUtc - kDayMs).offsetFromUtc();
    return asUtc - qint64(offsetBefore) * 1000;
}

} // namespace

Timestamp Timestamp::now() {
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Marked as local, so it is written without a Z.
    return Timestamp{static_cast<qint64>(us), false};
}

qint64 Timestamp::millisSinceEpoch() const {
    return floorDiv(microsSinceEpoch, 1000);
}

QString Timestamp::toIsoString() const {
    const qint64 ms = millisSinceEpoch();
    // From 0 to 999 even before 1970, because the milliseconds were rounded down: -1 µs is -1 ms
    // plus 999 µs.
    const int micros = static_cast<int>(microsSinceEpoch - ms * 1000);
    const QDateTime dt = utc ? QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
                             : QDateTime::fromMSecsSinceEpoch(ms);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out = u"%1-%2-%3T%4:%5:%6.%7"_s.arg(d.year(), 4, 10, QChar(u'0'))
                      .arg(d.month(), 2, 10, QChar(u'0'))
                      .arg(d.day(), 2, 10, QChar(u'0'))
                      .arg(t.hour(), 2, 10, QChar(u'0'))
                      .arg(t.minute(), 2, 10, QChar(u'0'))
                      .arg(t.second(), 2, 10, QChar(u'0'))
                      .arg(t.msec(), 3, 10, QChar(u'0'));
    // The fraction has three digits, or six when there are microseconds to keep.
    if (micros != 0)
        out += u"%1"_s.arg(micros, 3, 10, QChar(u'0'));
    if (utc)
        out += u'Z';
    return out;
}

std::optional<Timestamp> Timestamp::fromIsoString(QStringView text) {
    qsizetype pos = 0;
    const auto year = digits(text, pos, 4);
    if (!year || !expect(text, pos, u'-'))
        return std::nullopt;
    const auto month = digits(text, pos, 2);
    if (!month || !expect(text, pos, u'-'))
        return std::nullopt;
    const auto day = digits(text, pos, 2);
    if (!day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    qint64 fractionMicros = 0;
    // The time is optional: a date alone means midnight.
    if (pos < text.size() && (text[pos] == u'T' || text[pos] == u't' || text[pos] == u' ')) {
        ++pos;
        const auto h = digits(text, pos, 2);
        if (!h || !expect(text, pos, u':'))
            return std::nullopt;
        const auto m = digits(text, pos, 2);
        if (!m)
            return std::nullopt;
        hour = *h;
        minute = *m;
        if (expect(text, pos, u':')) {
            const auto s = digits(text, pos, 2);
            if (!s)
                return std::nullopt;
            second = *s;
            if (expect(text, pos, u'.') || expect(text, pos, u',')) {
                int count = 0;
                qint64 scale = 100000;
                while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
                    // Digits past the sixth are read but dropped; ".5" gives 500000.
                    if (count < 6) {
                        fractionMicros += (text[pos].unicode() - u'0') * scale;
                        scale /= 10;
                    }
                    ++count;
                    ++pos;
                }
                if (count == 0 || count > 9)
                    return std::nullopt;
            }
        }
        // Two digits can reach 99, so the ranges are checked here; 24:00 and a leap second are
        // refused.
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }

    // Stays empty when the text names no zone, which makes the time local.
    std::optional<int> offsetSeconds;
    if (pos < text.size()) {
        if (text[pos] == u'Z' || text[pos] == u'z') {
            ++pos;
            offsetSeconds = 0;
        } else if (text[pos] == u'+' || text[pos] == u'-') {
            const int sign = text[pos] == u'-' ? -1 : 1;
            ++pos;
            const auto oh = digits(text, pos, 2);
            if (!oh)
                return std::nullopt;
            int om = 0;
            if (pos < text.size()) {
                // The colon is optional, and so are the minutes: +02, +0230 and +02:30 are all
                // read.
                expect(text, pos, u':');
                const auto m = digits(text, pos, 2);
                if (!m)
                    return std::nullopt;
                om = *m;
            }
            offsetSeconds = sign * (*oh * 3600 + om * 60);
        }
    }
    // Leftover text makes the whole timestamp unreadable.
    if (pos != text.size())
        return std::nullopt;

    const QTime time(hour, minute, second);
    qint64 ms;
    if (offsetSeconds) {
        const QDateTime dt(date, time, QTimeZone::utc());
        // Local time is UTC plus the offset, so it is subtracted: 12:00+02:00 is 10:00 UTC.
        ms = dt.toMSecsSinceEpoch() - qint64(*offsetSeconds) * 1000;
    } else {
        ms = localMillis(date, time);
    }
    return Timestamp{ms * 1000 + fractionMicros, offsetSeconds.has_value()};
}

QString timeBasedId() {
    return QString::number(Timestamp::now().millisSinceEpoch());
}
