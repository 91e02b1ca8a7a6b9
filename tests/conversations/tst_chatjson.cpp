/*
 * Checks the JSON form of saved conversations byte for byte, in both directions. Records built by
 * hand are written with sessionsToJson and compared with literal text; the same text is then read
 * back whole by sessionsFromJson and in small pieces by sessionsFromDevice, and the two readers
 * must agree. Further rows feed malformed, doubled or unknown members to settle what is skipped
 * and what fails the whole array. The last part turns ISO date texts into microseconds and back.
 * Expected local times hold only in the zone that main sets before the application object exists.
 */
#include "chatjson.h"
#include "sessionstream.h"

#include <QBuffer>
#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads its arguments as a clock time in the zone of the process, so the number it gives depends
// on the zone set in main. `us` is only the part below a millisecond: .876123 is passed as ms 876
// and us 123.
Timestamp localTime(int y, int mo, int d, int h, int mi, int s, int ms, int us) {
    const QDateTime dt(QDate(y, mo, d), QTime(h, mi, s, ms));
    // QDateTime holds no more than milliseconds, so the microseconds are added after scaling.
    // 14:53:29.876 on 2024-05-06 is 12:53:29.876 UTC in Berlin, 1715000009876 ms, and with us 123
    // the result is 1715000009876123. The false marks a time without a zone, written without a Z.
    return Timestamp{dt.toMSecsSinceEpoch() * 1000 + us, false};
}

// Serves both as the writer's expected output and as the readers' input, so a change here moves
// several tests at once. The two dates differ on purpose of the form: microseconds of zero leave
// three fraction digits, anything else gives six.
const QByteArray kSaved =
    "[{\"id\":\"1714999999000\",\"title\":\"Hello there\",\"messages\":["
    "{\"id\":\"1714999999001\",\"content\":\"hi \\\"you\\\"\\nline\",\"isUser\":true},"
    "{\"id\":\"1714999999002\",\"content\":\"Hello!\",\"isUser\":false}],"
    "\"updatedAt\":\"2024-05-06T14:53:29.876\"},"
    "{\"id\":\"1715000000000\",\"title\":\"Chat 2\",\"messages\":[],"
    "\"updatedAt\":\"2024-05-06T14:53:29.876123\"}]";

// `json` read as an import streams it, `piece` bytes at a time.
StreamedSessions streamed(QByteArray json, qsizetype piece) {
    // The buffer reads from `json` without owning it. As `json` is a parameter taken by value, it
    // outlives the device and the whole read, even when the caller passes a temporary.
    QBuffer device(&json);
    device.open(QIODevice::ReadOnly);
    // The -1 takes the place of the byte limit that streamedReadingStopsAtItsLimit passes; texts
    // from empty to a million bytes are read with it.
    return sessionsFromDevice(device, -1, piece);
}

// Pieces that cut the text everywhere, and the import's own.
const QList<qsizetype> kPieces{1, 2, 3, 5, 64, qsizetype(1) << 20};

} // namespace

// Qt Test calls each private slot as a test, in the order declared. A slot whose name ends in
// _data is not a test itself: it fills a table, and the slot of the same name without the suffix
// runs once per row, picking up its values with QFETCH by column name.
class ChatJsonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesCompactlyInMemberOrder() {
        // The same two conversations as in kSaved, built by hand, so the writer is checked without
        // help from a reader. They cover a quote and a line break that need escaping, a
        // conversation with no messages, and both lengths of the date's fraction.
        const QList<ChatSession> sessions{
            {u"1714999999000"_s,
             u"Hello there"_s,
             {{u"1714999999001"_s, u"hi \"you\"\nline"_s, true},
              {u"1714999999002"_s, u"Hello!"_s, false}},
             localTime(2024, 5, 6, 14, 53, 29, 876, 0)},
            {u"1715000000000"_s, u"Chat 2"_s, {}, localTime(2024, 5, 6, 14, 53, 29, 876, 123)},
        };
        QCOMPARE(sessionsToJson(sessions), kSaved);
        // No conversations still give a valid JSON array, not an empty text; the readers treat the
        // two differently, as an empty text is not JSON.
        QCOMPARE(sessionsToJson({}), QByteArray("[]"));
    }

    void readsBackTheSameRecords() {
        const auto sessions = sessionsFromJson(kSaved);
        // QVERIFY returns from the test when it fails, so the optional is not dereferenced below
        // unless it holds a value. The other tests rely on the same order of check and use.
        QVERIFY(sessions);
        QCOMPARE(sessions->size(), 2);
        QCOMPARE(sessions->at(0).title, u"Hello there"_s);
        QCOMPARE(sessions->at(0).messages.size(), 2);
        QCOMPARE(sessions->at(0).messages.at(0).content, u"hi \"you\"\nline"_s);
        QVERIFY(sessions->at(0).messages.at(0).isUser);
        QVERIFY(!sessions->at(0).messages.at(1).isUser);
        QVERIFY(sessions->at(1).messages.isEmpty());
        // The second conversation is the one with microseconds, so a reader that stopped at
        // milliseconds would be 123 short here.
        QCOMPARE(sessions->at(1).updatedAt, localTime(2024, 5, 6, 14, 53, 29, 876, 123));
        // Written again, byte for byte the same.
        QCOMPARE(sessionsToJson(*sessions), kSaved);
    }

    void unknownKeysAreIgnoredAndDropped() {
        // Unknown members stand before, between and after the known ones, and in a message as
        // well. The nested object with an array inside must be skipped to its matching end, or the
        // title after it would be lost.
        const QByteArray withExtra =
            "[{\"id\":\"1\",\"extra\":{\"a\":[1,2]},\"title\":\"T\",\"messages\":[{\"id\":\"2\","
            "\"content\":\"c\",\"isUser\":true,\"tokens\":5}],\"updatedAt\":\"2024-05-06T14:53:29."
            "876\",\"pinned\":true}]";
        const auto sessions = sessionsFromJson(withExtra);
        QVERIFY(sessions);
        // The text is written from the records alone, so whatever the reader did not take is gone
        // after one read and save.
        QCOMPARE(
            sessionsToJson(*sessions),
            QByteArray("[{\"id\":\"1\",\"title\":\"T\",\"messages\":[{\"id\":\"2\",\"content\":"
                       "\"c\",\"isUser\":true}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}]"));
    }

    // A reply's reasoning, figures and cut prompt are extra members, written only for a reply
    // that has them: every other message keeps its bytes, and both readers take them back.
    void replyDetailsAreExtraMembers() {
        // Has every detail set, so the expected text below also fixes the order in which the extra
        // members follow isUser.
        ChatMessage reply{u"2"_s, u"Four."_s, false};
        ReplyDetails details;
        details.thinking = u"2+2 \"is\" 4"_s;
        details.thinkingMillis = 4200;
        details.figures.evalCount = 412;
        // Both durations are above 4294967295, so a reader or writer using 32 bits would change
        // them.
        details.figures.evalDuration = 10'800'000'000;
        details.figures.totalDuration = 12'000'000'000;
        details.figures.promptEvalCount = 2050;
        details.contextCut = ContextCut{2050, 6000};
        reply.details = std::make_shared<ReplyDetails>(details);
        ChatMessage figuresOnly{u"3"_s, u"Hi."_s, false};
        // An empty thinking text, zero milliseconds, absent figures and an absent cut each leave
        // their member out, so evalCount is all that is written after isUser for this reply.
        figuresOnly.details = std::make_shared<ReplyDetails>(
            ReplyDetails{{}, 0, AnswerFigures{5, std::nullopt, std::nullopt, std::nullopt}, {}});
        const QList<ChatSession> sessions{{u"1"_s,
                                           u"T"_s,
                                           {{u"1"_s, u"2+2?"_s, true}, reply, figuresOnly},
                                           localTime(2024, 5, 6, 14, 53, 29, 876, 0)}};
        const QByteArray json = sessionsToJson(sessions);
        QCOMPARE(json, QByteArray("[{\"id\":\"1\",\"title\":\"T\",\"messages\":["
                                  "{\"id\":\"1\",\"content\":\"2+2?\",\"isUser\":true},"
                                  "{\"id\":\"2\",\"content\":\"Four.\",\"isUser\":false,"
                                  "\"thinking\":\"2+2 \\\"is\\\" 4\",\"thinkingMillis\":4200,"
                                  "\"evalCount\":412,\"evalDuration\":10800000000,"
                                  "\"totalDuration\":12000000000,\"promptEvalCount\":2050,"
                                  "\"contextSeen\":2050,\"contextSent\":6000},"
                                  "{\"id\":\"3\",\"content\":\"Hi.\",\"isUser\":false,"
                                  "\"evalCount\":5}],"
                                  "\"updatedAt\":\"2024-05-06T14:53:29.876\"}]"));
        const auto read = sessionsFromJson(json);
        QVERIFY(read);
        QCOMPARE(read->at(0).messages, sessions.at(0).messages);
        // A message without extra members gets a null pointer, not an object with empty details;
        // callers can test the pointer to know whether there is anything to show.
        QVERIFY(!read->at(0).messages.at(0).details);
        // Compared through the pointer, because the reader makes a details object of its own and
        // only the values can match.
        QCOMPARE(*read->at(0).messages.at(1).details, details);
        for (const qsizetype piece : kPieces) {
            const StreamedSessions streamedRead = streamed(json, piece);
            QVERIFY(streamedRead.sessions);
            QCOMPARE(streamedRead.sessions->at(0).messages, sessions.at(0).messages);
            QCOMPARE(*streamedRead.sessions->at(0).messages.at(1).details, details);
        }
    }

    // Details of another type than the one written are passed over; the message still reads.
    void replyDetailsOfAnotherTypeArePassedOver() {
        // Each member fails in its own way: a number for a text, a text for a number, a negative
        // count, a fraction, an array and an object. contextSeen has a proper value but comes
        // without contextSent, and half of the pair is dropped as well.
        const QByteArray json =
            "[{\"id\":\"1\",\"title\":\"T\",\"messages\":[{\"id\":\"2\",\"content\":\"c\","
            "\"isUser\":false,\"thinking\":5,\"thinkingMillis\":\"x\",\"evalCount\":-3,"
            "\"evalDuration\":1.5,\"totalDuration\":[1],\"promptEvalCount\":{\"a\":1},"
            "\"contextSeen\":7}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}]";
        const QByteArray plain =
            "[{\"id\":\"1\",\"title\":\"T\",\"messages\":[{\"id\":\"2\",\"content\":\"c\","
            "\"isUser\":false}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}]";
        const auto read = sessionsFromJson(json);
        QVERIFY(read);
        // With every detail passed over, the message must end up as if it had none, with a null
        // pointer and not an empty details object.
        QVERIFY(!read->at(0).messages.at(0).details);
        QCOMPARE(sessionsToJson(*read), plain);
        const StreamedSessions streamedRead = streamed(json, 3);
        QVERIFY(streamedRead.sessions);
        QCOMPARE(sessionsToJson(*streamedRead.sessions), plain);
    }

    // A question's files are one extra member after every other, written only for a message
    // that has files: both readers take them back, and a message without keeps its bytes.
    void questionFilesAreOneExtraMember() {
        // Both hashes have the 64 lowercase hex digits that the form asks for: one letter 64
        // times, and 16 digits repeated 4 times. They differ so that swapped files would show.
        const QString hash(64, u'a');
        const QString other = u"0123456789abcdef"_s.repeated(4);
        ChatMessage asked{u"1"_s, u"What is in these?"_s, true};
        // The quotes in the first name need escaping inside a nested object, and the second size
        // of 5000000000 does not fit in 32 bits. The order of the list is kept in the text.
        asked.files = {{u"notes \"1\".txt"_s, u"text/plain"_s, 21, hash},
                       {u"photo.jpg"_s, u"image/jpeg"_s, 5'000'000'000, other}};
        ChatMessage reply{u"2"_s, u"Notes."_s, false};
        reply.details = std::make_shared<ReplyDetails>(
            ReplyDetails{{}, 0, AnswerFigures{5, std::nullopt, std::nullopt, std::nullopt}, {}});
        const QList<ChatSession> sessions{{u"1"_s,
                                           u"T"_s,
                                           {asked, reply, {u"3"_s, u"And?"_s, true}},
                                           localTime(2024, 5, 6, 14, 53, 29, 876, 0)}};
        const QByteArray json = sessionsToJson(sessions);
        QCOMPARE(json, "[{\"id\":\"1\",\"title\":\"T\",\"messages\":["
                       "{\"id\":\"1\",\"content\":\"What is in these?\",\"isUser\":true,"
                       "\"files\":[{\"name\":\"notes \\\"1\\\".txt\",\"type\":\"text/plain\","
                       "\"size\":21,\"sha256\":\"" +
                           hash.toLatin1() +
                           "\"},{\"name\":\"photo.jpg\",\"type\":\"image/jpeg\","
                           "\"size\":5000000000,\"sha256\":\"" +
                           other.toLatin1() +
                           "\"}]},"
                           "{\"id\":\"2\",\"content\":\"Notes.\",\"isUser\":false,"
                           "\"evalCount\":5},"
                           "{\"id\":\"3\",\"content\":\"And?\",\"isUser\":true}],"
                           "\"updatedAt\":\"2024-05-06T14:53:29.876\"}]");
        const auto read = sessionsFromJson(json);
        QVERIFY(read);
        QCOMPARE(read->at(0).messages.at(0).files, asked.files);
        QCOMPARE(read->at(0).messages, sessions.at(0).messages);
        QVERIFY(read->at(0).messages.at(2).files.isEmpty());
        for (const qsizetype piece : kPieces) {
            const StreamedSessions streamedRead = streamed(json, piece);
            QVERIFY(streamedRead.sessions);
            QCOMPARE(streamedRead.sessions->at(0).messages, sessions.at(0).messages);
        }
        // An empty list is no member.
        ChatMessage none{u"4"_s, u"q"_s, true};
        none.files = {};
        // Searching for the bare word is enough, since neither the ids, the title nor the content
        // of this conversation contains it.
        QVERIFY(!sessionToJson({u"1"_s, u"T"_s, {none}, localTime(2024, 5, 6, 14, 53, 29, 876, 0)})
                     .contains("files"));
    }

    // A files member not of the form written is passed over whole: the message reads without
    // files, and nothing but a hash ever names a kept file.
    void questionFilesNotOfTheFormArePassedOver_data() {
        QTest::addColumn<QByteArray>("files");
        const QByteArray hash(64, 'b');
        // One valid entry from which most rows are made by changing a single thing, so a row can
        // fail for that reason only. The rows work on copies made with QByteArray(good), because
        // replace changes the array it is called on. The text :1, occurs once, after size, so
        // replacing it touches nothing else.
        const QByteArray good =
            "{\"name\":\"a\",\"type\":\"text/plain\",\"size\":1,\"sha256\":\"" + hash + "\"}";
        QTest::newRow("not an array") << QByteArray("{\"name\":\"a\"}");
        QTest::newRow("a number") << QByteArray("5");
        // The valid entry beside the bad one must go too: the list is taken whole or not at all.
        QTest::newRow("an element not an object") << "[" + good + ",\"x\"]";
        QTest::newRow("a path for a hash") << QByteArray(
            "[{\"name\":\"a\",\"type\":\"text/plain\",\"size\":1,\"sha256\":\"../../.bashrc\"}]");
        QTest::newRow("an uppercase hash")
            << "[" + QByteArray(good).replace(hash, QByteArray(64, 'B')) + "]";
        QTest::newRow("a short hash")
            << "[" + QByteArray(good).replace(hash, QByteArray(63, 'b')) + "]";
        QTest::newRow("a negative size") << "[" + QByteArray(good).replace(":1,", ":-1,") + "]";
        QTest::newRow("a fractional size") << "[" + QByteArray(good).replace(":1,", ":1.5,") + "]";
        // This is 2^64 - 1, a whole number but beyond 9223372036854775807, the largest signed
        // 64-bit value.
        QTest::newRow("a size too large")
            << "[" + QByteArray(good).replace(":1,", ":18446744073709551615,") + "]";
        QTest::newRow("no name") << "[" + QByteArray(good).replace("\"name\":\"a\",", "") + "]";
        QTest::newRow("a type that is a number")
            << "[" + QByteArray(good).replace("\"text/plain\"", "7") + "]";
        // The brackets balance, so this is well-formed JSON and only its depth is unusual. The
        // message around it must still be read.
        QTest::newRow("nested deep") << QByteArray(10000, '[') + QByteArray(10000, ']');
    }

    void questionFilesNotOfTheFormArePassedOver() {
        QFETCH(QByteArray, files);
        // The row's bytes are placed unquoted, as raw JSON, in the position of the member's value.
        const QByteArray json =
            "[{\"id\":\"1\",\"title\":\"T\",\"messages\":[{\"id\":\"2\",\"content\":\"c\","
            "\"isUser\":true,\"files\":" +
            files + "}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}]";
        const QByteArray plain =
            "[{\"id\":\"1\",\"title\":\"T\",\"messages\":[{\"id\":\"2\",\"content\":\"c\","
            "\"isUser\":true}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}]";
        const auto read = sessionsFromJson(json);
        QVERIFY(read);
        // Writing the result again shows both halves of the rule at once: the files are gone, and
        // the id, content and isUser of the message came through unchanged.
        QCOMPARE(sessionsToJson(*read), plain);
        for (const qsizetype piece : kPieces) {
            const StreamedSessions streamedRead = streamed(json, piece);
            QVERIFY(streamedRead.sessions);
            QCOMPARE(sessionsToJson(*streamedRead.sessions), plain);
        }
    }

    void manyConversationsAreReadInTheirOrder() {
        QList<ChatSession> sessions;
        // An odd count cannot be split into equal halves, and the rising ids reveal any part
        // joined in the wrong order. The ü takes two bytes in UTF-8. Each date is i seconds after
        // the epoch and marked as UTC, so conversation 300 is written as 1970-01-01T00:05:00.000Z.
        for (int i = 0; i < 301; ++i)
            sessions.append({QString::number(i),
                             u"Chat %1 ü"_s.arg(i),
                             {{QString::number(i * 10), u"m %1"_s.arg(i), i % 2 == 0}},
                             Timestamp{qint64(i) * 1000000, true}});
        const QByteArray json = sessionsToJson(sessions);
        const auto read = sessionsFromJson(json);
        QVERIFY(read);
        QCOMPARE(read->size(), sessions.size());
        QCOMPARE(sessionsToJson(*read), json);
    }

    void strictReadingFailsTheWholeArray_data() {
        QTest::addColumn<QByteArray>("json");
        // A valid element put beside broken ones: what is read must be nothing at all, not the
        // valid part.
        const QByteArray good = "{\"id\":\"1\",\"title\":\"T\",\"messages\":[],\"updatedAt\":"
                                "\"2024-05-06T14:53:29.876\"}";
        QTest::newRow("not JSON") << QByteArray("[{");
        // Once read past the end of a text cut inside a character.
        QTest::newRow("ends inside a character") << QByteArray("\";[y\xf4");
        // The byte f0 opens a character of four bytes and the text ends right after it, this time
        // inside an open string.
        QTest::newRow("ends inside a character in a string") << QByteArray("[\"\xf0");
        // Read with recursion, this nesting overflowed the stack.
        QTest::newRow("nested a million deep") << QByteArray(1000000, '[');
        QTest::newRow("not an array") << good;
        QTest::newRow("element not an object") << "[" + good + ",3]";
        QTest::newRow("missing updatedAt")
            << "[" + good + ",{\"id\":\"2\",\"title\":\"T\",\"messages\":[]}]";
        QTest::newRow("id a number") << QByteArray("[{\"id\":1,\"title\":\"T\",\"messages\":[],"
                                                   "\"updatedAt\":\"2024-05-06T14:53:29.876\"}]");
        QTest::newRow("messages not an array")
            << QByteArray("[{\"id\":\"1\",\"title\":\"T\",\"messages\":{},\"updatedAt\":\"2024-05-"
                          "06T14:53:29.876\"}]");
        QTest::newRow("isUser a string") << QByteArray(
            "[{\"id\":\"1\",\"title\":\"T\",\"messages\":[{\"id\":\"2\",\"content\":\"c\","
            "\"isUser\":\"true\"}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}]");
        QTest::newRow("isUser a number")
            << QByteArray("[{\"id\":\"1\",\"title\":\"T\",\"messages\":[{\"id\":\"2\",\"content\":"
                          "\"c\",\"isUser\":1}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}]");
        QTest::newRow("content missing")
            << QByteArray("[{\"id\":\"1\",\"title\":\"T\",\"messages\":[{\"id\":\"2\",\"isUser\":"
                          "true}],\"updatedAt\":\"2024-05-06T14:53:29.876\"}]");
        QTest::newRow("updatedAt not a date") << QByteArray(
            "[{\"id\":\"1\",\"title\":\"T\",\"messages\":[],\"updatedAt\":\"yesterday\"}]");
        // The byte c3 announces one more byte of the same character, but 28 is a plain opening
        // bracket, which cannot continue it.
        QTest::newRow("title not UTF-8")
            << QByteArray("[{\"id\":\"1\",\"title\":\"\xc3\x28\",\"messages\":[],\"updatedAt\":"
                          "\"2024-05-06T14:53:29.876\"}]");
        // Long arrays are read in two halves at once: a bad element fails the whole in either.
        for (const int bad : {10, 150}) {
            QByteArray many = "[";
            // Each element but the first gets a comma in front, so the text is valid JSON and
            // fails only because element `bad` lacks its title, messages and date. Index 10 lies
            // in the first hundred and 150 in the second.
            for (int i = 0; i < 200; ++i)
                many += (i ? "," : "") + (i == bad ? QByteArray("{\"id\":\"x\"}") : good);
            QTest::newRow(qPrintable(u"one bad of 200, at %1"_s.arg(bad))) << many + "]";
        }
        // The text has the right form and fails only on the calendar, as February 2024 has 29
        // days.
        QTest::newRow("updatedAt impossible date")
            << QByteArray("[{\"id\":\"1\",\"title\":\"T\",\"messages\":[],\"updatedAt\":\"2024-02-"
                          "30T10:00:00\"}]");
    }

    void strictReadingFailsTheWholeArray() {
        QFETCH(QByteArray, json);
        QVERIFY(!sessionsFromJson(json));
        for (const qsizetype piece : kPieces) {
            // The million brackets are streamed only with the largest piece, 1048576 bytes, which
            // holds them whole; 64-byte pieces would already make 15625 of them. Every other row
            // is far below 100000 bytes and runs with all the sizes.
            if (json.size() < 100000 || piece > 64)
                QVERIFY2(!streamed(json, piece).sessions, qPrintable(QString::number(piece)));
        }
    }

    // An import reads its file as it comes, with rules of its own making: they take and make
    // exactly what the whole reading does, wherever the pieces are cut.
    void streamedReadingIsTheWholeReading_data() {
        // The rows do not say whether a text is accepted. They only require that both readers come
        // to the same answer, so a row stays valid if the rules change, as long as they change in
        // both. What is accepted at all is fixed by the other tests.
        QTest::addColumn<QByteArray>("json");
        const QByteArray at = "\"updatedAt\":\"2024-05-06T14:53:29.876\"";
        const QByteArray message = "{\"id\":\"2\",\"content\":\"c\",\"isUser\":true}";
        // Puts an id and a title first and leaves messages and updatedAt to the caller. An id or
        // title among `members` is therefore always the second of its name, which the rows on
        // doubled members depend on.
        const auto session = [&](const QByteArray &members) {
            return "[{\"id\":\"1\",\"title\":\"T\"," + members + "}]";
        };
        QTest::newRow("saved") << kSaved;
        QTest::newRow("empty array") << QByteArray(" [ ] ");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only spaces") << QByteArray("  \n");
        QTest::newRow("an object") << QByteArray("{\"chat_sessions\":\"[]\"}");
        QTest::newRow("a string") << QByteArray("\"[]\"");
        QTest::newRow("a byte-order mark") << "\xef\xbb\xbf" + kSaved;
        QTest::newRow("unknown members of every kind")
            << session("\"x\":{\"id\":5,\"messages\":{}},\"messages\":[{\"n\":null,\"id\":"
                       "\"2\",\"isUser\":false,\"content\":\"c\",\"d\":[[{}]],\"e\":1.5}],"
                       "\"y\":[1,\"a\",true]," +
                       at);
        QTest::newRow("a member twice counts by its first")
            << session("\"id\":\"9\",\"title\":5,\"messages\":[" + message + "],\"messages\":7," +
                       at + ",\"updatedAt\":\"never\"");
        // Written out in full because the helper would put a valid id first; here the number has
        // to come before the string.
        QTest::newRow("first of a member twice of another type")
            << "[{\"id\":1,\"id\":\"1\",\"title\":\"T\",\"messages\":[]," + at + "}]";
        QTest::newRow("message member twice")
            << session("\"messages\":[{\"id\":\"2\",\"id\":3,\"content\":\"c\",\"isUser\":"
                       "true,\"isUser\":\"no\",\"content\":{}}]," +
                       at);
        QTest::newRow("renamed") << session("\"messages\":[]," + at + ",\"renamed\":true");
        QTest::newRow("renamed not a boolean")
            << session("\"renamed\":{\"a\":[true]},\"messages\":[]," + at);
        QTest::newRow("renamed a string, then true")
            << session("\"renamed\":\"yes\",\"renamed\":true,\"messages\":[]," + at);
        QTest::newRow("renamed false then true")
            << session("\"renamed\":false,\"renamed\":true,\"messages\":[]," + at);
        QTest::newRow("instructions")
            << session("\"messages\":[]," + at + ",\"instructions\":\"Answer in German\"");
        QTest::newRow("instructions not a string")
            << session("\"instructions\":[\"x\",{}],\"messages\":[]," + at);
        QTest::newRow("instructions twice")
            << session("\"instructions\":\"one\",\"instructions\":\"two\",\"messages\":[]," + at);
        QTest::newRow("message without isUser")
            << session("\"messages\":[{\"id\":\"2\",\"content\":\"c\"}]," + at);
        QTest::newRow("message an array") << session("\"messages\":[[]]," + at);
        QTest::newRow("title an array")
            << session("\"messages\":[]," + at).replace("\"title\":\"T\"", "\"title\":[\"T\"]");
        QTest::newRow("updatedAt an object") << session("\"messages\":[],\"updatedAt\":{}");
        QTest::newRow("content null")
            << session("\"messages\":[{\"id\":\"2\",\"content\":null,\"isUser\":true}]," + at);
        // Mixes escapes with raw characters of two, three and four bytes, so small pieces cut both
        // inside an escape and inside a character. The two escapes d83d and de00 form a single
        // character and must be joined even when they arrive in different pieces.
        QTest::newRow("escapes and characters of every length")
            << session("\"messages\":[{\"id\":\"2\",\"content\":\"\\u00e9\\ud83d\\ude00\\n\\\"ä€😀"
                       "\\u0000x\",\"isUser\":true}]," +
                       at);
        QTest::newRow("a lone low surrogate escape")
            << session("\"messages\":[{\"id\":\"2\",\"content\":\"\\udc00\",\"isUser\":"
                       "true}]," +
                       at);
        // The zero byte is added as an array of length 1, since in a plain literal it would end
        // the text and the bytes after it would not reach the readers.
        QTest::newRow("a zero byte after the array") << kSaved + QByteArray(1, '\0') + "junk";
        QTest::newRow("not UTF-8 after a zero byte") << kSaved + QByteArray(1, '\0') + "\xff\xfe";
        QTest::newRow("a character cut at the very end") << kSaved + " \xe2\x82";
        QTest::newRow("an overlong character in a string")
            << session("\"messages\":[]," + at).replace("\"T\"", "\"\xc0\xaf\"");
        QTest::newRow("a surrogate written as UTF-8")
            << session("\"messages\":[]," + at).replace("\"T\"", "\"\xed\xa0\x80\"");
        QTest::newRow("past the last character")
            << session("\"messages\":[]," + at).replace("\"T\"", "\"\xf4\x90\x80\x80\"");
        QTest::newRow("two arrays") << kSaved + kSaved;
        // Valid JSON grammar, but above the largest double, about 1.8e308. It sits in an unknown
        // member, so the streaming reader must judge even values that it skips just as the whole
        // reader does.
        QTest::newRow("a number too large") << session("\"messages\":[],\"n\":1e999," + at);
        const QByteArray file = "{\"name\":\"n\",\"type\":\"image/png\",\"size\":3,\"sha256\":\"" +
                                QByteArray(64, 'c') + "\"}";
        // Puts the files before content and isUser, whereas the writer puts them last, so neither
        // reader may count on the written order.
        const auto withFiles = [&](const QByteArray &files) {
            return session("\"messages\":[{\"id\":\"2\",\"files\":" + files +
                           ",\"content\":\"c\",\"isUser\":true}]," + at);
        };
        QTest::newRow("files") << withFiles("[" + file + "," + file + "]");
        QTest::newRow("files twice counts by the first")
            << withFiles("[" + file + "],\"files\":[]");
        // The entry holds a single opening brace, so the replacement happens once. It puts an
        // unknown member and a size of 9 ahead of the size of 3, giving a doubled member inside
        // the nested object.
        QTest::newRow("files with unknown and doubled members")
            << withFiles("[" + QByteArray(file).replace("{", "{\"x\":[{}],\"size\":9,") + "]");
        QTest::newRow("files of another form, then files")
            << withFiles("{\"a\":[1,{}]},\"files\":[" + file + "]");
        QTest::newRow("files holding a number too large") << withFiles("[" + file + ",1e999]");
        // Without the closing bracket the members after the list fall inside the array, so the
        // whole text stops being JSON, not just the files.
        QTest::newRow("files cut short") << withFiles("[" + file);
    }

    void streamedReadingIsTheWholeReading() {
        QFETCH(QByteArray, json);
        const std::optional<QList<ChatSession>> whole = sessionsFromJson(json);
        for (const qsizetype piece : kPieces) {
            const StreamedSessions read = streamed(json, piece);
            // Malformed text is not a read error: that field is for the device, and a text that
            // cannot be parsed shows only as absent sessions.
            QVERIFY(read.readError.isEmpty());
            QCOMPARE(read.sessions.has_value(), whole.has_value());
            if (whole) {
                QCOMPARE(sessionsToJson(*read.sessions), sessionsToJson(*whole));
                for (qsizetype i = 0; i < whole->size(); ++i)
                    QCOMPARE(read.sessions->at(i).messages, whole->at(i).messages);
            }
            // Depends on the first character after leading space alone, whether or not the text
            // can be read as conversations. The row with a byte-order mark begins with that mark
            // and so counts as no object.
            QCOMPARE(read.isObject, json.trimmed().startsWith('{'));
        }
    }

    void streamedReadingStopsAtItsLimit() {
        // The limit equals the length of the text exactly and must still pass, so it is the
        // largest size allowed and not the first one refused. The lambda keeps the buffer and its
        // bytes together until the read is over.
        const StreamedSessions within = [] {
            QByteArray json = kSaved;
            QBuffer device(&json);
            device.open(QIODevice::ReadOnly);
            return sessionsFromDevice(device, kSaved.size(), 16);
        }();
        QVERIFY(within.sessions);
        QVERIFY(!within.tooLarge);
        // The array is complete within the limit and only four spaces follow. They count all the
        // same, and the conversations already parsed are not handed out.
        QByteArray longer = kSaved + "    ";
        QBuffer device(&longer);
        device.open(QIODevice::ReadOnly);
        const StreamedSessions past = sessionsFromDevice(device, kSaved.size(), 16);
        QVERIFY(past.tooLarge);
        QVERIFY(!past.sessions);
    }

    void timestampsWithAZoneAreThatInstantWrittenInUtc_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("utcMicros");
        QTest::addColumn<QString>("written");
        // Noon UTC in microseconds, 1714996800000000, to which the rows add the fraction they
        // expect.
        const qint64 base =
            QDateTime(QDate(2024, 5, 6), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;
        QTest::newRow("Z") << u"2024-05-06T12:00:00.000Z"_s << base
                           << u"2024-05-06T12:00:00.000Z"_s;
        QTest::newRow("offset") << u"2024-05-06T14:00:00.5+02:00"_s << base + 500000
                                << u"2024-05-06T12:00:00.500Z"_s;
        // 07:30 at four and a half hours behind UTC is 12:00 UTC. The offset is written without a
        // colon here and with one in the row above, and the single microsecond forces six fraction
        // digits.
        QTest::newRow("negative offset, micros")
            << u"2024-05-06T07:30:00.000001-0430"_s << base + 1 << u"2024-05-06T12:00:00.000001Z"_s;
    }

    void timestampsWithAZoneAreThatInstantWrittenInUtc() {
        QFETCH(QString, text);
        QFETCH(qint64, utcMicros);
        QFETCH(QString, written);
        const auto t = Timestamp::fromIsoString(text);
        QVERIFY(t);
        QCOMPARE(t->microsSinceEpoch, utcMicros);
        // The offset of the text is not kept: the instant is written in UTC with a Z, so the text
        // may differ from the one read while the instant does not.
        QCOMPARE(t->toIsoString(), written);
    }

    void localTimestampsRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("millis") << u"2024-05-06T14:53:29.876"_s << u"2024-05-06T14:53:29.876"_s;
        QTest::newRow("micros") << u"2024-05-06T14:53:29.876123"_s
                                << u"2024-05-06T14:53:29.876123"_s;
        // A missing fraction is written as three zeros, and a date alone, in the next row, means
        // midnight local time.
        QTest::newRow("no fraction") << u"2024-05-06T14:53:29"_s << u"2024-05-06T14:53:29.000"_s;
        QTest::newRow("date only") << u"2024-05-06"_s << u"2024-05-06T00:00:00.000"_s;
        // Digits beyond the microsecond are cut off, not rounded: .876123999 stays .876123, where
        // rounding would give .876124.
        QTest::newRow("space, nanos")
            << u"2024-05-06 14:53:29.876123999"_s << u"2024-05-06T14:53:29.876123"_s;
    }

    void localTimestampsRoundTrip() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto t = Timestamp::fromIsoString(text);
        QVERIFY(t);
        QVERIFY(!t->utc);
        QCOMPARE(t->toIsoString(), written);
    }

    void runsInAZoneWithDaylightSaving() {
        // The local zone of these tests: a reader or writer that mixes UTC and local time fails.
        QCOMPARE(QDateTime(QDate(2024, 1, 15), QTime(12, 0)).offsetFromUtc(), 3600);
        QCOMPARE(QDateTime(QDate(2024, 7, 1), QTime(12, 0)).offsetFromUtc(), 7200);
    }

    void localTimesAcrossTheZonesChanges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("written");
        // Expected instants are built in UTC, so the conversion being tested plays no part in
        // working them out.
        const auto utc = [](int mo, int d, int h, int mi) {
            return QDateTime(QDate(2024, mo, d), QTime(h, mi), QTimeZone::utc());
        };
        QTest::newRow("winter") << u"2024-01-15T12:00:00.000"_s << utc(1, 15, 11, 0)
                                << u"2024-01-15T12:00:00.000"_s;
        QTest::newRow("summer") << u"2024-07-01T12:00:00.000"_s << utc(7, 1, 10, 0)
                                << u"2024-07-01T12:00:00.000"_s;
        QTest::newRow("just before the gap")
            << u"2024-03-31T01:59:59.000"_s << utc(3, 31, 0, 59).addSecs(59)
            << u"2024-03-31T01:59:59.000"_s;
        // The clock jumps from 02:00 to 03:00: a time in between names the instant a moment
        // later, as it would have been on the clock before the jump.
        QTest::newRow("start of the gap")
            << u"2024-03-31T02:00:00.000"_s << utc(3, 31, 1, 0) << u"2024-03-31T03:00:00.000"_s;
        // 02:30 counted with the winter offset of one hour is 01:30 UTC. By then the summer offset
        // of two hours applies, so the same instant is written as 03:30.
        QTest::newRow("in the gap")
            << u"2024-03-31T02:30:00.000"_s << utc(3, 31, 1, 30) << u"2024-03-31T03:30:00.000"_s;
        QTest::newRow("in the gap, date and space")
            << u"2024-03-31 02:59:59.5"_s << utc(3, 31, 1, 59).addMSecs(59500)
            << u"2024-03-31T03:59:59.500"_s;
    }

    void localTimesAcrossTheZonesChanges() {
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        QFETCH(QString, written);
        const auto t = Timestamp::fromIsoString(text);
        QVERIFY(t);
        QCOMPARE(t->microsSinceEpoch, instant.toMSecsSinceEpoch() * 1000);
        // For times inside the gap the written text is an hour later than the one read, so only
        // the instant survives a round trip, not the text.
        QCOMPARE(t->toIsoString(), written);
    }

    void aTimeInTheGapDoesNotFailTheArray() {
        // The time in the gap comes first and an ordinary conversation second. As one unreadable
        // date fails the whole array, refusing 02:30 would lose both.
        const auto sessions = sessionsFromJson(
            "[{\"id\":\"1\",\"title\":\"Travel\",\"messages\":[],\"updatedAt\":"
            "\"2024-03-31T02:30:00.000\"},{\"id\":\"2\",\"title\":\"T\",\"messages\":[],"
            "\"updatedAt\":\"2024-05-06T14:53:29.876\"}]");
        QVERIFY(sessions);
        QCOMPARE(sessions->size(), 2);
    }

    void nowHasTheWrittenShape() {
        const Timestamp now = Timestamp::now();
        // The fraction has either three digits or six, as microseconds of zero are left out. No Z
        // is allowed, so now() has to give a local time.
        static const QRegularExpression shape(
            u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?$"_s);
        QVERIFY(shape.match(now.toIsoString()).hasMatch());
        QCOMPARE(Timestamp::fromIsoString(now.toIsoString())->microsSinceEpoch,
                 now.microsSinceEpoch);
    }

    void timeBasedIdsAreMillisecondsSinceTheEpoch() {
        // The clock is read on both sides of the call, so the id is checked against a range and no
        // exact time has to be guessed.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString id = timeBasedId();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        QVERIFY(ok);
        // Checked on the text, because the conversion to a number would accept leading zeros
        // without a sign of them.
        QVERIFY(!id.startsWith(u'0'));
        QVERIFY(value >= before && value <= after);
    }
};

int main(int argc, char *argv[]) {
    // A zone with a daylight-saving change, before anything reads the zone.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the changed TZ; the variable alone does not have to affect a
    // zone that it has already loaded.
    tzset();
    QCoreApplication app(argc, argv);
    ChatJsonTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_chatjson.moc"
