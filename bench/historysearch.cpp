/*
 * Replays four queries one key at a time against a single index and times each search, then times
 * the list model as it follows the matches. One extra search comes first, on its own clock, so the
 * work of filling the index stays out of the later figures. The history must hold at least one
 * session, because its first id is passed to every refresh.
 */
#include "historysearch.h"

#include "sessionlistmodel.h"
#include "sessionsearch.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

double medianOf(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double msSince(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

SearchFigures measureSearch(const QList<ChatSession> &history) {
    // Typed a key at a time: words that match nearly everything, a rarer pair, accents, and
    // words found nowhere (every conversation scanned to its end).
    QStringList keystrokes;
    for (const QString &typed :
         {u"context window"_s, u"naive uber"_s, u"xylophone"_s, u"pops finish zebra"_s}) {
        // "context window" gives 14 prefixes and the four queries 50 together, so `times` is never
        // empty when its maximum is read below.
        for (qsizetype n = 1; n <= typed.size(); ++n)
            keystrokes << typed.left(n);
    }
    SessionSearchIndex index;
    SearchFigures figures;
    {
        QElapsedTimer t;
        t.start();
        searchSessions(index, history, keystrokes.first());
        figures.firstKeystrokeMs = msSince(t);
    }
    QList<double> times, refreshes;
    SessionListModel model;
    model.refreshFrom(history, history.first().id);
    for (const QString &query : keystrokes) {
        QElapsedTimer t;
        t.start();
        auto rows = searchSessions(index, history, query);
        times.append(msSince(t));
        // Restarted so that the refresh figure leaves out the search that made the rows.
        t.restart();
        model.setMatches(std::move(rows));
        model.refreshFrom(history, history.first().id);
        refreshes.append(msSince(t));
    }
    // And back to the whole list.
    QElapsedTimer t;
    t.start();
    model.setMatches(std::nullopt);
    model.refreshFrom(history, history.first().id);
    refreshes.append(msSince(t));

    figures.keystrokeMs = medianOf(times);
    figures.slowestKeystrokeMs = *std::max_element(times.cbegin(), times.cend());
    figures.listRefreshMs = medianOf(refreshes);
    return figures;
}
