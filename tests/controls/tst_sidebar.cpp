/*
 * Drives Sidebar.qml with mouse and keys in a test window and checks the rows it shows together
 * with the chat state and the store behind them. Tests that need chats write a store first, then
 * start the state from it, then mount the sidebar, because a store written later would not be read
 * at the start. Rows are ordered newest first on screen while sessions() keeps creation order, so
 * one conversation has a different index in each: "Rome" is row 0 but session 1. Changes in the
 * state are mostly checked at once, while rows, widths and saved files are waited for.
 */
#include "appsetup.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "settings.h"
#include "testhelpers.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The time is a fixed base plus the given minutes, in microseconds, so the order of the rows does
// not depend on the clock. Minute 10 gives 1'700'000'600 seconds, times 1'000'000.
ChatSession made(const QString &id, const QString &title, qint64 minute,
                 QList<ChatMessage> messages = {}) {
    return ChatSession{id, title, std::move(messages),
                       Timestamp{(qint64(1'700'000'000) + minute * 60) * 1'000'000, false}};
}

// Three conversations in creation order; the newest is "Rome", the active one "Soup".
void writeThreeConversations(const StateFixture &f) {
    // The minutes 10, 30 and 20 make the order by time (Rome, Chat 3, Soup) differ from the order
    // of creation, so a list that is not sorted is noticed. "Chat 3" has no messages on purpose,
    // for the preview of an empty conversation.
    const QList<ChatSession> sessions{
        made(u"1"_s, u"Soup"_s, 10,
             {{u"m1"_s, u"Soup?"_s, true}, {u"m2"_s, u"Tomato soup:\nboil tomatoes"_s, false}}),
        made(u"2"_s, u"Rome"_s, 30, {{u"m3"_s, u"A trip to Rome"_s, true}}),
        made(u"3"_s, u"Chat 3"_s, 20),
    };
    // The sessions are stored as a string that itself holds JSON, not as a nested array.
    // renamingInPlace() relies on this when it searches the saved string for a title.
    const QJsonObject store{
        {u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(sessions))},
        {u"active_session_id"_s, u"1"_s},
    };
    f.writeStore(QJsonDocument(store).toJson());
}

// A type defined in QML gets a suffix to its class name, so only the beginning is compared. The
// order of child items says nothing about their place on screen, hence the sorting by scene
// position.
QList<QQuickItem *> rowsTopDown(QQuickItem *sidebar) {
    auto rows = findItems(sidebar, [](QQuickItem *item) {
        return QByteArray(item->metaObject()->className()).startsWith("SessionRow") &&
               isShown(item);
    });
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({}).y() < b->mapToScene({}).y();
    });
    return rows;
}

// Buttons that are not shown are passed over, so a button of the hidden layout is not returned for
// a name both layouts might use.
QQuickItem *iconButton(QQuickItem *root, const QString &name) {
    return findItem(root, [&](QQuickItem *item) {
        return item->property("accessibleName").toString() == name && isShown(item);
    });
}

// Without a label of that text the colour is invalid, which does not equal a theme colour, so the
// comparison fails.
QColor textColour(QQuickItem *row, const QString &text) {
    QQuickItem *label = findItem(row, [&](QQuickItem *item) {
        return item->inherits("QQuickText") && item->property("text").toString() == text;
    });
    return label ? label->property("color").value<QColor>() : QColor();
}

enum Layout { Full, Compact, Neither };

// Which of the two layouts shows; never both.
Layout layoutShown(QQuickItem *sidebar) {
    const bool rail = isShown(findByObjectName(sidebar, u"sidebarCompact"_s));
    const bool full = isShown(findByObjectName(sidebar, u"sidebarFull"_s));
    // Equal flags mean that none or both are shown. Both cases come out as Neither, and a test
    // that expects Full or Compact fails on either.
    return rail == full ? Neither : rail ? Compact : Full;
}

} // namespace

class SidebarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test and after each data row. The stores and the palette are
    // shared by the whole process, so one row set to dark would otherwise colour the next.
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    void beforeTheRestoreThereAreNoChats() {
        // This state is never started, so it stands for the moment before the saved chats are in.
        // The width is not given either, which shows the sidebar's own 280.
        ChatScreenState state;
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}});
        QVERIFY(sidebar);
        QCOMPARE(sidebar->width(), 280.0);
        QVERIFY(isShown(findItem(sidebar, [](QQuickItem *item) {
            return item->property("text").toString() == u"No chats yet"_s;
        })));
    }

    void rowsNewestFirstWithTheActiveMarked_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rowsNewestFirstWithTheActiveMarked() {
        QFETCH(bool, dark);
        StateFixture f;
        writeThreeConversations(f);
        QVERIFY(f.startAndWait());
        PremiumTheme::setPalette(dark ? PremiumThemePalette::dark : PremiumThemePalette::light);
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, f.state.get(), {{u"height"_s, 600}});
        QVERIFY(sidebar);

        // The rows appear some time after mounting, so their number is waited for before one
        // snapshot of them is taken.
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 3);
        const auto rows = rowsTopDown(sidebar);
        QStringList titles;
        for (QQuickItem *row : rows)
            titles << row->property("title").toString();
        QCOMPARE(titles, (QStringList{u"Rome"_s, u"Chat 3"_s, u"Soup"_s}));
        // The message is "Tomato soup:" and "boil tomatoes" on two lines, and the preview is the
        // first line alone. The conversation without messages shows a prompt instead.
        QCOMPARE(rows[2]->property("preview").toString(), u"Tomato soup:"_s);
        QCOMPARE(rows[1]->property("preview").toString(), u"Start chatting"_s);

        const PremiumTheme &theme = *PremiumTheme::instance();
        QCOMPARE(textColour(rows[2], u"Soup"_s), theme.accent());
        QCOMPARE(textColour(rows[0], u"Rome"_s), theme.textPrimary());
        auto *activeBox = rows[2]->property("background").value<QQuickItem *>();
        auto *otherBox = rows[0]->property("background").value<QQuickItem *>();
        // The border of the active row is the one colour here that depends on the palette by rule:
        // the accent in light, the accented surface in dark. The title has the accent in both.
        QCOMPARE(
            activeBox->property("border").value<QObject *>()->property("color").value<QColor>(),
            dark ? theme.surfaceAccent() : theme.accent());
        QCOMPARE(otherBox->property("border").value<QObject *>()->property("color").value<QColor>(),
                 theme.border());
        QCOMPARE(otherBox->property("color").value<QColor>(), theme.cardGlass());
    }

    void aTapOpensAndSavesTheCrossDeletes() {
        StateFixture f;
        writeThreeConversations(f);
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}});
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 3);

        clickAt(rowsTopDown(sidebar)[0], {40, 20});
        QCOMPARE(state.conversations()->activeSessionId(), u"2"_s);
        QCOMPARE(state.conversations()->messageCount(), 1);
        // Saving may come after the click has been handled, so the file is read again until the
        // new id is in it.
        QTRY_COMPARE(f.savedStore().value(u"active_session_id"_s).toString(), u"2"_s);
        // Opening does not move the row.
        QCOMPARE(rowsTopDown(sidebar)[0]->property("title").toString(), u"Rome"_s);

        // The cross of another row deletes it without opening it.
        clickItem(findByObjectName(rowsTopDown(sidebar)[2], u"deleteChat"_s));
        // Row 2 is "Soup", which was active at the start but no longer is since the click on
        // "Rome". Deleting it must therefore leave the active id alone.
        QCOMPARE(state.conversations()->sessions().size(), 2);
        QCOMPARE(state.conversations()->activeSessionId(), u"2"_s);
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 2);
    }

    void layoutByWidth_data() {
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("compact");
        // The border lies at 180 pixels: 180 still shows the full layout, 179 the rail. A
        // collapsed sidebar shows the rail whatever its width, as the row with 280 checks.
        QTest::newRow("full width") << false << 280.0 << false;
        QTest::newRow("just wide enough") << false << 180.0 << false;
        QTest::newRow("just too narrow") << false << 179.0 << true;
        QTest::newRow("collapsed, still wide") << true << 280.0 << true;
        QTest::newRow("rail") << true << 64.0 << true;
    }
    void layoutByWidth() {
        QFETCH(bool, collapsed);
        QFETCH(qreal, width);
        QFETCH(bool, compact);
        ChatScreenState state;
        // Set before mounting, so the sidebar is built in this state and no change of width is
        // under way when the layout is read.
        state.settings()->setSidebarCollapsed(collapsed);
        ControlHarness h;
        QQuickItem *sidebar =
            h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}, {u"width"_s, width}});
        QVERIFY(sidebar);
        QCOMPARE(layoutShown(sidebar), compact ? Compact : Full);
    }

    void collapsingAndExpanding() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}});
        QCOMPARE(sidebar->width(), 280.0);

        clickItem(iconButton(sidebar, u"Collapse"_s));
        QVERIFY(state.settings()->sidebarCollapsed());
        // The rail shows at once, while the width is still on its way down.
        QVERIFY(sidebar->width() > 180);
        QCOMPARE(layoutShown(sidebar), Compact);
        QTRY_COMPARE(sidebar->width(), 64.0);

        clickItem(iconButton(sidebar, u"Expand"_s));
        QVERIFY(!state.settings()->sidebarCollapsed());
        // Frame by frame while it grows: the full layout only from 180 pixels on.
        int framesSeen = 0;
        // Bounded to 200 rounds of 5 ms, so a width that stops growing fails the comparison after
        // the loop and does not hang the test.
        while (sidebar->width() < 280 && framesSeen < 200) {
            // No events run between reading the layout and reading the width, so both belong to
            // the same moment of the animation.
            QCOMPARE(layoutShown(sidebar), sidebar->width() < 180 ? Compact : Full);
            QTest::qWait(5);
            ++framesSeen;
        }
        QCOMPARE(sidebar->width(), 280.0);
        QCOMPARE(layoutShown(sidebar), Full);
    }

    void bothNewButtonsStartAConversation() {
        StateFixture f;
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}});

        // Lets the clock move on, so the new conversation is later than the one from the start and
        // has to be the top row.
        QTest::qWait(2);
        clickItem(findButton(sidebar, u"New"_s));
        // Started without a store, the state has one conversation, so the button makes the second,
        // and its title counts on as "Chat 2".
        QCOMPARE(state.conversations()->sessions().size(), 2);
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 2);
        QVERIFY(rowsTopDown(sidebar)[0]->property("active").toBool());
        QCOMPARE(rowsTopDown(sidebar)[0]->property("title").toString(), u"Chat 2"_s);

        state.settings()->setSidebarCollapsed(true);
        QTest::qWait(2);
        QQuickItem *mini = findByObjectName(sidebar, u"new-chat-mini"_s);
        QVERIFY(isShown(mini));
        clickItem(mini);
        QCOMPARE(state.conversations()->sessions().size(), 3);
        // New conversations go to the end of sessions(), although they are shown at the top, so
        // the last entry must be the active one.
        QCOMPARE(state.conversations()->activeSessionId(),
                 state.conversations()->sessions().constLast().id);
    }

    void searchNarrowsTheListAndEscClearsIt() {
        StateFixture f;
        writeThreeConversations(f);
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}});
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 3);

        // From the folded rail too: the sidebar opens and the field takes the keys.
        state.settings()->setSidebarCollapsed(true);
        QTRY_COMPARE(sidebar->width(), 64.0);
        // The keys are sent to the window and not to an item, since the search field does not show
        // in the rail.
        QTest::keyClick(h.window(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(!state.settings()->sidebarCollapsed());
        QTRY_COMPARE(h.window()->activeFocusItem()->objectName(), u"searchField"_s);
        // "Soup" is found through its message text, as its title does not contain the word, and
        // capitals make no difference.
        typeKeys(h.window(), u"TOMATO"_s);
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 1);
        QCOMPARE(rowsTopDown(sidebar)[0]->property("title").toString(), u"Soup"_s);
        // The line under the title is where the words were found.
        QCOMPARE(rowsTopDown(sidebar)[0]->property("preview").toString(),
                 u"Tomato soup: boil tomatoes"_s);

        // Typed after what is already in the field, so the search is now for "TOMATOzzz", which is
        // in no conversation.
        typeKeys(h.window(), u"zzz"_s);
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 0);
        QVERIFY(isShown(findItem(sidebar, [](QQuickItem *item) {
            return item->property("text").toString() == u"No matches"_s;
        })));

        QTest::keyClick(h.window(), Qt::Key_Escape);
        // With the query gone the previews also go back from the place of the match to the first
        // line of the message.
        QCOMPARE(state.conversations()->searchQuery(), QString());
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 3);
        QCOMPARE(rowsTopDown(sidebar)[2]->property("preview").toString(), u"Tomato soup:"_s);
    }

    void renamingInPlace() {
        StateFixture f;
        writeThreeConversations(f);
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}});
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 3);
        QQuickItem *rome = rowsTopDown(sidebar)[0];
        // The field is part of the row and exists while it is hidden, so one pointer serves the
        // whole test and isShown() tells whether a rename is going on.
        QQuickItem *field = findByObjectName(rome, u"renameField"_s);

        // F2 on the focused row; Esc leaves the title as it was.
        rome->forceActiveFocus();
        QTest::keyClick(h.window(), Qt::Key_F2);
        QVERIFY(isShown(field));
        QVERIFY(field->hasActiveFocus());
        // The whole title is selected when the field opens, so typing replaces it and does not add
        // to it.
        QCOMPARE(field->property("selectedText").toString(), u"Rome"_s);
        typeKeys(h.window(), u"Paris"_s);
        QTest::keyClick(h.window(), Qt::Key_Escape);
        QVERIFY(!isShown(field));
        // Index 1 is "Rome" in creation order, although its row is at the top.
        QCOMPARE(state.conversations()->sessions().at(1).title, u"Rome"_s);

        // From the row's menu; an empty name is refused and the field stays open.
        clickAt(rome, {40, 20});
        QTest::mouseClick(h.window(), Qt::RightButton, {}, rome->mapToScene({60, 20}).toPoint());
        QQuickItem *renameItem = nullptr;
        // The menu opens later and not inside the sidebar, so the search starts from the window's
        // content and is repeated. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((renameItem = findButton(h.window()->contentItem(), u"Rename (F2)"_s)));
        clickItem(renameItem);
        QTRY_VERIFY(field->hasActiveFocus());
        // The title is selected again, so a single Backspace empties the field.
        QTest::keyClick(h.window(), Qt::Key_Backspace);
        QTest::keyClick(h.window(), Qt::Key_Enter);
        QVERIFY(isShown(field));
        QCOMPARE(state.conversations()->sessions().at(1).title, u"Rome"_s);
        // The newline at the end acts as Enter, so the field closes without a further key.
        typeKeys(h.window(), u"Roman holiday\n"_s);
        QVERIFY(!isShown(field));
        QCOMPARE(state.conversations()->sessions().at(1).title, u"Roman holiday"_s);
        QVERIFY(state.conversations()->sessions().at(1).renamed);
        QCOMPARE(rowsTopDown(sidebar)[0]->property("title").toString(), u"Roman holiday"_s);
        QTRY_VERIFY(f.savedStore()
                        .value(u"chat_sessions"_s)
                        .toString()
                        .contains(u"\"title\":\"Roman holiday\""_s));
    }

    // A row's menu asks for the instructions of its conversation; once set, the line under the
    // header shows them while that conversation is on screen.
    void instructionsFromTheRowMenu() {
        StateFixture f;
        writeThreeConversations(f);
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}});
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 3);
        // Row 1 is "Chat 3", which is not the active conversation: the menu has to act on the row
        // under the mouse.
        QQuickItem *row = rowsTopDown(sidebar)[1];
        const QString id = row->property("sessionId").toString();
        // The signal is declared in QML, so there is no C++ member to point to and it is named by
        // its text signature.
        QSignalSpy wanted(sidebar, SIGNAL(instructionsWanted(QString)));
        QTest::mouseClick(h.window(), Qt::RightButton, {}, row->mapToScene({60, 20}).toPoint());
        QQuickItem *item = nullptr;
        QTRY_VERIFY((item = findButton(h.window()->contentItem(), u"Instructions…"_s)));
        clickItem(item);
        QTRY_COMPARE(wanted.size(), 1);
        QCOMPARE(wanted.first().first().toString(), id);

        // A second window with the line alone, sharing the state with the sidebar. A change made
        // through either is seen in both.
        ControlHarness below;
        QQuickItem *line = below.mount(u"InstructionsLine.qml"_s, &state, {{u"width"_s, 600}});
        QVERIFY(line);
        state.conversations()->openSession(id);
        // The conversation is on screen but has no instructions yet, so the line stays hidden.
        QVERIFY(!isShown(line));
        state.conversations()->setInstructions(id, u"Answer in German\nbriefly"_s);
        QVERIFY(isShown(line));
        QCOMPARE(line->property("instructions").toString(), u"Answer in German\nbriefly"_s);
        // Opens "Rome", which has no instructions; the line must follow the active conversation
        // and not the last text set.
        state.conversations()->openSession(
            rowsTopDown(sidebar)[0]->property("sessionId").toString());
        QVERIFY(!isShown(line));
    }

    void undoBringsADeletedRowBack() {
        StateFixture f;
        writeThreeConversations(f);
        QVERIFY(f.startAndWait());
        ChatScreenState &state = *f.state;
        ControlHarness h;
        QQuickItem *sidebar = h.mount(u"Sidebar.qml"_s, &state, {{u"height"_s, 600}});
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 3);

        // "Soup" is deleted while it is the active conversation, the harder case for undo: it must
        // come back in its old place by time and be active again.
        clickItem(findByObjectName(rowsTopDown(sidebar)[2], u"deleteChat"_s));
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 2);
        QQuickItem *notice = findByObjectName(sidebar, u"undoNotice"_s);
        QVERIFY(isShown(notice));
        QCOMPARE(notice->property("text").toString(), u"Deleted “Soup”"_s);
        // The button is looked for inside the notice, which must still be shown at this point; it
        // goes away once the undo is done.
        clickItem(findByObjectName(notice, u"undoDelete"_s));
        QTRY_COMPARE(rowsTopDown(sidebar).size(), 3);
        QCOMPARE(rowsTopDown(sidebar)[2]->property("title").toString(), u"Soup"_s);
        QVERIFY(rowsTopDown(sidebar)[2]->property("active").toBool());
        QVERIFY(!isShown(notice));
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // Comes after the application object and before the first test, since the tests load QML right
    // away.
    setUpApplication(app);
    SidebarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sidebar.moc"
