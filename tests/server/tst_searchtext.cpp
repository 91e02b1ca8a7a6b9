// Building the search text from the engine's two answers, without a network.
#include "bodytext.h"
#include "loopbacksearchengine.h"
#include "searchtext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kDay(2026, 3, 5);
// Belongs to kDay: the day comes before the month, and neither is padded with zeros. The length
// limits tested below depend on this line's 41 code units, so another date with more digits would
// shift them.
const QString kDateLine = u"**Current Information as of 5/3/2026:**\n\n"_s;
const QString kNote = u"Search completed, but parsing was limited. I'll synthesize what I found."_s;
const QByteArray kHtml = "text/html; charset=UTF-8";
const QByteArray kInstant = "application/x-javascript";

// Gives the raw bytes, since decoding them is part of what these tests check.
QByteArray fixture(const QString &name) {
    return loopback::SearchEngine::fixture(name);
}

} // namespace

class SearchTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void queryEncoding_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("letters and digits") << u"Graph42db"_s << QByteArray("Graph42db");
        // A space becomes %20 and not a plus sign, and a double space stays double.
        QTest::newRow("spaces") << u"a b  c"_s << QByteArray("a%20b%20%20c");
        // These are the same marks that JavaScript's encodeURIComponent leaves alone.
        QTest::newRow("marks left as they are") << u"-_.!~*'()"_s << QByteArray("-_.!~*'()");
        // The plus sign must be encoded as well, because a server reading form data would take a
        // bare one for a space.
        QTest::newRow("reserved characters")
            << u"a/b?c&d=e+f#g%h:i@j,k;l$m"_s
            << QByteArray("a%2Fb%3Fc%26d%3De%2Bf%23g%25h%3Ai%40j%2Ck%3Bl%24m");
        QTest::newRow("quotes, brackets, controls")
            << u"\"<x>[y]{z}|\\^`\n"_s << QByteArray("%22%3Cx%3E%5By%5D%7Bz%7D%7C%5C%5E%60%0A");
        // Each byte of the UTF-8 form is written on its own: ü gives two, the snowman three. The
        // emoji is a surrogate pair in the QString but must be encoded as one character of four
        // bytes, F0 9F 98 80.
        QTest::newRow("UTF-8 bytes in upper-case hex")
            << u"Zürich ☃ 😀"_s << QByteArray("Z%C3%BCrich%20%E2%98%83%20%F0%9F%98%80");
    }
    void queryEncoding() {
        QFETCH(QString, question);
        QFETCH(QByteArray, encoded);
        QCOMPARE(encodeSearchQuery(question), encoded);
    }

    void dateLine_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("line");
        QTest::newRow("single digits") << kDay << kDateLine;
        QTest::newRow("two digits")
            << QDate(1999, 12, 31) << u"**Current Information as of 31/12/1999:**\n\n"_s;
        // The year is not padded to four digits either.
        QTest::newRow("short year")
            << QDate(987, 1, 9) << u"**Current Information as of 9/1/987:**\n\n"_s;
    }
    void dateLine() {
        QFETCH(QDate, date);
        QFETCH(QString, line);
        QCOMPARE(searchDateLine(date), line);
    }

    // The expected text and the expected result are separate columns, because a call that fails
    // may already have added text.
    void resultsPage_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");

        // The date line and the first title make 41 + 30 + 3 = 74 units, and the second title adds
        // 39 more, which is past the 80 at which the note is left out.
        QTest::newRow("three titles, long enough for no note")
            << fixture(u"pattern-2.html"_s) << kHtml
            << kDateLine + u"• Graph databases in the browser\n"
                           u"• Offline-first storage with IndexedDB\n"
                           u"• Query languages compared: Cypher and Gremlin\n"_s
            << true;
        QTest::newRow("no titles: the date line, then the note")
            << fixture(u"results-page-no-more.html"_s) << kHtml << kDateLine + kNote << true;
        // 41 + 13 + 3 = 57 units, so the note is added although a title was found. It follows the
        // title line directly, with no blank line between.
        QTest::newRow("one short title: the note follows it")
            << QByteArray("<h2>A short title</h2>") << kHtml
            << kDateLine + u"• A short title\n"_s + kNote << true;
        // The date line here is 41 units; a title line adds its length and 3.
        const QString title35(35, u't');
        const QString title36(36, u't');
        // The two rows stand on either side of the limit: 41 + 35 + 3 = 79 gets the note, and 41 +
        // 36 + 3 = 80 does not.
        QTest::newRow("79 units: note") << ("<h1>" + title35.toLatin1() + "</h1>") << kHtml
                                        << kDateLine + u"• "_s + title35 + u'\n' + kNote << true;
        QTest::newRow("80 units: no note") << ("<h1>" + title36.toLatin1() + "</h1>") << kHtml
                                           << kDateLine + u"• "_s + title36 + u'\n' << true;
        // The byte FF never occurs in valid UTF-8. The date line is in place before the page is
        // decoded, so it stays, but no note follows it when the call fails.
        QTest::newRow("page not valid in its charset: the date line alone")
            << QByteArray("<h1>Broken \xff page title here</h1>") << kHtml << kDateLine << false;
        // Read as Latin-1, the two bytes of a UTF-8 é become the two characters Ã and ©. The
        // second heading is there to bring the text past 80 units, so that no note blurs the
        // comparison.
        QTest::newRow("no charset: read as Latin-1")
            << QByteArray("<h1>Caf\xc3\xa9 au lait recipes</h1><h1>Second title for length</h1>")
            << QByteArray("text/html")
            << kDateLine + u"• CafÃ© au lait recipes\n• Second title for length\n"_s << true;
        QTest::newRow("unknown charset: read as Latin-1")
            << QByteArray("<h1>Caf\xc3\xa9 au lait recipes</h1><h1>Second title for length</h1>")
            << QByteArray("text/html; charset=x-no-such-charset")
            << kDateLine + u"• CafÃ© au lait recipes\n• Second title for length\n"_s << true;
        // The single byte E9 is é in this charset, but would be an error if the page were read as
        // UTF-8.
        QTest::newRow("ISO-8859-1 charset")
            << QByteArray("<h1>Caf\xe9 au lait recipes</h1><h1>Second title for length</h1>")
            << QByteArray("text/html; charset=ISO-8859-1")
            << kDateLine + u"• Café au lait recipes\n• Second title for length\n"_s << true;
    }
    void resultsPage() {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QString built;
        // The text starts empty, so the comparison covers exactly what the call added, on failure
        // as well as on success.
        QCOMPARE(appendResultsPage(built, kDay, page, contentType), ok);
        QCOMPARE(built, text);
    }

    void instantAnswer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");

        const QByteArray article = fixture(u"instant-article.json"_s);
        // The long abstract is taken from the fixture rather than repeated here.
        const QString abstract =
            QJsonDocument::fromJson(article).object().value(u"Abstract"_s).toString();
        // Without this check, a missing or renamed member would give an empty string and the row
        // below would expect the wrong text without saying why.
        QVERIFY(abstract.size() > 100);
        QTest::newRow("real article: abstract and the first three topics")
            << article << kInstant
            << u"**General Information:**\n"_s + abstract +
                   u"\n\n"
                   u"• Rust (programming language) Category\n"
                   u"• History of programming languages - The history of programming "
                   u"languages spans from documentation of early mechanical computers to "
                   u"modern tools for software development. Early programming languages were "
                   u"highly specialized, relying on mathematical notation and similarly obscure "
                   u"syntax.\n"
                   u"• Pattern matching programming languages\n"_s
            << true;
        // An empty abstract drops its heading and the blank line too, so the text starts with the
        // first topic.
        QTest::newRow("real disambiguation: three topics, empty abstract left out")
            << fixture(u"instant-disambiguation.json"_s) << kInstant
            << u"• Apple A deciduous tree in the rose family best known for its sweet, "
               u"pomaceous fruit, the apple.\n"
               u"• Apple Inc. Apple Inc. is an American multinational technology company "
               u"headquartered in Cupertino, California...\n"
               u"• Apple I Apple Computer 1, also known later as the Apple I, or Apple-1, was "
               u"released by the Apple Computer...\n"_s
            << true;
        QTest::newRow("real empty answer")
            << fixture(u"instant-empty.json"_s) << kInstant << QString() << true;
        // The first three entries are looked at, and two of them are groups without text of their
        // own. That leaves one line, and the fourth entry isn't reached although it has text.
        QTest::newRow("groups pass without text but count among three")
            << QByteArray(
                   "{\"RelatedTopics\":[{\"Name\":\"Botany\",\"Topics\":[]},{\"Text\":\"Apple "
                   "tree\"},{\"Name\":\"Companies\",\"Topics\":[]},{\"Text\":\"Never reached\"}]}")
            << kInstant << u"• Apple tree\n"_s << true;
        // An abstract that is an object is written as compact JSON in place of the text.
        QTest::newRow("abstract that is not text: its JSON form")
            << QByteArray("{\"Abstract\":{\"a\":[1,true,null,2.5]}}") << kInstant
            << u"**General Information:**\n{\"a\":[1,true,null,2.5]}\n\n"_s << true;
        // Null counts as absent for both members, and the call still succeeds.
        QTest::newRow("abstract null, topics null")
            << QByteArray("{\"Abstract\":null,\"RelatedTopics\":null}") << kInstant << QString()
            << true;
        // Null and the empty string differ here: null gives no line, while "" gives a bullet with
        // nothing after it. The number 7 is written as its digits.
        QTest::newRow("topic text null passed over, empty text kept, number as text")
            << QByteArray("{\"RelatedTopics\":[{\"Text\":null},{\"Text\":\"\"},{\"Text\":7}]}")
            << kInstant << u"• \n• 7\n"_s << true;
        // The abstract is added before the topics are looked at, so it stays when they turn out to
        // be an object and the call fails.
        QTest::newRow("topics not a list: stops, abstract stays")
            << QByteArray("{\"Abstract\":\"Kept abstract\",\"RelatedTopics\":{\"Text\":\"x\"}}")
            << kInstant << u"**General Information:**\nKept abstract\n\n"_s << false;
        // The string entry ends the loop with a failure. "First" was already added and stays;
        // "Third" is never reached.
        QTest::newRow("entry not an object: stops, earlier topic stays")
            << QByteArray(
                   "{\"RelatedTopics\":[{\"Text\":\"First\"},\"second\",{\"Text\":\"Third\"}]}")
            << kInstant << u"• First\n"_s << false;
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << kInstant << QString()
                                  << false;
        QTest::newRow("JSON but not an object")
            << QByteArray("[{\"Abstract\":\"x\"}]") << kInstant << QString() << false;
        // The whole body has to be one JSON object. Trailing text rejects it before the abstract
        // is used.
        QTest::newRow("text after the object")
            << QByteArray("{\"Abstract\":\"x\"} y") << kInstant << QString() << false;
        // The brackets balance, so this is well-formed JSON; what fails is writing 200 nested
        // lists back as text. Nothing is added, not even the heading.
        QTest::newRow("abstract nested too deep to write")
            << ("{\"Abstract\":" + QByteArray(200, '[') + QByteArray(200, ']') + "}") << kInstant
            << QString() << false;
        // Far deeper nesting in a member that isn't used must neither fail the body nor hide the
        // abstract that comes after it.
        QTest::newRow("deep nesting elsewhere is read without harm")
            << ("{\"meta\":" + QByteArray(100000, '[') + QByteArray(100000, ']') +
                ",\"Abstract\":\"Still read\"}")
            << kInstant << u"**General Information:**\nStill read\n\n"_s << true;

        // The service labels UTF-8 JSON application/x-javascript with no charset.
        const QByteArray utf8 = "{\"Abstract\":\"Zürich – Straße ☃\",\"RelatedTopics\":[]}";
        // Expected by both rows that read the bytes above as UTF-8. Its umlaut, dash and snowman
        // would each come out as several wrong characters under Latin-1.
        const QString decoded = u"**General Information:**\nZürich – Straße ☃\n\n"_s;
        QTest::newRow("no charset: UTF-8") << utf8 << kInstant << decoded << true;
        QTest::newRow("application/json: UTF-8")
            << utf8 << QByteArray("application/json") << decoded << true;
        // The byte FC is ü in ISO-8859-1 and invalid in UTF-8, so the row passes only if the named
        // charset is used.
        QTest::newRow("named charset wins")
            << QByteArray("{\"Abstract\":\"Z\xfcrich\"}")
            << QByteArray("application/x-javascript; charset=ISO-8859-1")
            << u"**General Information:**\nZürich\n\n"_s << true;
        // The same bytes without a charset fail. Unlike the results page, this body gets no
        // Latin-1 reading as its default.
        QTest::newRow("no charset, not UTF-8: fails")
            << QByteArray("{\"Abstract\":\"Z\xfcrich\"}") << kInstant << QString() << false;
    }
    void instantAnswer() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QString built;
        QCOMPARE(appendInstantAnswer(built, body, contentType), ok);
        QCOMPARE(built, text);
    }

    void bodyText_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");

        // The é is two bytes, so each row shows by its text which decoding was chosen: café for
        // UTF-8, cafÃ© for Latin-1.
        const QByteArray cafe = "caf\xc3\xa9";
        QTest::newRow("quoted charset")
            << cafe << QByteArray("text/html; charset=\"utf-8\"") << false << u"café"_s << true;
        // The space before the semicolon must not become part of the charset name.
        QTest::newRow("names in any case, other parameters around")
            << cafe << QByteArray("Text/HTML; q=1;CHARSET=Utf-8 ; x=y") << false << u"café"_s
            << true;
        // With no content type the intended use decides: this row and the next pass the same bytes
        // and differ only in the json flag.
        QTest::newRow("no content type, text: Latin-1")
            << cafe << QByteArray() << false << u"cafÃ©"_s << true;
        QTest::newRow("no content type, JSON: UTF-8")
            << cafe << QByteArray() << true << u"café"_s << true;
        // The media type outweighs the intended use, so JSON read as plain text is still UTF-8.
        QTest::newRow("application/json read as text: UTF-8")
            << cafe << QByteArray("application/json") << false << u"café"_s << true;
        // Handled like an unknown charset, which falls back to Latin-1, so the result doesn't
        // depend on the machine's settings.
        QTest::newRow("the machine's own encoding is no charset")
            << cafe << QByteArray("text/html; charset=Locale") << false << u"cafÃ©"_s << true;
        // The length is given because the bytes contain zeros, at which a constructor without a
        // length would stop. The 8 bytes are four little-endian units.
        QTest::newRow("UTF-16LE") << QByteArray("c\0a\0f\0\xe9\0", 8)
                                  << QByteArray("text/plain; charset=utf-16le") << false
                                  << u"café"_s << true;
        // The last two bytes form D800, the first half of a surrogate pair whose second half never
        // comes.
        QTest::newRow("UTF-16 lone surrogate: invalid")
            << QByteArray("a\0\x00\xd8", 4) << QByteArray("text/plain; charset=utf-16le") << false
            << QString() << false;
        QTest::newRow("UTF-8 cut inside a character: invalid")
            << QByteArray("caf\xc3") << QByteArray("text/html; charset=utf-8") << false << QString()
            << false;
        // A known charset that doesn't fit the bytes is an error; the fallback to Latin-1 is for
        // missing and unknown charsets.
        QTest::newRow("US-ASCII with a high byte: invalid")
            << cafe << QByteArray("text/plain; charset=us-ascii") << false << QString() << false;
    }
    void bodyText() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, json);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<QString> decoded =
            decodeBodyText(body, contentType, json ? BodyUse::Json : BodyUse::Text);
        // Checked before the value is read, since an empty optional has none. In the invalid rows
        // the text column is not used.
        QCOMPARE(decoded.has_value(), valid);
        if (valid)
            QCOMPARE(*decoded, text);
    }

    void result() {
        // Nothing gathered gives a fixed sentence without the heading; any other text here goes
        // below the heading unchanged.
        QCOMPARE(searchResult(QString()),
                 u"Search completed. I'll synthesize based on available information."_s);
        QCOMPARE(searchResult(kDateLine + kNote),
                 u"Comprehensive Web Search Results:\n\n"_s + kDateLine + kNote);
        // The sentence for a failed search is worded differently from the one for an empty result,
        // so the two must not be swapped.
        QCOMPARE(searchtext::searchFailed,
                 u"Search completed. I'll provide a comprehensive answer based on available "
                 u"information."_s);
    }
};

QTEST_GUILESS_MAIN(SearchTextTest)
#include "tst_searchtext.moc"
