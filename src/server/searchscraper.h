#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The result titles a search engine's HTML results page offers, at most three, in page order.
// Five patterns (ECMAScript syntax) are tried in turn:
//   1  class="result__title"[^>]*>([^<]+)</a>
//   2  class="result__a"[^>]*>([^<]+)</a>
//   3  class="[^\"]*title[^\"]*"[^>]*>([^<]+)</a>
//   4  <a[^>]*class="[^\"]*result[^\"]*"[^>]*>([^<]+)</a>
//   5  <h[1-6][^>]*>([^<]+)</h[1-6]>
// Of each pattern's first three successive matches, a title (capture 1, trimmed) counts when it
// is longer than 10 code units and does not name the engine itself ("DuckDuckGo"). The first
// pattern that yields a title wins. Titles are kept as the page writes them: character
// references stay undecoded, and repeats stay.
QStringList scrapeResultTitles(const QString &page);

// One match of a title pattern: capture 1 is [captureBegin, captureEnd), the whole match ends
// at `end`.
struct TitleMatch {
    qsizetype captureBegin = 0;
    qsizetype captureEnd = 0;
    qsizetype end = 0;
    friend bool operator==(const TitleMatch &, const TitleMatch &) = default;
};

// The first `count` successive non-overlapping matches of pattern `pattern` (1 to 5 above), the
// same a backtracking ECMAScript engine finds, in time linear in the page's length.
QList<TitleMatch> titlePatternMatches(QStringView page, int pattern, int count);
