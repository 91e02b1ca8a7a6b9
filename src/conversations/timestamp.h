#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// A point in time with microsecond resolution, as conversations keep it. `utc` records that the
// value was read with a zone designator; such a value is written back in UTC with a "Z" until it
// is replaced by a fresh one.
struct Timestamp {
    qint64 microsSinceEpoch = 0;
    bool utc = false;

    static Timestamp now();

    qint64 millisSinceEpoch() const;

    // ISO 8601 in local time ("2024-05-06T14:53:29.876", microseconds only when not zero), or in
    // UTC with a trailing "Z" for a value read with a zone.
    QString toIsoString() const;
    // Accepts the written form and the common ISO 8601 variants: date alone, a space instead of
    // "T", one to nine fraction digits, and "Z" or an offset (+HH, +HHMM, +HH:MM).
    static std::optional<Timestamp> fromIsoString(QStringView text);

    friend bool operator==(const Timestamp &a, const Timestamp &b) {
        return a.microsSinceEpoch == b.microsSinceEpoch;
    }
    friend std::strong_ordering operator<=>(const Timestamp &a, const Timestamp &b) {
        return a.microsSinceEpoch <=> b.microsSinceEpoch;
    }
};

// The time-based id of records: whole milliseconds since the epoch, in decimal.
QString timeBasedId();
