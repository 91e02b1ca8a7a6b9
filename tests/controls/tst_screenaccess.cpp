/*
 * Drives the application's main screen with simulated keys and clicks, and checks what a keyboard
 * or screen-reader user depends on: names, the Tab order, the message actions, the links in a
 * reply and where the focus ends up. The test of names and Tab order loads the screen over an
 * empty folder and puts it into one state per data row. The others go through Screen, which first
 * writes a store with two conversations and the address of a loopback server, then waits for the
 * restore and the model list. Input goes in through the window, and results are read from the
 * state objects, the items and the server's record of requests. The settings folder and the
 * preference stores are shared by the process, so they are reset between tests.
 */
#include "appsetup.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "generation.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "settings.h"
#include "settingsfolder.h"
#include "statestore.h"
#include "streamingdriver.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isControl(QQuickItem *item) {
    // The names are those of Qt's C++ base classes; inherits() finds them under any QML type
    // derived from them.
    for (const char *type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickTextArea",
                             "QQuickTextField", "QQuickSwitch"}) {
        if (item->inherits(type))
            return true;
    }
    return false;
}

// The controls a user can act on in the regions this area draws (the message list has its own
// tests); while a modal sheet is open, only the sheet's.
QList<QQuickItem *> actionableControls(QQuickWindow *window, bool modalOpen) {
    QList<QQuickItem *> controls;
    // A QML type's class name carries a generated suffix, so the regions are matched by how the
    // name begins.
    for (QQuickItem *region : findItems(window->contentItem(), [&](QQuickItem *item) {
             const QByteArray type = item->metaObject()->className();
             // A modal sheet lies in the overlay and blocks what is behind it, so the regions
             // below must not be asked for: Tab could not reach them.
             if (modalOpen)
                 return type.startsWith("QQuickOverlay");
             return type.startsWith("Sidebar") || type.startsWith("HeaderBar") ||
                    type.startsWith("InputBar");
         })) {
        controls += findItems(region, [](QQuickItem *item) {
            return isControl(item) && isShown(item) && item->isEnabled() &&
                   // Parts of a control (a combo box's inner text field) are not controls.
                   !(item->parentItem() && isControl(item->parentItem()));
        });
    }
    return controls;
}

// The real screen, its store naming a loopback model server that holds every answer open.
struct Screen {
    // Destroyed from the last member to the first: the screen goes while its server and folder
    // still exist.
    QTemporaryDir dir;
    loopback::ModelServer server;
    QQmlApplicationEngine engine;
    // Owned by the engine's root object and null until start() has loaded it.
    QQuickWindow *window = nullptr;
    ChatScreenState *state = nullptr;
    // The answer of the conversation on screen.
    QString lastReply = u"a2"_s;

    // Two saved conversations, the second on screen.
    bool start() {
        // Each step needs the one before: the folder before the path is asked for, a listening
        // server before its address is written, and the finished file before the screen loads.
        setSettingsFolder(dir.path());
        // With ten minutes in the stream's timing, a reply is still under way at every check and
        // ends when the test stops it, not by itself.
        server.setStreamTiming(std::chrono::minutes(10), std::chrono::milliseconds(0));
        if (!server.listen())
            return false;
        QDir().mkpath(QFileInfo(PreferenceStore::defaultPath()).absolutePath());
        QFile store(PreferenceStore::defaultPath());
        if (!store.open(QIODevice::WriteOnly))
            return false;
        // Both conversations carry the same time, so it cannot tell them apart; the active id
        // written below names the one on screen.
        const Timestamp now = Timestamp::now();
        const QList<ChatSession> sessions{
            {u"1"_s, u"First"_s, {{u"1"_s, u"q1"_s, true}, {u"2"_s, u"a1"_s, false}}, now},
            {u"2"_s, u"Second"_s, {{u"3"_s, u"q2"_s, true}, {u"4"_s, lastReply, false}}, now},
        };
        // The conversations go in as a string that itself holds JSON, not as a nested array.
        store.write(
            QJsonDocument(QJsonObject{
                              {u"ollama_endpoint"_s, server.baseUrl()},
                              {u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(sessions))},
                              {u"active_session_id"_s, u"2"_s},
                          })
                .toJson());
        // Flushes the file before the engine starts the code that reads it.
        store.close();
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        if (engine.rootObjects().size() != 1)
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        state = window->findChild<ChatScreenState *>();
        // The signal may arrive during the wait for the window, so the count is checked before
        // waiting for another.
        QSignalSpy restored(state->store(), &StateStore::restored);
        if (!QTest::qWaitForWindowActive(window) || !(restored.count() > 0 || restored.wait(5000)))
            return false;
        // The first list went to the default address, before the store was read.
        if (!QTest::qWaitFor([&] { return !state->models()->availableModels().isEmpty(); }, 6000))
            return false;
        // Asked again now that the stored address is known. Equality with the server's own list
        // shows that the answer came from there.
        state->models()->load();
        return QTest::qWaitFor(
            [&] { return state->models()->availableModels() == server.models(); }, 6000);
    }
    // The stores are closed afterwards by cleanup(), which runs once the test function and its
    // locals are done.
    ~Screen() { setSettingsFolder({}); }

    QQuickItem *prompt() const { return findByType(window->contentItem(), "QQuickTextArea"); }
    // False, not a crash, while there is no prompt.
    bool promptHasFocus() const { return prompt() && prompt()->hasActiveFocus(); }
};

QString describe(QQuickItem *item) {
    // For failure messages: the class name, then the text in quotes, which are empty for an item
    // without a text property.
    return QString::fromLatin1(item->metaObject()->className()) + u" \""_s +
           item->property("text").toString() + u'"';
}

} // namespace

class ScreenAccessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and every data row, so neither open stores nor a changed
    // palette reach the next one.
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    // Each row names a state that the test puts a fresh screen into; the checks after that are the
    // same for all of them, with an extra one for the edit and the undo rows.
    void everyControlIsNamedAndReachedByTab_data() {
        QTest::addColumn<QString>("setting");
        QTest::newRow("as started") << u""_s;
        QTest::newRow("with chips and a conversation") << u"chips"_s;
        QTest::newRow("sidebar collapsed") << u"collapsed"_s;
        QTest::newRow("settings sheet open") << u"sheet"_s;
        QTest::newRow("a reply under way (Stop)") << u"stop"_s;
        QTest::newRow("edit mode") << u"edit"_s;
        QTest::newRow("a delete's notice with Undo") << u"undo"_s;
        QTest::newRow("a search typed") << u"search"_s;
    }
    void everyControlIsNamedAndReachedByTab() {
        QFETCH(QString, setting);
        // No store is written and no server started here: this is the screen as a new user gets
        // it.
        QTemporaryDir dir;
        setSettingsFolder(dir.path());
        QQmlApplicationEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        auto *state = window->findChild<ChatScreenState *>();
        // Set up before the events are run, so a restore that happens while the window is
        // activated is counted.
        QSignalSpy restored(state->store(), &StateStore::restored);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(restored.count() > 0 || restored.wait(5000));

        // At start the keyboard focus is on the input bar's key listener.
        QVERIFY(window->activeFocusItem());
        QVERIFY(QByteArray(window->activeFocusItem()->metaObject()->className())
                    .startsWith("PromptKeyListener"));

        if (setting == u"chips"_s) {
            state->composer()->takePickedFiles({QUrl::fromLocalFile(u"/tmp/a.txt"_s)});
            state->composer()->setText(u"question"_s);
            // Lets the clock move on, so that the new chat is not made in the same millisecond as
            // what came before.
            QTest::qWait(2);
            state->conversations()->createNewChat();
        } else if (setting == u"collapsed"_s) {
            state->settings()->setSidebarCollapsed(true);
        } else if (setting == u"sheet"_s) {
            clickItem(findButton(window->contentItem(), u"Settings"_s));
        } else if (setting == u"stop"_s) {
            // The driver starts the reply, as this test has no model server to send one.
            StreamingDriver(state->generation()).start();
        } else if (setting == u"edit"_s) {
            state->conversations()->setMessages(
                {{u"1"_s, u"question"_s, true}, {u"2"_s, u"reply"_s, false}});
            // Index 0 is the question set just above; the reply is at 1.
            state->composer()->beginEdit(0);
        } else if (setting == u"undo"_s) {
            QTest::qWait(2);
            state->conversations()->createNewChat();
            // The chat just created is the active one, so it is the one deleted, and the notice
            // with Undo is about it.
            state->conversations()->deleteChat(state->conversations()->activeSessionId());
        } else if (setting == u"search"_s) {
            QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
            // Checked before typing, since the letters would otherwise go to whatever has the
            // focus.
            QVERIFY(window->activeFocusItem()->objectName() == u"searchField"_s);
            typeKeys(window, u"chat"_s);
            QTRY_COMPARE(state->conversations()->searchQuery(), u"chat"_s);
        }
        // Visibility decides which controls are collected, so sheets and notices get time to
        // finish appearing.
        QTest::qWait(400);

        const auto controls = actionableControls(window, setting == u"sheet"_s);
        // Guards the loops below, which would pass without checking a thing if the list were
        // empty.
        QVERIFY(controls.size() >= 5);
        for (QQuickItem *control : controls) {
            QVERIFY2(!accessibleName(control).isEmpty(), qPrintable(describe(control)));
            // Checked apart from the walk below, so a control left out of the Tab chain is told
            // from one that the focus cannot get to.
            QVERIFY2(control->activeFocusOnTab(), qPrintable(describe(control)));
        }
        if (setting == u"edit"_s) {
            const bool listed = std::any_of(controls.cbegin(), controls.cend(), [](auto *c) {
                return accessibleName(c) == u"Cancel edit"_s;
            });
            QVERIFY(listed);
        }

        // Tab goes round every one of them (none traps the focus).
        QSet<QQuickItem *> reached;
        // The focus may start anywhere, so the presses cover more than one round: five controls
        // give 3 * 5 + 10 = 25.
        for (int i = 0; i < 3 * controls.size() + 10; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            // Goes up from the focused item, as the focus can be on a part inside the control that
            // was collected.
            for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
                if (controls.contains(item))
                    reached.insert(item);
            }
        }
        for (QQuickItem *control : controls)
            QVERIFY2(reached.contains(control), qPrintable(describe(control)));
        if (setting == u"undo"_s) {
            // The undo button was among the collected controls, so the checks above covered it
            // too.
            QVERIFY(std::any_of(controls.cbegin(), controls.cend(), [](QQuickItem *control) {
                return control->objectName() == u"undoDelete"_s;
            }));
        }
        setSettingsFolder({});
    }

    // The Stop control is where Send was, named and reached with Tab while a reply streams.
    void theStopControlIsNamedAndReached() {
        Screen screen;
        QVERIFY(screen.start());
        screen.state->composer()->setText(u"question"_s);
        screen.state->composer()->send();
        QTRY_VERIFY(screen.state->generation()->isGenerating());
        // Send and Stop are one item whose name changes, so the same pointer is used before and
        // after the stop.
        QQuickItem *stop = findByType(screen.window->contentItem(), "SendButton");
        QCOMPARE(accessibleName(stop), u"Stop"_s);
        QVERIFY(stop->isEnabled() && stop->activeFocusOnTab());
        // At most 40 presses, so a button that Tab cannot reach fails the check below and does not
        // hang the test.
        for (int i = 0; i < 40 && !stop->hasActiveFocus(); ++i)
            QTest::keyClick(screen.window, Qt::Key_Tab);
        QVERIFY(stop->hasActiveFocus());
        // Space presses the button as a keyboard user would; the server would have kept the reply
        // open.
        QTest::keyClick(screen.window, Qt::Key_Space);
        QTRY_VERIFY(!screen.state->generation()->isGenerating());
        QCOMPARE(accessibleName(stop), u"Send message"_s);
    }

    // The message list's actions: "Regenerate" on the last reply alone, "Edit" on a question;
    // from the keyboard, F2 and Ctrl+R on the current message.
    void theMessageActions() {
        Screen screen;
        QVERIFY(screen.start());
        ChatScreenState &state = *screen.state;
        QQuickItem *list = findByType(screen.window->contentItem(), "ChatArea");
        QTest::qWait(100);
        // Searches anew at each call and counts visible items only, so it follows the pills as
        // they come and go.
        const auto shown = [&](const QString &name) {
            return findItems(list, [&](QQuickItem *item) {
                return item->objectName() == name && isShown(item);
            });
        };
        QCOMPARE(shown(u"regeneratePill"_s).size(), 1);
        QCOMPARE(accessibleName(shown(u"regeneratePill"_s).first()), u"Regenerate"_s);

        // Ctrl+R on the question does nothing; on the last reply it asks again.
        list->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(screen.window, Qt::Key_Home);
        // The conversation has two messages: the question at 0 and the reply at 1.
        QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
        QCOMPARE(shown(u"editPill"_s).size(), 1); // the current question shows its "Edit"
        QTest::keyClick(screen.window, Qt::Key_R, Qt::ControlModifier);
        // Gives a wrongly sent request time to reach the server before the check that there is
        // none.
        QTest::qWait(50);
        QVERIFY(screen.server.requestsFor("/api/generate").isEmpty());
        QTest::keyClick(screen.window, Qt::Key_End);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 1);
        QTest::keyClick(screen.window, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(screen.server.requestsFor("/api/generate").size(), 1);
        QTRY_VERIFY(state.generation()->isGenerating());
        // The two messages are down to the question, since the old reply is taken away before the
        // new one is complete.
        QCOMPARE(state.conversations()->messageCount(), 1); // the reply went
        QVERIFY(shown(u"regeneratePill"_s).isEmpty());
        // The focus must stay in the list, or the Escape below would not test stopping from there.
        QVERIFY(list->hasActiveFocus());
        QTest::keyClick(screen.window, Qt::Key_Escape); // stops from the list too
        QTRY_VERIFY(!state.generation()->isGenerating());

        // F2 on the question edits it: back in the prompt, which has the keys.
        list->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(screen.window, Qt::Key_Home);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
        QTest::keyClick(screen.window, Qt::Key_F2);
        // Checked at once, without a retry: the key press itself has to start the edit.
        QCOMPARE(state.composer()->editingIndex(), 0);
        QCOMPARE(state.composer()->text(), u"q2"_s);
        QTRY_VERIFY(screen.promptHasFocus());
        QTest::keyClick(screen.window, Qt::Key_Escape);
        // -1 means that no message is being edited.
        QCOMPARE(state.composer()->editingIndex(), -1);
    }

    // On a reply with links, Tab and Shift+Tab go through them (each marked as selected text and
    // named for a screen reader), Enter asks to open the one reached, and past the last the
    // keyboard goes on; moving to another message leaves the links.
    void aReplysLinksByTheKeyboard() {
        Screen screen;
        // Set before start(), which writes it into the store. The second link comes after a line
        // break, so the walk is tried across lines of one block.
        screen.lastReply =
            u"See [one](https://one.example/) and,\nafter a line, [two](mailto:a@b.example)."_s;
        QVERIFY(screen.start());
        QQuickItem *list = findByType(screen.window->contentItem(), "ChatArea");
        list->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(screen.window, Qt::Key_End);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 1);
        QQuickItem *reply = findByType(list, "ReplyBubble");
        // Both links are in this one text item, so its selection shows which of them is reached.
        QQuickItem *text = findByType(reply, "MarkdownBlock");
        QVERIFY(reply && text);
        QQuickItem *entry = reply->parentItem()->parentItem(); // the message, round its loader
        // Asks the accessibility interface again at each call, so it gives what a screen reader
        // would hear now; without an interface it gives an empty text.
        const auto description = [&] {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(entry);
            return iface ? iface->text(QAccessible::Description) : QString();
        };
        const auto marked = [&] { return text->property("selectedText").toString(); };

        // The first Tab goes to the first link and not out of the list. The focus item stays the
        // list, so the link is a state of the reply and not a focused item.
        QTest::keyClick(screen.window, Qt::Key_Tab);
        QCOMPARE(reply->property("focusedLink").toString(), u"https://one.example/"_s);
        QCOMPARE(marked(), u"one"_s);
        QCOMPARE(description(), u"Link https://one.example/"_s);
        QVERIFY(list->hasActiveFocus());

        QObject *confirmation = screen.window->findChild<QObject *>(u"linkConfirmation"_s);
        QVERIFY(confirmation);
        // Enter must lead to a question that shows the target, not straight to opening it.
        QTest::keyClick(screen.window, Qt::Key_Return);
        QTRY_VERIFY(confirmation->property("opened").toBool());
        QCOMPARE(confirmation->property("link").toString(), u"https://one.example/"_s);
        QMetaObject::invokeMethod(confirmation, "close");
        // "opened" turns false as soon as the closing starts, so the wait is for "visible", which
        // turns false when the popup is gone.
        QTRY_VERIFY(!confirmation->property("visible").toBool());
        QTRY_VERIFY(list->hasActiveFocus()); // back where it was, on the link
        QCOMPARE(marked(), u"one"_s);

        QTest::keyClick(screen.window, Qt::Key_Tab);
        QCOMPARE(reply->property("focusedLink").toString(), u"mailto:a@b.example"_s);
        QCOMPARE(marked(), u"two"_s);
        // Back from the second link to the first. The two Tabs that follow go to the second again
        // and then past it.
        QTest::keyClick(screen.window, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(reply->property("focusedLink").toString(), u"https://one.example/"_s);
        QTest::keyClick(screen.window, Qt::Key_Tab);
        QTest::keyClick(screen.window, Qt::Key_Tab); // past the last: on to the input bar
        QVERIFY(!list->hasActiveFocus());
        // Leaving the list clears all traces of the link: the address, the marked text and the
        // spoken description.
        QCOMPARE(reply->property("focusedLink").toString(), QString());
        QCOMPARE(marked(), QString());
        QCOMPARE(description(), QString());

        list->forceActiveFocus(Qt::TabFocusReason);
        // Coming back into the list starts at the first link again, not at the one left last.
        QTest::keyClick(screen.window, Qt::Key_Tab);
        QCOMPARE(marked(), u"one"_s);
        // Moves from the reply to the question, which has to drop the link even though the list
        // keeps the focus.
        QTest::keyClick(screen.window, Qt::Key_Up);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
        QCOMPARE(marked(), QString());
        QCOMPARE(reply->property("focusedLink").toString(), QString());
    }

    // Clicking a control leaves the keys in the prompt; sending, opening or creating a
    // conversation gives the prompt the focus wherever it was.
    void thePromptKeepsOrGetsTheFocus_data() {
        QTest::addColumn<QString>("action");
        // The flag also decides how the action is done: by a click from the prompt, or by a direct
        // call on the state from the list.
        QTest::addColumn<bool>("fromList"); // else the focus starts in the prompt
        QTest::newRow("web-search toggle clicked") << u"toggle"_s << false;
        QTest::newRow("send clicked") << u"send"_s << false;
        QTest::newRow("New clicked") << u"new"_s << false;
        QTest::newRow("a conversation clicked") << u"row"_s << false;
        QTest::newRow("Clear chat clicked") << u"clear"_s << false;
        QTest::newRow("model chosen") << u"model"_s << false;
        QTest::newRow("sent from elsewhere") << u"send"_s << true;
        QTest::newRow("conversation created from elsewhere") << u"new"_s << true;
        QTest::newRow("conversation opened from elsewhere") << u"row"_s << true;
    }
    void thePromptKeepsOrGetsTheFocus() {
        QFETCH(QString, action);
        QFETCH(bool, fromList);
        Screen screen;
        QVERIFY(screen.start());
        ChatScreenState &state = *screen.state;
        QQuickItem *root = screen.window->contentItem();
        // The conversation that is not on screen, so that opening it is a real change.
        const QString other = u"1"_s;
        QCOMPARE(state.conversations()->activeSessionId(), u"2"_s);
        QTest::qWait(100);
        if (fromList) {
            QQuickItem *list = findByType(root, "ChatArea");
            // The actions from the list involve no click, so the focus can reach the prompt only
            // through the action itself.
            list->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY(!screen.promptHasFocus());
        } else {
            clickItem(screen.prompt());
            QVERIFY(screen.promptHasFocus());
        }

        if (action == u"toggle"_s) {
            clickItem(findByType(root, "WebSearchToggle"));
            QVERIFY(state.composer()->internetEnabled());
        } else if (action == u"send"_s) {
            state.composer()->setText(u"ask"_s);
            if (fromList)
                state.composer()->send();
            else
                clickItem(findByType(root, "SendButton"));
            QTRY_VERIFY(state.generation()->isGenerating());
        } else if (action == u"new"_s) {
            // Taken before the action, as the check is for exactly one more conversation.
            const auto count = state.conversations()->sessions().size();
            if (fromList)
                state.conversations()->createNewChat();
            else
                clickItem(findButton(root, u"New"_s));
            QTRY_COMPARE(state.conversations()->sessions().size(), count + 1);
        } else if (action == u"row"_s) {
            if (fromList) {
                state.conversations()->openSession(other);
            } else {
                // The row is known by its session id and has to be visible, since a click needs a
                // place on the screen.
                QQuickItem *row = findItem(root, [&](QQuickItem *item) {
                    return item->property("sessionId").toString() == other && isShown(item);
                });
                QVERIFY(row);
                clickItem(row);
            }
            QTRY_COMPARE(state.conversations()->activeSessionId(), other);
        } else if (action == u"clear"_s) {
            QQuickItem *clear = findByObjectName(root, u"clearChat"_s);
            // The button may become enabled a little after the conversation is shown, and a click
            // on a disabled one would do nothing.
            QTRY_VERIFY(clear->isEnabled());
            clickItem(clear);
            QTRY_COMPARE(state.conversations()->messageCount(), 0);
        } else if (action == u"model"_s) {
            QQuickItem *selector = findByType(root, "ModelSelector");
            clickItem(selector);
            auto *popup = selector->property("popup").value<QObject *>();
            QTRY_VERIFY(popup->property("opened").toBool());
            clickItem(findItem(
                popup->property("contentItem").value<QQuickItem *>(), [&](QQuickItem *item) {
                    // The last model of the server's list is picked, and the selection is then
                    // compared with the same entry.
                    return item->property("modelData").toString() == screen.server.models().last();
                }));
            QCOMPARE(state.models()->selectedModel(), screen.server.models().last());
            // While it is up, the popup can hold the focus, so the check below waits until it has
            // gone.
            QTRY_VERIFY(!popup->property("visible").toBool());
        }

        QTRY_VERIFY2(screen.promptHasFocus(),
                     screen.window->activeFocusItem()
                         ? screen.window->activeFocusItem()->metaObject()->className()
                         : "nothing");
        // The next keys land in the prompt.
        state.composer()->setText(QString());
        // One real key shows where typing goes. The text was emptied first, so exactly "z" means
        // that the key landed in the prompt.
        QTest::keyClick(screen.window, Qt::Key_Z);
        QCOMPARE(state.composer()->text(), u"z"_s);
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // The application is set up before any test loads the screen.
    setUpApplication(app);
    ScreenAccessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenaccess.moc"
