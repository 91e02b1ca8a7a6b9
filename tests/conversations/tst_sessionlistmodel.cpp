/*
 * Checks how conversations turn into sidebar rows: newest first, with a one-line preview and a
 * mark on the active one. The first tests call the static functions for ordering and previews on
 * hand-made lists. The next feeds changing lists to refreshFrom() and counts the model's signals,
 * since a view keeps its place only if rows are moved and updated instead of reset. The last one
 * drives a real state and checks that the model follows each change without being refreshed by the
 * test.
 */
#include "chatscreenstate.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "sessionlistmodel.h"
#include "testhelpers.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The time is in microseconds, so one minute is 60'000'000. Only the order of the times matters to
// these tests, so they start near zero.
ChatSession made(const QString &id, qint64 minute, QList<ChatMessage> messages = {}) {
    return ChatSession{id, u"Title "_s + id, std::move(messages),
                       Timestamp{minute * 60'000'000, false}};
}

ChatMessage msg(const QString &text, bool isUser = true) {
    return ChatMessage{timeBasedId(), text, isUser};
}

// Reads the rows through index() and data(), as a view does, so the order returned is the one a
// view would show.
QStringList idsOf(const SessionListModel &model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row).data(SessionListModel::SessionIdRole).toString();
    return ids;
}

// Returns the first marked row and an empty string when there is none. It stops there, so a test
// that expects several marks has to look at each row itself.
QString activeOf(const SessionListModel &model) {
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row).data(SessionListModel::ActiveRole).toBool())
            return model.index(row).data(SessionListModel::SessionIdRole).toString();
    }
    return {};
}

} // namespace

class SessionListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each test and each data row, so that stores opened by one are closed
    // before the next.
    void cleanup() { PreferenceStore::closeAll(); }

    void newestFirst() {
        // Creation order a, b, c, d; b and d share a time: the one made later comes first.
        const QList<ChatSession> sessions{made(u"a"_s, 5), made(u"b"_s, 7), made(u"c"_s, 1),
                                          made(u"d"_s, 7)};
        QStringList ids;
        for (const auto &row : SessionListModel::rowsFor(sessions, u"c"_s))
            ids << row.sessionId;
        // "b" and "d" are both at minute 7. A sort by time that merely kept equal entries in order
        // would put "b" first, so the later position in the list has to decide.
        QCOMPARE(ids, (QStringList{u"d"_s, u"b"_s, u"a"_s, u"c"_s}));
        // "c" is the oldest and so comes last, yet it carries the mark: the mark follows the id
        // and not the position.
        QCOMPARE(SessionListModel::rowsFor(sessions, u"c"_s).constLast().active, true);
        QCOMPARE(SessionListModel::rowsFor(sessions, u"c"_s).constFirst().active, false);
    }

    void previewIsTheFirstLineOfTheLastMessage_data() {
        QTest::addColumn<QList<ChatMessage>>("messages");
        QTest::addColumn<QString>("preview");
        // The placeholder stands for a conversation without messages only; the rows with empty
        // text below expect an empty preview instead.
        QTest::newRow("no messages") << QList<ChatMessage>{} << u"Start chatting"_s;
        QTest::newRow("the question alone")
            << QList<ChatMessage>{msg(u"Hi there"_s)} << u"Hi there"_s;
        QTest::newRow("the reply is last")
            << QList<ChatMessage>{msg(u"Q"_s), msg(u"The answer"_s, false)} << u"The answer"_s;
        QTest::newRow("line feed") << QList<ChatMessage>{msg(u"one\ntwo"_s)} << u"one"_s;
        QTest::newRow("CR LF") << QList<ChatMessage>{msg(u"one\r\ntwo"_s)} << u"one"_s;
        QTest::newRow("lone CR") << QList<ChatMessage>{msg(u"one\rtwo"_s)} << u"one"_s;
        // The first line is empty here, and the preview stays empty rather than moving on to
        // "later".
        QTest::newRow("starts with a break") << QList<ChatMessage>{msg(u"\nlater"_s)} << u""_s;
        // An empty last message still counts as the last one, so the question before it is not
        // shown.
        QTest::newRow("empty reply") << QList<ChatMessage>{msg(u"Q"_s), msg(u""_s, false)} << u""_s;
        // A reply of megabytes without a line break: only as much as a row could show.
        const qsizetype room = SessionListModel::previewLength;
        // 100'000 times four characters is one line of 400'000, cut to previewLength.
        QTest::newRow("a line longer than a row")
            << QList<ChatMessage>{msg(u"tok "_s.repeated(100'000), false)}
            << u"tok "_s.repeated(100'000).left(room);
        // After room - 1 letters the emoji would take units room and room + 1. Half a pair is not
        // a character, so the preview ends one unit short.
        QTest::newRow("a character of two units at the end stays whole")
            << QList<ChatMessage>{msg(u"x"_s.repeated(room - 1) + u"😀 more"_s, false)}
            << u"x"_s.repeated(room - 1);
    }
    void previewIsTheFirstLineOfTheLastMessage() {
        QFETCH(QList<ChatMessage>, messages);
        QFETCH(QString, preview);
        QCOMPARE(SessionListModel::previewOf(made(u"x"_s, 1, messages)), preview);
    }

    void refreshMovesRowsInsteadOfResetting() {
        SessionListModel model;
        // The tester watches the model's signals and contents on every change and turns an
        // inconsistency into a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies are connected before the first refresh, so filling the empty model must not
        // count as a reset either.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        QList<ChatSession> sessions{made(u"a"_s, 1), made(u"b"_s, 2), made(u"c"_s, 3)};
        model.refreshFrom(sessions, u"a"_s);
        QCOMPARE(idsOf(model), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
        QCOMPARE(activeOf(model), u"a"_s);
        // A persistent index follows its row through moves but becomes invalid on a reset, which
        // makes it a check on how the refresh was done.
        const QPersistentModelIndex b = model.index(1);

        // A question in "a": it goes to the top; the row of "b" is still "b".
        sessions[0] = made(u"a"_s, 4, {msg(u"Hello"_s)});
        // Minute 4 is now the newest, so c, b, a becomes a, c, b. One move is enough for that; "c"
        // and "b" shift down by themselves.
        model.refreshFrom(sessions, u"a"_s);
        QCOMPARE(idsOf(model), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
        QCOMPARE(model.index(0).data(SessionListModel::PreviewRole).toString(), u"Hello"_s);
        QCOMPARE(b.data(SessionListModel::SessionIdRole).toString(), u"b"_s);
        QCOMPARE(moves.count(), 1);

        // Opening another: only the marks change, in place.
        changes.clear();
        model.refreshFrom(sessions, u"b"_s);
        QCOMPARE(idsOf(model), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
        QCOMPARE(activeOf(model), u"b"_s);
        // One change for the row that loses the mark and one for the row that gains it. They are
        // rows 0 and 2, with the untouched "c" between them.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(moves.count(), 1);

        // Deleting one, adding one, and two made in the same millisecond.
        sessions.removeAt(2);
        // Both new conversations have the id "d", so the refresh has to cope with an id that is
        // not unique.
        sessions << made(u"d"_s, 5) << made(u"d"_s, 6);
        model.refreshFrom(sessions, u"d"_s);
        // Minutes 6, 5, 4 and 2, with "c" gone.
        QCOMPARE(idsOf(model), (QStringList{u"d"_s, u"d"_s, u"a"_s, u"b"_s}));
        // The mark is given by id, so both rows called "d" carry it.
        QCOMPARE(model.index(0).data(SessionListModel::ActiveRole).toBool(), true);
        QCOMPARE(model.index(1).data(SessionListModel::ActiveRole).toBool(), true);

        // Even emptying the list is done by removing rows, so the reset count stays at zero.
        model.refreshFrom({}, {});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(resets.count(), 0);
    }

    void followsTheState() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        // The model belongs to the conversation list and is used by reference; the test never
        // calls refreshFrom() here.
        SessionListModel &model = *state.conversations()->sessionModel();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString first = state.conversations()->activeSessionId();
        // A state that starts without saved conversations has one empty conversation.
        QCOMPARE(idsOf(model), QStringList{first});
        QCOMPARE(model.index(0).data(SessionListModel::PreviewRole).toString(),
                 u"Start chatting"_s);

        // A new conversation is listed at the top and marked active.
        QTest::qWait(2);
        // The short wait before this gives the new conversation a later time and an id of its own.
        state.conversations()->createNewChat();
        const QString second = state.conversations()->activeSessionId();
        QCOMPARE(idsOf(model), (QStringList{second, first}));
        QCOMPARE(activeOf(model), second);

        // Opening the older one moves the mark, not the row, and saves.
        state.conversations()->openSession(first);
        QCOMPARE(state.conversations()->activeSessionId(), first);
        // Opening does not renew the conversation's time, so the order stays.
        QCOMPARE(idsOf(model), (QStringList{second, first}));
        QCOMPARE(activeOf(model), first);
        // The save follows in the background, so the store is polled for the new active id.
        QTRY_COMPARE(f.savedStore().value(u"active_session_id"_s).toString(), first);

        // A question moves it to the top.
        QVERIFY(commitMessages(
            state, [&] { state.conversations()->appendMessage(msg(u"Plan a trip\nto Rome"_s)); }));
        // Unlike opening, a question renews the time and so changes the order.
        QCOMPARE(idsOf(model), (QStringList{first, second}));
        // The title is one line; the preview shows the message's first line.
        QCOMPARE(model.index(0).data(SessionListModel::TitleRole).toString(),
                 u"Plan a trip to Rome"_s);
        QCOMPARE(model.index(0).data(SessionListModel::PreviewRole).toString(), u"Plan a trip"_s);

        // The deleted conversation is not the active one, so only its row disappears.
        state.conversations()->deleteChat(second);
        QCOMPARE(idsOf(model), QStringList{first});
    }
};

// Item models and the state need an application object, so it is created first; the exit code is
// that of the test run.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    SessionListModelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionlistmodel.moc"
