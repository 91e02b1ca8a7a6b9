#pragma once

#include "chatrecords.h"

#include <QList>

// The sidebar's search over a history, typed a key at a time.
struct SearchFigures {
    double firstKeystrokeMs = 0; // folds every conversation once (on the search worker)
    double keystrokeMs = 0;      // median of the later keystrokes: matching and previews
    double slowestKeystrokeMs = 0;
    double listRefreshMs = 0; // median, on the window's thread: the sidebar's rows follow
};
SearchFigures measureSearch(const QList<ChatSession> &history);
