// A search engine's results page, taken in as the web search takes it: decoded by its charset,
// then its titles scraped. Properties: for each of the five title patterns, the one-pass scanner
// finds the same successive matches as the patterns run through a backtracking regular-expression
// engine; the titles chosen, and the text the stage appends, follow from those matches.
#include "bodytext.h"
#include "fuzzcheck.h"
#include "referencetitlepatterns.h"
#include "searchscraper.h"
#include "searchtext.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kMatchesLookedAt = 3;

QList<TitleMatch> referenceMatches(const QString &page, int pattern, int count) {
    QList<TitleMatch> matches;
    auto it = referenceTitlePatterns()[pattern - 1].globalMatch(page);
    while (matches.size() < count && it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        matches.append({m.capturedStart(1), m.capturedEnd(1), m.capturedEnd(0)});
    }
    return matches;
}

QStringList referenceTitles(const QString &page) {
    for (int pattern = 1; pattern <= 5; ++pattern) {
        QStringList titles;
        for (const TitleMatch &m : referenceMatches(page, pattern, kMatchesLookedAt)) {
            const QString title =
                page.sliced(m.captureBegin, m.captureEnd - m.captureBegin).trimmed();
            if (title.size() > 10 && !title.contains(u"DuckDuckGo"_s))
                titles.append(title);
        }
        if (!titles.isEmpty())
            return titles;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    static const char *const contentTypes[] = {"text/html; charset=utf-8", "text/html",
                                               "text/html; charset=windows-1252",
                                               "text/html; charset=nonesuch", ""};
    const QByteArray contentType(in.PickValueInArray(contentTypes));
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const QByteArray body(bytes.data(), static_cast<qsizetype>(bytes.size()));

    const QDate date(2026, 1, 2);
    QString text;
    const bool read = appendResultsPage(text, date, body, contentType);
    const std::optional<QString> page = decodeBodyText(body, contentType, BodyUse::Text);
    FUZZ_CHECK(read == page.has_value());
    if (!page) {
        FUZZ_CHECK(text == searchDateLine(date));
        return 0;
    }
    for (int pattern = 1; pattern <= 5; ++pattern) {
        const QList<TitleMatch> found = titlePatternMatches(*page, pattern, kMatchesLookedAt);
        if (found != referenceMatches(*page, pattern, kMatchesLookedAt)) {
            std::fprintf(stderr, "pattern %d disagrees\n", pattern);
            FUZZ_CHECK(false);
        }
    }
    const QStringList titles = referenceTitles(*page);
    FUZZ_CHECK(scrapeResultTitles(*page) == titles);
    QString expected = searchDateLine(date);
    for (const QString &title : titles)
        expected += searchListLine(title);
    if (expected.size() < searchtext::shortText)
        expected += searchtext::parsingLimitedNote;
    FUZZ_CHECK(text == expected);
    return 0;
}
