// Scraping result titles off the search engine's HTML results page.
#include "loopbacksearchengine.h"
#include "referencetitlepatterns.h"
#include "searchscraper.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QString fixturePage(const QString &name) {
    return QString::fromUtf8(loopback::SearchEngine::fixture(name));
}

// Patterns are numbered from 1, hence the index pattern - 1. Each result holds the start and end
// of the first capture and the end of the whole match, in UTF-16 code units. A match spanning all
// of "<h1>Abc</h1>" with Abc captured would give 4, 7 and 12.
QList<TitleMatch> referenceMatches(const QString &page, int pattern, int count) {
    QList<TitleMatch> matches;
    auto it = referenceTitlePatterns()[pattern - 1].globalMatch(page);
    // The size is tested first, so no further match is looked for once count is reached; fewer
    // come back if the page runs out.
    while (matches.size() < count && it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        matches.append({m.capturedStart(1), m.capturedEnd(1), m.capturedEnd(0)});
    }
    return matches;
}

} // namespace

class SearchScraperTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titles_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("titles");

        // Captured pages.
        QTest::newRow("real page")
            << fixturePage(u"results-page.html"_s)
            << QStringList{u"GitHub - nxpatterns/gitnexus: GitNexus: The "
                           u"Zero-Server Code ..."_s,
                           u"Building a Typescript Graph Client: A "
                           u"Comprehensive Guide"_s,
                           u"Codegen with GraphQL, Typescript, and Apollo"_s};
        QTest::newRow("another real page")
            << fixturePage(u"results-page-2.html"_s)
            << QStringList{u"Using IndexedDB - Web APIs | MDN - MDN Web Docs"_s,
                           u"How to use IndexedDB to Store Local Data for your Web App"_s,
                           u"Difference Between localStorage and indexedDB in JavaScript"_s};
        QTest::newRow("real page of the form, non-ASCII titles")
            << fixturePage(u"results-page-post.html"_s)
            << QStringList{
                   u"GitHub - cloudwego/eino: The ultimate LLM/AI application development ..."_s,
                   u"Eino: 概述 | CloudWeGo"_s,
                   u"Eino - 字节跳动开源的大模型应用开发框架 | AI工具集"_s};
        QTest::newRow("real no-more-results page")
            << fixturePage(u"results-page-no-more.html"_s) << QStringList{};
        // A challenge page is not recognised as such: its heading text comes back like any other
        // title.
        QTest::newRow("challenge page")
            << fixturePage(u"challenge-202.html"_s)
            << QStringList{u"Please complete the following challenge to confirm this search "
                           u"was made by a human."_s};

        // Each pattern alone; pattern 1's two titles also win over pattern 2's anchor.
        QTest::newRow("pattern 1, two of three, later patterns untried")
            << fixturePage(u"pattern-1.html"_s)
            << QStringList{u"Graph databases in the browser"_s,
                           u"Indexing &amp; querying graphs offline"_s};
        // Shared by the rows for patterns 2 to 5, so those pages must give the same titles in the
        // same order, whichever markup carries them.
        const QStringList crafted{u"Graph databases in the browser"_s,
                                  u"Offline-first storage with IndexedDB"_s,
                                  u"Query languages compared: Cypher and Gremlin"_s};
        QTest::newRow("pattern 2") << fixturePage(u"pattern-2.html"_s) << crafted;
        QTest::newRow("pattern 3") << fixturePage(u"pattern-3.html"_s) << crafted;
        QTest::newRow("pattern 4") << fixturePage(u"pattern-4.html"_s) << crafted;
        QTest::newRow("pattern 5, the engine's own name passed over")
            << fixturePage(u"pattern-5.html"_s) << crafted.first(2);

        // The limit of three applies to matches before they are filtered. "tiny" is too short, the
        // second holds the engine's name and "ten chars!" has just 10 units, so the pattern yields
        // nothing although a good fourth title exists. The next pattern is then tried and finds
        // the anchor.
        QTest::newRow("first three of a pattern fail, the fourth is never seen")
            << u"<a class=\"result__title\">tiny</a>"
               u"<a class=\"result__title\">DuckDuckGo search page</a>"
               u"<a class=\"result__title\">ten chars!</a>"
               u"<a class=\"result__title\">A fine fourth result title</a>"
               u"<a class=\"result__a\">Anchor title from pattern two</a>"_s
            << QStringList{u"Anchor title from pattern two"_s};
        // The emoji takes two code units, so "😀 a title" is 2 + 8 = 10 and is dropped, while "😀 a
        // titles" is 11 and is kept. Counting characters would give 9 and 10 and drop both.
        QTest::newRow("length in UTF-16 code units: 10 fails, 11 passes")
            << u"<h1>ten chars!</h1><h2>😀 a title</h2><h3>😀 a titles</h3>"_s
            << QStringList{u"😀 a titles"_s};
        QTest::newRow("engine's name is matched case-sensitively")
            << u"<h1>DuckDuckGo: privacy, simplified</h1><h2>Searching with duckduckgo daily</h2>"_s
            << QStringList{u"Searching with duckduckgo daily"_s};
        // The no-break space before the line break is trimmed as well, while &amp; and &#x27; stay
        // undecoded in the title.
        QTest::newRow("white space trimmed, character references kept")
            << u"<a class=\"result__a\" href=\"x\">\n     Node.js &amp; TypeScript "
               u"&#x27;tips&#x27;\u00a0 \n</a>"_s
            << QStringList{u"Node.js &amp; TypeScript &#x27;tips&#x27;"_s};
        // Four equal headings give three titles: the limit cuts the fourth, and duplicates are not
        // merged.
        QTest::newRow("repeats kept") << u"<h2>The same title again</h2>"_s.repeated(4)
                                      << QStringList(3, u"The same title again"_s);
        // The failed anchor doesn't end the search; scanning goes on and finds the second one.
        QTest::newRow("markup inside a title: that anchor does not match")
            << u"<a class=\"result__a\">A <b>bold</b> title here</a>"
               u"<a class=\"result__a\">Plain title after it</a>"_s
            << QStringList{u"Plain title after it"_s};
        // The title must start after the '>' that closes the tag. Stopping at the one inside the
        // class value would put the rest of the attributes into the title.
        QTest::newRow("class value holding a '>'")
            << u"<a class=\"result>x\" href=\"y\">Title behind a tricky class</a>"_s
            << QStringList{u"Title behind a tricky class"_s};
        QTest::newRow("no titles")
            << u"<html><body><p>nothing here</p></body></html>"_s << QStringList{};
        // No titles is an ordinary result, an empty list, for an empty page as for one without
        // headings or result links.
        QTest::newRow("empty page") << QString() << QStringList{};
    }

    void titles() {
        QFETCH(QString, page);
        QFETCH(QStringList, titles);
        QCOMPARE(scrapeResultTitles(page), titles);
    }

    // The direct scan finds what a backtracking engine finds: the same successive matches and
    // captures, on markup made of the pieces the patterns care about.
    void matchesAsABacktrackingEngine() {
        // Near misses such as <h7, </h9> and an unclosed </a stand beside complete tags. Joined at
        // random they give broken and overlapping markup, while the longer pieces make real
        // matches likely enough to compare.
        const QStringList pieces{u"<a "_s,
                                 u"<a"_s,
                                 u"<h1"_s,
                                 u"<h7"_s,
                                 u"<h3 x"_s,
                                 u"class=\""_s,
                                 u"\""_s,
                                 u"result"_s,
                                 u"title"_s,
                                 u"result__a"_s,
                                 u"result__title"_s,
                                 u">"_s,
                                 u"<"_s,
                                 u"</a>"_s,
                                 u"</a"_s,
                                 u"</h2>"_s,
                                 u"</h9>"_s,
                                 u"x"_s,
                                 u" "_s,
                                 u"\n"_s,
                                 u"é"_s,
                                 u"DuckDuckGo"_s,
                                 u"class=\"result__a\">"_s,
                                 u">A title of some length</a>"_s,
                                 u"\" class=\""_s,
                                 u"<h2 class=\"x\">"_s,
                                 u">short</h2>"_s,
                                 u"<a class=\"result__a\" href=\"y\">"_s,
                                 u"x\">"_s,
                                 u"<h1>"_s};
        // The fixed seed gives the same pages on each run, so a disagreement can be reproduced.
        QRandomGenerator random(20240501);
        for (int round = 0; round < 4000; ++round) {
            QString page;
            // bounded(60) gives 0 to 59, so a page has 1 to 60 pieces and is never empty.
            const int length = 1 + random.bounded(60);
            for (int i = 0; i < length; ++i)
                page += pieces[random.bounded(static_cast<int>(pieces.size()))];
            for (int pattern = 1; pattern <= 5; ++pattern) {
                const auto expected = referenceMatches(page, pattern, 3);
                // Compared by hand so that the pattern number and the page can be printed before
                // the test fails; without the page a random failure would tell little. The
                // positions are compared too, not just the titles, so a match that ends in the
                // wrong place is caught even when its text is right.
                if (titlePatternMatches(page, pattern, 3) != expected) {
                    qWarning() << "pattern" << pattern << "page" << page;
                    QFAIL("the scan and the reference engine disagree");
                }
            }
        }
        // The fixture pages are compared with a limit of 100 instead of 3, so matches deep in a
        // long page count too.
        for (const QString &name :
             {u"results-page.html"_s, u"results-page-2.html"_s, u"results-page-post.html"_s,
              u"results-page-no-more.html"_s, u"challenge-202.html"_s}) {
            const QString page = fixturePage(name);
            for (int pattern = 1; pattern <= 5; ++pattern)
                QCOMPARE(titlePatternMatches(page, pattern, 100),
                         referenceMatches(page, pattern, 100));
        }
    }
};

QTEST_GUILESS_MAIN(SearchScraperTest)
#include "tst_searchscraper.moc"
