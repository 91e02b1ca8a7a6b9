#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The search text handed to the web-search prompt, built from the two answers of the search
// engine. Each stage appends to the text in place, so what a stage appended before it failed
// stays.

namespace searchtext {
// After the titles of a results page when they came out short (no line feed follows it).
inline const QString parsingLimitedNote =
    QStringLiteral("Search completed, but parsing was limited. I'll synthesize what I found.");
// The result when neither stage added anything.
inline const QString nothingFound =
    QStringLiteral("Search completed. I'll synthesize based on available information.");
// The result when the search failed outside its two stages.
inline const QString searchFailed = QStringLiteral(
    "Search completed. I'll provide a comprehensive answer based on available information.");
// Starts the result whenever the search text is not empty.
inline const QString resultsHeading = QStringLiteral("Comprehensive Web Search Results:\n\n");
// Below this length, in UTF-16 code units, the note follows the titles.
inline constexpr qsizetype shortText = 80;
} // namespace searchtext

// A query as a URI component: its UTF-8 bytes with everything but ASCII letters, digits and
// - _ . ! ~ * ' ( ) written as %XX in upper-case hexadecimal.
QByteArray encodeSearchQuery(const QString &question);

// "**Current Information as of D/M/YYYY:**" and a blank line, without leading zeros.
QString searchDateLine(QDate date);

// A line of the title or topic list: "• " + text + line feed.
QString searchListLine(const QString &text);

// Stage one, once the results page answered 200: appends the date line, then the titles the
// page offers and, if the text is still short, the note. The page is turned into text only
// after the date line is written; false, with the date line alone appended, when its bytes are
// not valid in its charset.
bool appendResultsPage(QString &text, QDate date, const QByteArray &page,
                       const QByteArray &contentType);

// Stage two, once the instant-answer service answered 200: appends the abstract and up to three
// related topics. False when the body is not a JSON object, or when its related topics are not
// a list of objects; whatever was appended before that stays.
bool appendInstantAnswer(QString &text, const QByteArray &body, const QByteArray &contentType);

// The text the search yields for a search text built by the two stages.
QString searchResult(const QString &text);
