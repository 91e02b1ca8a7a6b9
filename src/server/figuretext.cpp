/*
 * Formats sizes and durations, choosing the unit by the rounded figure.
 */
#include "figuretext.h"

using namespace Qt::Literals::StringLiterals;

QString byteSizeText(qint64 bytes) {
    if (bytes < 1000)
        return u"%1 B"_s.arg(bytes);
    static const char *const units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    double value = double(bytes) / 1000.0;
    int unit = 0;
    // One decimal place would show 999.95 as 1000.0, so 999,950 bytes become "1.0 MB".
    while (value >= 999.95 && unit < 5) {
        value /= 1000.0;
        ++unit;
    }
    return u"%1 %2"_s.arg(value, 0, 'f', 1).arg(QLatin1StringView(units[unit]));
}

QString durationText(qint64 seconds) {
    if (seconds < 60)
        return u"%1 s"_s.arg(seconds);
    // Rounded before the split into hours: 3,599 seconds make 60 minutes, shown as "1 h 0 min".
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return u"%1 min"_s.arg(minutes);
    return u"%1 h %2 min"_s.arg(minutes / 60).arg(minutes % 60);
}
