// The web search against a loopback search engine: both requests as the engine sees them, the
// search text built from real and crafted answers, the time limits and the failures.
#include "chatscreenstate.h"
#include "loopbacksearchengine.h"
#include "searchsettings.h"
#include "searchtext.h"
#include "testhelpers.h"
#include "websearch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Answer = loopback::SearchEngine::Answer;

// The data tables below carry whole answers as columns, and QTest keeps a column's value by its
// meta type. The macro specialises a Qt template, so it has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(loopback::SearchEngine::Answer)

namespace {

// Opens the text as soon as one of the two stages has given something. When neither has, the whole
// result is kNothing, with no heading and no date line.
const QString kHeading = u"Comprehensive Web Search Results:\n\n"_s;
const QString kNothing = u"Search completed. I'll synthesize based on available information."_s;
// Takes the place of the titles when a page arrived but held no results; the text of the instant
// answer still follows it.
const QString kNote = u"Search completed, but parsing was limited. I'll synthesize what I found."_s;
// Stands for the date line in expected texts: the search takes today's date.
const QString kDate = u"<date>"_s;

// Each title is a line of its own with its line break, the last one too, so the instant answer's
// text can be appended directly.
const QString kRealPageTitles = u"• GitHub - nxpatterns/gitnexus: GitNexus: The Zero-Server "
                                u"Code ...\n"
                                u"• Building a Typescript Graph Client: A Comprehensive Guide\n"
                                u"• Codegen with GraphQL, Typescript, and Apollo\n"_s;

// The abstract is read from the same fixture the engine serves, so the two can't drift apart. The
// topics are spelled out because the search reshapes them into bullets.
QString articleText() {
    const QByteArray article = loopback::SearchEngine::fixture(u"instant-article.json"_s);
    return u"**General Information:**\n"_s +
           QJsonDocument::fromJson(article).object().value(u"Abstract"_s).toString() +
           u"\n\n"
           u"• Rust (programming language) Category\n"
           u"• History of programming languages - The history of programming languages spans "
           u"from documentation of early mechanical computers to modern tools for software "
           u"development. Early programming languages were highly specialized, relying on "
           u"mathematical notation and similarly obscure syntax.\n"
           u"• Pattern matching programming languages\n"_s;
}

// Works on a copy, so the caller's answer stays prompt. Five seconds is beyond both the 800 ms
// limits and the 4 s wait of timeLimits(): a search that ignored its limit would fail there.
Answer late(Answer answer) {
    answer.headDelay = 5s;
    return answer;
}

// Both parameters are taken by value, because a coroutine keeps copies of those in its frame. A
// search that outlives the wait in search() then still writes to a live object, where a reference
// to a local would dangle.
QCoro::Task<> keepResult(QCoro::Task<QString> search,
                         std::shared_ptr<std::optional<QString>> result) {
    *result = co_await search;
}

} // namespace

// QTest runs init() and cleanup() around each test and each data row. Tests change the
// process-wide search settings freely and rely on cleanup() to put them back.
class WebSearchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<loopback::SearchEngine> engine;
    // Declared after the engine and so destroyed before it, the same order as in cleanup().
    std::unique_ptr<StateFixture> fixture;

    // Runs the event loop until the search ends or the time is up. The outcome of the wait needs
    // no check: an empty optional means the search did not finish, which differs from a finished
    // search with an empty text.
    std::optional<QString> search(const QString &question, int timeoutMs = 8000) {
        auto result = std::make_shared<std::optional<QString>>();
        waitFor(keepResult(searchTheWeb(question), result), timeoutMs);
        return *result;
    }

    // The expected text with today's date line in place; a search across midnight may have
    // taken either day.
    static bool matches(const std::optional<QString> &result, const QString &expected,
                        QDate before) {
        if (!result)
            return false;
        for (const QDate day : {before, QDate::currentDate()}) {
            // replace() changes the string in place, so it gets a copy and the second day starts
            // again from the placeholder. Expected texts without a date line pass through
            // unchanged and are compared as they are.
            if (*result == QString(expected).replace(kDate, searchDateLine(day)))
                return true;
        }
        // Unquoted, so that line breaks print as such. The expected text still shows the
        // placeholder instead of a date.
        qWarning().noquote() << "got:" << *result << "\nexpected:" << expected;
        return false;
    }

    // Has to be called before the search starts; cleanup() restores the shipped limits.
    void setLimits(std::chrono::milliseconds page, std::chrono::milliseconds instant) {
        searchEngineSettings().resultsPageLimit = page;
        searchEngineSettings().instantAnswerLimit = instant;
    }

private Q_SLOTS:
    // A new engine for each row starts with an empty list of requests, which the tests that count
    // them depend on.
    void init() {
        engine = std::make_unique<loopback::SearchEngine>();
        QVERIFY(engine->listen());
        engine->serveSearches();
        fixture = std::make_unique<StateFixture>();
    }

    // The state goes while the engine still exists. The settings are then replaced by default
    // ones, which undoes changed limits and origins alike.
    void cleanup() {
        fixture.reset();
        engine.reset();
        searchEngineSettings() = SearchEngineSettings{};
    }

    // Looks at a freshly built object instead of the shared settings, which may point elsewhere
    // during a test. Nothing is sent.
    void shippedSettingsAreTheRealServices() {
        const SearchEngineSettings shipped;
        QCOMPARE(shipped.resultsPageOrigin, u"https://html.duckduckgo.com"_s);
        QCOMPARE(shipped.instantAnswerOrigin, u"https://api.duckduckgo.com"_s);
        QCOMPARE(shipped.resultsPageLimit, 15s);
        QCOMPARE(shipped.instantAnswerLimit, 10s);
    }

    void requestsAsTheEngineSeesThem() {
        Answer page = loopback::SearchEngine::resultsPageFixture(u"results-page.html"_s);
        // Holds the first answer back, so that a second request sent in parallel would arrive
        // before it and fail the order check at the end.
        page.headDelay = 200ms;
        engine->setResultsPage(page);
        QVERIFY(search(u"graph db: C++ & Qt (über 50%)?"_s).has_value());

        // The signs with a meaning in a query must be escaped: a bare & would end the parameter q,
        // and a bare + may be read as a space. "ü" becomes its two UTF-8 bytes, C3 BC, and the
        // percent sign itself %25, while parentheses stay as they are.
        const QByteArray query = "graph%20db%3A%20C%2B%2B%20%26%20Qt%20(%C3%BCber%2050%25)%3F";
        const auto &requests = engine->requests();
        // A failed QCOMPARE leaves the function, so the indexes below are within range.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].target, "/html/?q=" + query);
        QCOMPARE(requests[0].header("User-Agent"),
                 QByteArray("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36"));
        QCOMPARE(requests[1].method, QByteArray("GET"));
        QCOMPARE(requests[1].target, "/?q=" + query + "&format=json&no_html=1&skip_disambig=1");
        // The browser's name belongs to the results page request alone.
        QVERIFY(!requests[1].header("User-Agent").contains("Windows NT"));
        // The second stage starts only once the first has ended.
        QVERIFY(requests[0].answeredMs >= 0);
        QVERIFY(requests[1].receivedMs >= requests[0].answeredMs);
    }

    // The rows fix the order of the text: heading, date line, titles or the note, then the instant
    // answer. An instant answer without content adds no section of its own.
    void answers_data() {
        QTest::addColumn<Answer>("page");
        QTest::addColumn<Answer>("instant");
        QTest::addColumn<QString>("expected");
        using Engine = loopback::SearchEngine;

        QTest::newRow("real page, real empty answer")
            << Engine::resultsPageFixture(u"results-page.html"_s)
            << Engine::instantAnswerFixture(u"instant-empty.json"_s)
            << kHeading + kDate + kRealPageTitles;
        QTest::newRow("real no-more page, real article")
            << Engine::resultsPageFixture(u"results-page-no-more.html"_s)
            << Engine::instantAnswerFixture(u"instant-article.json"_s)
            << kHeading + kDate + kNote + articleText();
        // Without an abstract there is no "General Information" line: the topics follow the titles
        // as further bullets, long ones cut and ended with dots.
        QTest::newRow("real page of the form, real disambiguation")
            << Engine::resultsPageFixture(u"results-page-post.html"_s)
            << Engine::instantAnswerFixture(u"instant-disambiguation.json"_s)
            << kHeading + kDate +
                   u"• GitHub - cloudwego/eino: The ultimate LLM/AI application development "
                   u"...\n"
                   u"• Eino: 概述 | CloudWeGo\n"
                   u"• Eino - 字节跳动开源的大模型应用开发框架 | AI工具集\n"
                   u"• Apple A deciduous tree in the rose family best known for its sweet, "
                   u"pomaceous fruit, the apple.\n"
                   u"• Apple Inc. Apple Inc. is an American multinational technology company "
                   u"headquartered in Cupertino, California...\n"
                   u"• Apple I Apple Computer 1, also known later as the Apple I, or Apple-1, "
                   u"was released by the Apple Computer...\n"_s;
        QTest::newRow("crafted page of pattern 4")
            << Engine::resultsPageFixture(u"pattern-4.html"_s)
            << Engine::instantAnswerFixture(u"instant-empty.json"_s)
            << kHeading + kDate +
                   u"• Graph databases in the browser\n"
                   u"• Offline-first storage with IndexedDB\n"
                   u"• Query languages compared: Cypher and Gremlin\n"_s;
        // Guards against reading the bytes as Latin-1, which would garble the umlaut, the dash and
        // the snowman. The blank line after the abstract is there even when no topics follow.
        QTest::newRow("answer in UTF-8 labelled without a charset")
            << Engine::resultsPageFixture(u"results-page.html"_s)
            << Engine::instantAnswer("{\"Abstract\":\"Zürich – Straße ☃\",\"RelatedTopics\":[]}")
            << kHeading + kDate + kRealPageTitles +
                   u"**General Information:**\nZürich – Straße ☃\n\n"_s;
    }
    void answers() {
        QFETCH(Answer, page);
        QFETCH(Answer, instant);
        QFETCH(QString, expected);
        engine->setResultsPage(page);
        engine->setInstantAnswer(instant);
        // Taken before the search, so matches() knows the earlier of the two possible days.
        const QDate before = QDate::currentDate();
        QVERIFY(matches(search(u"graph database"_s), expected, before));
    }

    // One stage failing must not cost the other's result. The date line belongs to the page: where
    // the page is refused, the expected text goes straight from the heading to the article.
    void failures_data() {
        QTest::addColumn<Answer>("page");
        QTest::addColumn<Answer>("instant");
        QTest::addColumn<QString>("expected");
        using Engine = loopback::SearchEngine;
        const Answer realPage = Engine::resultsPageFixture(u"results-page.html"_s);
        const Answer article = Engine::instantAnswerFixture(u"instant-article.json"_s);
        const Answer empty = Engine::instantAnswerFixture(u"instant-empty.json"_s);

        // 202 is a success code, yet the page counts as no answer.
        QTest::newRow("bot challenge (202), empty answer")
            << Engine::challengePage() << empty << kNothing;
        Answer serverError = realPage;
        // The body stays the real page, so titles in the result would show that the status had
        // been ignored.
        serverError.status = 500;
        QTest::newRow("page 500: nothing from it, the answer still asked")
            << serverError << article << kHeading + articleText();
        Answer answerError = article;
        answerError.status = 500;
        QTest::newRow("answer 500")
            << realPage << answerError << kHeading + kDate + kRealPageTitles;
        QTest::newRow("answer not JSON")
            << realPage << Engine::instantAnswer("<html>Service unavailable</html>")
            << kHeading + kDate + kRealPageTitles;
        // Valid JSON, unlike the row above, but an array where an object is needed.
        QTest::newRow("answer not an object")
            << realPage << Engine::instantAnswer("[]") << kHeading + kDate + kRealPageTitles;
        Answer redirect = Engine::instantAnswer({});
        redirect.status = 303;
        // The target serves a full article, so following the redirect would show both in the text
        // and in the engine's requests.
        redirect.extraHeaders = {{"Location", "/followed"}};
        QTest::newRow("a redirect is an answer, never followed")
            << realPage << redirect << kHeading + kDate + kRealPageTitles;
        Answer huge = realPage;
        // The repeated page still holds readable titles; their absence from the expected text
        // shows that the size alone rules it out.
        huge.body = huge.body.repeated(150); // about 5 MB
        QTest::newRow("page far too large") << huge << article << kHeading + articleText();
        // The byte FF never occurs in UTF-8. The page counts as received, hence the date line, but
        // neither its title nor the note appears.
        QTest::newRow("page not valid UTF-8: the date line stays, the answer still asked")
            << Engine::resultsPage("<h1>Broken \xff page title here</h1>") << empty
            << kHeading + kDate;
    }
    void failures() {
        QFETCH(Answer, page);
        QFETCH(Answer, instant);
        QFETCH(QString, expected);
        engine->setResultsPage(page);
        engine->setInstantAnswer(instant);
        // Set for each row, though only the redirect row names this path; the last check expects
        // no request for it.
        engine->setAnswer("/followed",
                          loopback::SearchEngine::instantAnswerFixture(u"instant-article.json"_s));
        const QDate before = QDate::currentDate();
        QVERIFY(matches(search(u"graph database"_s), expected, before));
        // Exactly one request each: no retry after a failure, and a failed page does not skip the
        // instant answer.
        QCOMPARE(engine->requestsFor("/html/").size(), 1);
        QCOMPARE(engine->requestsFor("/").size(), 1);
        QVERIFY(engine->requestsFor("/followed").isEmpty());
    }

    // Listening without naming a port lets the system pick a free one; closing it again leaves an
    // address where connections are refused. Both stages fail, and the search still ends with a
    // usable sentence.
    void nothingListening() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString origin = u"http://127.0.0.1:%1"_s.arg(closed.serverPort());
        closed.close();
        searchEngineSettings().resultsPageOrigin = origin;
        searchEngineSettings().instantAnswerOrigin = origin;
        QCOMPARE(search(u"graph database"_s), std::optional<QString>(kNothing));
    }

    // Limits cut short; a late answer would keep the search waiting far longer than the test
    // waits for it.
    void timeLimits_data() {
        QTest::addColumn<Answer>("page");
        QTest::addColumn<Answer>("instant");
        QTest::addColumn<QString>("expected");
        using Engine = loopback::SearchEngine;
        const Answer realPage = Engine::resultsPageFixture(u"results-page.html"_s);
        const Answer article = Engine::instantAnswerFixture(u"instant-article.json"_s);

        QTest::newRow("page late") << late(realPage) << article << kHeading + articleText();
        // Every piece comes sooner than the limit; the whole exchange does not.
        Answer trickle = realPage;
        // Forty pieces 100 ms apart take about 4 s against a limit of 800 ms. A timer restarted by
        // each piece would never fire, so the limit must span the whole exchange.
        trickle.pieces = 40;
        trickle.pace = 100ms;
        QTest::newRow("page body trickles past the limit")
            << trickle << article << kHeading + articleText();
        QTest::newRow("answer late")
            << realPage << late(article) << kHeading + kDate + kRealPageTitles;
        Answer stall = article;
        // The second half comes 5 s after the first, so the limit strikes with part of the JSON
        // already there; none of it may reach the text.
        stall.pieces = 2;
        stall.pace = 5s;
        QTest::newRow("answer body stalls")
            << realPage << stall << kHeading + kDate + kRealPageTitles;
        // The stages run one after the other, so this takes about 800 + 800 = 1600 ms, well inside
        // the 4 s wait.
        QTest::newRow("both late") << late(realPage) << late(article) << kNothing;
        Answer prompt = realPage;
        prompt.headDelay = 50ms;
        QTest::newRow("both within their limits")
            << prompt << article << kHeading + kDate + kRealPageTitles + articleText();
    }
    void timeLimits() {
        QFETCH(Answer, page);
        QFETCH(Answer, instant);
        QFETCH(QString, expected);
        setLimits(800ms, 800ms);
        engine->setResultsPage(page);
        engine->setInstantAnswer(instant);
        const QDate before = QDate::currentDate();
        QVERIFY(matches(search(u"graph database"_s, 4000), expected, before));
        // The second request goes out even when the first ran into its limit.
        QCOMPARE(engine->requests().size(), 2);
    }

    void screenGoneWhileSearching() {
        Answer page = loopback::SearchEngine::resultsPageFixture(u"results-page.html"_s);
        page.headDelay = 200ms;
        engine->setResultsPage(page);
        auto result = std::make_shared<std::optional<QString>>();
        auto running = keepResult(searchTheWeb(u"graph"_s), result);
        // Destroys the screen's state while the page is still held back. The search has already
        // started, since a QCoro task runs up to its first suspension when called, and it must
        // finish without that state.
        fixture->state.reset();
        QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 5000);
        // Only the titles are checked, as this test sets no instant answer of its own.
        QVERIFY((*result)->contains(kRealPageTitles));
    }
};

// The class is defined in this source file, so the moc output has to be included after it.
QTEST_MAIN(WebSearchTest)
#include "tst_websearch.moc"
