// Matching conversations for the sidebar's search.
#include "chatscreenstate.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "sessionsearch.h"
#include "testhelpers.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// All conversations share one time, so nothing in the search results can depend on how recent they
// are.
ChatSession made(const QString &id, const QString &title, QList<ChatMessage> messages) {
    return ChatSession{id, title, std::move(messages), Timestamp{1'700'000'000'000'000, false}};
}

// Each conversation brings its own spelling problem: accents, ß, capital ẞ or ligatures, in the
// title, in a message or in both. Later tests change "cafe" at position 2 and remove "soup" at
// position 0, so the order matters. The message ids repeat because matches are looked up by
// conversation id.
QList<ChatSession> library() {
    return {
        made(u"soup"_s, u"Soup"_s,
             {{u"m"_s, u"How long do I boil tomatoes?"_s, true},
              {u"m"_s, u"About twenty minutes.\nThen blend the Crème fraîche in."_s, false}}),
        made(u"rome"_s, u"Trip to Rome"_s, {{u"m"_s, u"What should I see in ROMA?"_s, true}}),
        made(u"cafe"_s, u"Café Müller"_s, {{u"m"_s, u"Opening hours"_s, true}}),
        made(u"empty"_s, u"Chat 4"_s, {}),
        made(u"street"_s, u"Straße"_s, {{u"m"_s, u"Which straße is it?"_s, true}}),
        made(u"caps"_s, u"GROSSE STRASSE"_s, {{u"m"_s, u"AN DER ẞRÜCKE"_s, true}}),
        made(u"liga"_s, u"Oﬃce ﬁles"_s, {}),
    };
}

} // namespace

// The tests move from the search function and its folding to the index that is kept between
// searches, and end with the sidebar of a running state.
class SessionSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the last test starts a state, but closing the stores after every test and row keeps
    // them independent.
    void cleanup() { PreferenceStore::closeAll(); }

    void matching_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        // A preview cut out of a message starts a few whole words before the match, with "…" in
        // front when something was left out.
        QTest::addColumn<QStringList>("previews"); // null: the usual preview

        // The title "Trip to Rome" does not contain "roma", so the match is in the message and the
        // preview shows that place.
        QTest::newRow("case ignored")
            << u"roma"_s << QStringList{u"rome"_s} << QStringList{u"…I see in ROMA?"_s};
        QTest::newRow("accents ignored in the text")
            << u"creme FRAICHE"_s << QStringList{u"soup"_s}
            << QStringList{u"…blend the Crème fraîche in."_s};
        // "müll" is folded like the text and found in the title, so no place in a message has to
        // be shown.
        QTest::newRow("accents ignored in the query")
            << u"müll"_s << QStringList{u"cafe"_s} << QStringList{QString()};
        // The query loses its accent too: "tomatoés" becomes "tomatoes".
        QTest::newRow("accented query, plain text")
            << u"tomatoés"_s << QStringList{u"soup"_s} << QStringList{u"…do I boil tomatoes?"_s};
        QTest::newRow("title only: the usual preview")
            << u"trip"_s << QStringList{u"rome"_s} << QStringList{QString()};
        // "boil" is in the question and "blend" in the reply: all words must occur, but not in the
        // same message. The preview shows the first word's place, and the extra spaces do not
        // count.
        QTest::newRow("words anywhere in the conversation")
            << u"  boil   blend "_s << QStringList{u"soup"_s}
            << QStringList{u"…long do I boil tomatoes?"_s};
        // matching() compares only the ids for this query and leaves its previews out.
        QTest::newRow("several conversations")
            << u"o"_s << QStringList{u"soup"_s, u"rome"_s, u"cafe"_s, u"caps"_s, u"liga"_s}
            << QStringList{QString(), QString(), QString()};
        // Full case folding: ß and ẞ are "ss" on both sides, and so are the ligatures.
        QTest::newRow("strasse finds Straße") << u"strasse"_s << QStringList{u"street"_s, u"caps"_s}
                                              << QStringList{QString(), QString()};
        QTest::newRow("STRASSE finds straße") << u"STRASSE"_s << QStringList{u"street"_s, u"caps"_s}
                                              << QStringList{QString(), QString()};
        // The query becomes "grosse", which is how the title in capitals folds.
        QTest::newRow("ß finds SS")
            << u"große"_s << QStringList{u"caps"_s} << QStringList{QString()};
        QTest::newRow("capital ẞ finds ß and ss")
            << u"STRAẞE"_s << QStringList{u"street"_s, u"caps"_s}
            << QStringList{QString(), QString()};
        // "ẞRÜCKE" folds to "ssrucke". The match is near the start, so the preview shows the whole
        // message without "…".
        QTest::newRow("capital ẞ in the text, accents too")
            << u"ssrucke"_s << QStringList{u"caps"_s} << QStringList{u"AN DER ẞRÜCKE"_s};
        // "strasse" is in the title and "is" only in the question; the usual preview is still
        // expected. "caps" has the first word but not the second.
        QTest::newRow("both words, one of them folded")
            << u"strasse is"_s << QStringList{u"street"_s} << QStringList{QString()};
        // One letter ß becomes two in the folded text, so the place of the match has to be traced
        // back to the original for the preview to begin at a whole word.
        QTest::newRow("preview after a ß")
            << u"is it"_s << QStringList{u"street"_s} << QStringList{u"…straße is it?"_s};
        QTest::newRow("ligatures fold to their letters")
            << u"office files"_s << QStringList{u"liga"_s} << QStringList{QString()};
        // "boil" alone would find "soup"; the second word rules it out.
        QTest::newRow("one word missing") << u"boil paris"_s << QStringList{} << QStringList{};
        QTest::newRow("no match") << u"xylophone"_s << QStringList{} << QStringList{};
    }
    void matching() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, previews);
        SessionSearchIndex index;
        const QList<ChatSession> sessions = library();
        const auto rows = searchSessions(index, sessions, query);
        // A query with words in it gives a result even when nothing matches; the result is then
        // empty, not missing.
        QVERIFY(rows);
        QStringList found;
        // Walks the library instead of the result's keys, so that the ids come out in a known
        // order for the comparison.
        for (const ChatSession &s : sessions)
            if (rows->contains(s.id))
                found << s.id;
        QCOMPARE(found, ids);
        if (query != u"o"_s) {
            QStringList shown;
            for (const QString &id : ids)
                shown << rows->value(id);
            // QCOMPARE treats a null string and an empty one as equal, so the rows with QString()
            // accept either.
            QCOMPARE(shown, previews);
        }
    }

    // The fold itself: full case folding where a letter folds to more than one, the simple
    // fold and the dropped accents everywhere else, as before.
    void folding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("ß") << u"Straße"_s << u"strasse"_s;
        QTest::newRow("capital ẞ") << u"STRAẞE"_s << u"strasse"_s;
        // Seven ligatures; the last two are different characters that both fold to "st".
        QTest::newRow("ligatures") << u"ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ"_s << u"ff fi fl ffi ffl st st"_s;
        QTest::newRow("ŉ") << u"ŉ"_s << u"ʼn"_s;
        // Full case folding alone would turn ᾳ into two letters, αι. Dropping the marks first
        // leaves a plain α.
        QTest::newRow("accents still first: ᾳ is α") << u"ᾳ Ᾱ"_s << u"α α"_s;
        // Full case folding gives an i followed by a combining dot; the dot is dropped like any
        // accent, so "istanbul" finds it.
        QTest::newRow("dotted capital I") << u"İstanbul"_s << u"istanbul"_s;
        // The dotless ı is a letter of its own without an accent to drop, so it does not match a
        // plain i.
        QTest::newRow("dotless i stays") << u"ı"_s << u"ı"_s;
        QTest::newRow("accents and case, as before") << u"Crème BRÛLÉE Ǖ"_s << u"creme brulee u"_s;
        QTest::newRow("emoji kept") << u"a😀b"_s << u"a😀b"_s;
        // Half a surrogate pair cannot be written as UTF-8, so it becomes the replacement
        // character and its neighbours are kept.
        QTest::newRow("an unpaired surrogate") << u"a"_s + QChar(0xD800) + u"b"_s << u"a\uFFFDb"_s;
    }
    void folding() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        // The fold returns UTF-8 bytes, which are turned back into a string to compare.
        QCOMPARE(QString::fromUtf8(foldForSearch(text)), folded);
    }

    void anEmptyQueryListsEverything() {
        SessionSearchIndex index;
        // White space alone holds no words, so there is no result at all. That means "do not
        // filter", unlike an empty result, which means nothing matched.
        QVERIFY(!searchSessions(index, library(), u"  \t"_s));
    }

    // The index is kept between keystrokes: a conversation that changed is matched on its new
    // text, one that is gone no longer.
    void aChangedConversationIsMatchedAnew() {
        SessionSearchIndex index;
        QList<ChatSession> sessions = library();
        // The first search fills the index with the old text, which the later searches must not
        // use any more.
        QVERIFY(searchSessions(index, sessions, u"opening"_s)->contains(u"cafe"_s));
        // Same id, but new messages, a new title and a new time. This comes before the removal
        // below, which would shift the positions.
        sessions[2] =
            sessions[2].copyWith({{u"m"_s, u"Closing time"_s, true}}, u"Café"_s, Timestamp::now());
        sessions.removeAt(0);
        const auto rows = searchSessions(index, sessions, u"closing"_s);
        // Only "cafe" contains "closing", and it did not when the index was filled.
        QCOMPARE(rows->keys(), QStringList{u"cafe"_s});
        QVERIFY(searchSessions(index, sessions, u"opening"_s)->isEmpty());
        // "boil" occurred only in "soup", which is no longer in the list passed in, so what the
        // index knew about it must not surface.
        QVERIFY(searchSessions(index, sessions, u"boil"_s)->isEmpty());
    }

    void theSidebarListNarrowsToTheNewestQuery() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &s = *f.state;
        // The first question also becomes the title, so "Élan vital" can be found in both.
        QVERIFY(commitMessages(s, [&] {
            s.conversations()->appendMessage({u"m"_s, u"Élan vital"_s, true});
        }));
        QTest::qWait(2);
        s.conversations()->createNewChat();
        QCOMPARE(s.conversations()->sessionModel()->rowCount(), 2);

        QSignalSpy applied(s.conversations(), &ConversationList::searchApplied);
        // Three queries in a row without waiting, as in quick typing. The list has to end up with
        // the result for the last one.
        s.conversations()->setSearchQuery(u"e"_s);
        s.conversations()->setSearchQuery(u"el"_s);
        s.conversations()->setSearchQuery(u"ELAN"_s);
        // The search finishes later, so the row count is polled.
        QTRY_COMPARE(s.conversations()->sessionModel()->rowCount(), 1);
        const QModelIndex row = s.conversations()->sessionModel()->index(0);
        QCOMPARE(row.data(SessionListModel::PreviewRole).toString(), u"Élan vital"_s);

        // Renaming a conversation while the query stands matches it again.
        QVERIFY(s.conversations()->renameSession(s.conversations()->sessions().constLast().id,
                                                 u"Elan notes"_s));
        // The new conversation has no messages, so only its new title can match "ELAN"; no new
        // query was set.
        QTRY_COMPARE(s.conversations()->sessionModel()->rowCount(), 2);

        s.conversations()->setSearchQuery(QString());
        // Checked without polling: with the query cleared the full list is there at once.
        QCOMPARE(s.conversations()->sessionModel()->rowCount(), 2);
        // Renaming does not renew the time, so the older conversation is still in the second row,
        // with its usual preview.
        QCOMPARE(s.conversations()
                     ->sessionModel()
                     ->index(1)
                     .data(SessionListModel::PreviewRole)
                     .toString(),
                 u"Élan vital"_s);
    }
};

// The sidebar test waits for results that arrive through the event loop, so the application object
// is created before the tests run.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    SessionSearchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionsearch.moc"
