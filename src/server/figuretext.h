#pragma once

#include <QString>

// A size in the units the server's own tools show: decimal, one decimal place from the
// kilobytes on ("2.0 GB").
QString byteSizeText(qint64 bytes);
// "40 s", "3 min", "1 h 5 min".
QString durationText(qint64 seconds);
