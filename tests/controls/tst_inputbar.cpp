/*
 * Drives the QML input bar with clicks and keys sent to its window, then checks what reached the
 * chat state and a loopback model server. Nearly every test builds its own Bar, whose setUp() must
 * succeed before its accessors are used, since they search the mounted item tree. Results are read
 * back from the composer, the model catalogue, QML properties and the number of generate requests
 * the server has received. Layout, popups and network answers arrive through the event loop, so
 * such checks poll or wait instead of reading once. The theme palette and the preference stores
 * are shared between tests, so cleanup() resets them.
 */
#include "appsetup.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "generation.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "promptkeylistener.h"
#include "settings.h"
#include "testhelpers.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The input bar of a started screen whose model server is a loopback one that holds every
// generation open, so a reply stays under way.
struct Bar {
    // Members are destroyed in reverse order: the harness goes first, then the fixture with the
    // state shown in it, then the server that state talks to.
    loopback::ModelServer server;
    StateFixture f;
    ControlHarness h;
    // Null until setUp() mounts the bar; this struct never deletes it.
    QQuickItem *bar = nullptr;

    // Returns false at the first step that fails, so callers wrap it in QVERIFY. The server must
    // be listening before its address goes into the store, and the store must be written before
    // the state starts.
    bool setUp() {
        server.setModels({u"alpha"_s, u"beta"_s});
        // Ten minutes is far beyond any wait in these tests, so a reply cannot end by itself while
        // a test is looking at the Stop control.
        server.setStreamTiming(10min, 0ms);
        if (!server.listen())
            return false;
        f.writeStore(QJsonDocument(QJsonObject{{u"ollama_endpoint"_s, server.baseUrl()}}).toJson());
        if (!f.startAndWait())
            return false;
        // The start-up list went to the default address; ask the loopback server.
        if (!QTest::qWaitFor([&] { return !state().models()->availableModels().isEmpty(); }, 6000))
            return false;
        // The list asked for here must have been answered before a test queues an answer of its
        // own, or that answer would go to this request.
        const qsizetype asked = server.requestsFor("/api/tags").size();
        state().models()->load();
        // Both conditions are needed: the request count alone would pass as soon as the server saw
        // the request, before the catalogue had taken in the answer.
        if (!QTest::qWaitFor(
                [&] {
                    return server.requestsFor("/api/tags").size() > asked &&
                           state().models()->availableModels() == server.models();
                },
                6000))
            return false;
        bar = h.mount(u"InputBar.qml"_s, f.state.get(), {{u"width"_s, 900}, {u"y"_s, 300}});
        if (!bar)
            return false;
        // The result of the call is not looked at; the focus check that ends this method shows
        // whether it took effect.
        QMetaObject::invokeMethod(bar, "focusKeyListener");
        return listener()->hasActiveFocus();
    }

    ChatScreenState &state() { return *f.state; }
    QQuickWindow *window() { return h.window(); }
    // The accessors search the tree again on each call, so they hold no pointer that could go
    // stale when the QML rebuilds an item.
    QQuickItem *listener() { return findByType(bar, "PromptKeyListener"); }
    QQuickItem *field() { return findByType(bar, "QQuickTextArea"); }
    QQuickItem *send() { return findByType(bar, "SendButton"); }
    QQuickItem *selector() { return findByType(bar, "ModelSelector"); }
    QQuickItem *toggle() { return findByType(bar, "WebSearchToggle"); }
    QQuickItem *statusLine() { return findByType(bar, "StatusLine"); }
    // QML appends a generated suffix to the class names of its types, so the name is matched by
    // prefix. Hidden chips are left out: the count is what a user would see.
    QList<QQuickItem *> chips() {
        return findItems(bar, [](QQuickItem *item) {
            return QByteArray(item->metaObject()->className()).startsWith("AttachmentChip") &&
                   isShown(item);
        });
    }
    // Counts requests received, not replies finished, so a stopped reply still counts and the
    // number never goes down.
    qsizetype generations() { return server.requestsFor("/api/generate").size(); }

    // Types into the prompt field; "\n" is the Enter key.
    void type(const QString &keys) {
        // The click is skipped when the field already has focus, so a second call goes on typing
        // at the present caret.
        if (!field()->hasActiveFocus())
            clickItem(field());
        typeKeys(window(), keys);
    }

    // Starts a reply that stays under way.
    bool startReply() {
        // Must be the first send on this Bar, as it waits for exactly one request. It waits for
        // the state and the server alike, so a later stop has a connection to break.
        type(u"first question"_s);
        clickItem(send());
        return QTest::qWaitFor(
            [&] { return state().generation()->isGenerating() && generations() == 1; });
    }
};

// Counts the key presses that reach an item, that is, that no child consumed.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // Returning false passes the event on, so counting does not change how the bar handles the
        // key.
        return false;
    }
};

// A misspelt or missing property yields an invalid QColor, which differs from any valid colour, so
// the comparison fails instead of passing by accident.
QColor colourOf(QQuickItem *item, const char *name) {
    return item->property(name).value<QColor>();
}

} // namespace

// Qt Test runs each private slot as a test; a slot with the suffix _data fills the table, and its
// partner then runs once for each row.
class InputBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test and every data row, failed ones too. The test's local Bar is already
    // destroyed by then, so the stores are closed with no screen still using them.
    void cleanup() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
    }

    // The text in "keys" is typed and also compared, and its length gives the number of
    // Backspaces: "\n  hi \n" is 7 characters, so 7 presses empty the field.
    void sendFollowsTheTypedText_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing") << u""_s << false;
        QTest::newRow("spaces") << u"   "_s << false;
        QTest::newRow("spaces and line breaks") << u" \n \n"_s << false;
        QTest::newRow("one character") << u"a"_s << true;
        QTest::newRow("text between blanks") << u"\n  hi \n"_s << true;
    }
    void sendFollowsTheTypedText() {
        QFETCH(QString, keys);
        QFETCH(bool, enabled);
        Bar b;
        QVERIFY(b.setUp());
        QVERIFY(!b.send()->isEnabled());
        b.type(keys);
        // The composer holds the text exactly as typed, outer blanks included; only the decision
        // to enable Send disregards blanks.
        QCOMPARE(b.state().composer()->text(), keys);
        QCOMPARE(b.send()->isEnabled(), enabled);

        // Deleting back to blank disables it again, key by key.
        for (qsizetype i = 0; i < keys.size(); ++i)
            QTest::keyClick(b.window(), Qt::Key_Backspace);
        QVERIFY(b.state().composer()->text().isEmpty());
        QVERIFY(!b.send()->isEnabled());
        QCOMPARE(b.generations(), 0);
    }

    // Each row is one key event. It sends only as a first press of the main Enter key with Ctrl
    // held, with or without Shift or Alt, while the prompt has text that is not blank.
    void keys_data() {
        QTest::addColumn<bool>("inField"); // else the focus is on the bar's own handle
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sends");
        // Qt Test requires a value to have exactly the type its column was declared with, hence
        // the int copies and casts of these enums.
        const int press = QEvent::KeyPress;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+Enter in the field")
            << true << press << int(Qt::Key_Return) << ctrl << false << u"hello"_s << true;
        QTest::newRow("Ctrl+Enter on the bar")
            << false << press << int(Qt::Key_Return) << ctrl << false << u"hello"_s << true;
        QTest::newRow("Ctrl+Shift+Enter")
            << true << press << int(Qt::Key_Return) << int(ctrl | Qt::ShiftModifier) << false
            << u"hi"_s << true;
        QTest::newRow("Ctrl+Alt+Enter") << false << press << int(Qt::Key_Return)
                                        << int(ctrl | Qt::AltModifier) << false << u"hi"_s << true;
        // Qt has two codes: Key_Return for the main key and Key_Enter for the one on the keypad.
        // Only the first sends.
        QTest::newRow("keypad Enter with Ctrl")
            << false << press << int(Qt::Key_Enter) << int(ctrl | Qt::KeypadModifier) << false
            << u"hi"_s << false;
        QTest::newRow("Enter without Ctrl")
            << false << press << int(Qt::Key_Return) << 0 << false << u"hi"_s << false;
        QTest::newRow("Shift+Enter") << false << press << int(Qt::Key_Return)
                                     << int(Qt::ShiftModifier) << false << u"hi"_s << false;
        QTest::newRow("another key with Ctrl")
            << false << press << int(Qt::Key_S) << ctrl << false << u"hi"_s << false;
        QTest::newRow("auto-repeat")
            << false << press << int(Qt::Key_Return) << ctrl << true << u"hi"_s << false;
        QTest::newRow("key-up") << false << int(QEvent::KeyRelease) << int(Qt::Key_Return) << ctrl
                                << false << u"hi"_s << false;
        QTest::newRow("blank text")
            << true << press << int(Qt::Key_Return) << ctrl << false << u" \n\t "_s << false;
    }
    void keys() {
        QFETCH(bool, inField);
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, text);
        QFETCH(bool, sends);
        Bar b;
        QVERIFY(b.setUp());
        // Set through the composer instead of typed, so the rows that focus the bar's handle never
        // touch the field and the tab in the blank row arrives as text.
        b.state().composer()->setText(text);
        if (inField)
            clickItem(b.field());
        else
            b.listener()->forceActiveFocus();
        QVERIFY(inField ? b.field()->hasActiveFocus() : b.listener()->hasActiveFocus());
        KeyCounter reachedBar;
        // A key event that an item ignores passes up to its parent, so the filter on the bar shows
        // whether the focused handle let it through. The count is read only for presses made with
        // the focus on that handle.
        b.bar->installEventFilter(&reachedBar);
        QSignalSpy asked(qobject_cast<PromptKeyListener *>(b.listener()),
                         &PromptKeyListener::sendRequested);

        // Built by hand because QTest::keyClick() cannot set the auto-repeat flag and adds a
        // release of its own, while some rows need a lone release or a repeat.
        QKeyEvent event(QEvent::Type(type), key, Qt::KeyboardModifiers(modifiers), QString(),
                        autoRepeat);
        QGuiApplication::sendEvent(b.window(), &event);
        // sendEvent() delivers synchronously, so the signal can be counted at once. The blank row
        // expects 0 here as well: blank text is turned away before the signal, not after it.
        QCOMPARE(asked.count(), sends ? 1 : 0);
        if (sends) {
            // The request crosses a socket, so unlike the signal it has to be waited for.
            QTRY_COMPARE(b.generations(), 1);
            QCOMPARE(b.state().conversations()->messageCount(), 1);
        } else {
            // Gives a wrongly sent request time to arrive; without the pause a count of 0 would
            // prove nothing.
            QTest::qWait(50);
            QCOMPARE(b.generations(), 0);
        }
        // The listener never consumes what it was given.
        if (!inField && type == QEvent::KeyPress)
            QCOMPARE(reachedBar.presses, 1);
    }

    void holdingCtrlEnterSendsOnce() {
        Bar b;
        QVERIFY(b.setUp());
        b.type(u"once"_s);
        // One real press followed by three auto-repeats with no release between them, which is
        // what holding the key down produces.
        for (bool repeat : {false, true, true, true}) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, QString(),
                           repeat);
            QGuiApplication::sendEvent(b.window(), &down);
        }
        QTRY_COMPARE(b.generations(), 1);
        // The first request has arrived by now; the pause leaves room for a second one to show up
        // before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(b.generations(), 1);
    }

    // While a reply is under way the send control is the Stop control, in the same place;
    // it, or Esc, stops the reply. Ctrl+Enter sends nothing meanwhile.
    void whileAReplyIsUnderWay_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("the Stop control") << false;
        QTest::newRow("Esc in the prompt") << true;
    }
    void whileAReplyIsUnderWay() {
        QFETCH(bool, byEsc);
        Bar b;
        QVERIFY(b.setUp());
        // Taken in scene coordinates before the reply starts, to compare with the control's place
        // once it has become Stop.
        const QRectF sendPlace = b.send()->mapRectToScene(b.send()->boundingRect());
        QVERIFY(b.startReply());
        // The prompt is cleared by the send; the field still takes text.
        b.type(u"next"_s);
        QCOMPARE(b.state().composer()->text(), u"next"_s);
        // Stop is enabled because a reply is running; the text typed above plays no part in it.
        QVERIFY(b.send()->isEnabled());
        QCOMPARE(accessibleName(b.send()), u"Stop"_s);
        QCOMPARE(b.send()->mapRectToScene(b.send()->boundingRect()), sendPlace);
        QVERIFY(isShown(findByType(b.send(), "QQuickCanvasItem")));
        QVERIFY(isShown(findByObjectName(b.send(), u"stopSquare"_s)));
        // The prompt holds "next" at this point, so blank text cannot be the reason that nothing
        // is sent.
        QTest::keyClick(b.window(), Qt::Key_Return, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(b.generations(), 1);
        // The toggle and the selector still work.
        clickItem(b.toggle());
        QVERIFY(b.state().composer()->internetEnabled());
        QVERIFY(b.selector()->isEnabled());

        // The spy has to exist before the stop, or a hang-up noticed during the click would go
        // unrecorded.
        QSignalSpy hungUp(&b.server, &loopback::ModelServer::answerAbandoned);
        if (byEsc) {
            // The click on the toggle may have moved the focus, and Esc is meant to be pressed in
            // the prompt.
            clickItem(b.field());
            QTest::keyClick(b.window(), Qt::Key_Escape);
        } else {
            clickItem(b.send());
        }
        // QSignalSpy::wait() sees only signals that come after it is called, so the count is
        // checked first in case the connection was dropped already.
        QVERIFY(hungUp.count() == 1 || hungUp.wait(2000));
        QTRY_VERIFY(!b.state().generation()->isGenerating());
        QCOMPARE(b.generations(), 1);
        QCOMPARE(b.state().conversations()->messageCount(),
                 1); // the question; nothing came, nothing is added
        QCOMPARE(accessibleName(b.send()), u"Send message"_s);
        QVERIFY(!isShown(findByObjectName(b.send(), u"stopSquare"_s)));
        // What was typed meanwhile stays, ready to send.
        QCOMPARE(b.state().composer()->text(), u"next"_s);
        QVERIFY(b.send()->isEnabled());
    }

    // Edit mode shows above the prompt; its cross, or Esc, leaves it with the draft back.
    void editMode_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("the cross") << false;
        QTest::newRow("Esc") << true;
    }
    void editMode() {
        QFETCH(bool, byEsc);
        Bar b;
        QVERIFY(b.setUp());
        // The question has index 0, which is the index given to beginEdit() below.
        b.state().conversations()->setMessages(
            {{u"1"_s, u"old question"_s, true}, {u"2"_s, u"reply"_s, false}});
        b.type(u"draft"_s);
        // Moves the focus away from the field, so that finding it there later shows that
        // beginEdit() brought it back.
        b.listener()->forceActiveFocus();
        QQuickItem *notice = findByType(b.bar, "EditNotice");
        // The notice exists from the start and is only hidden, so this one pointer serves for the
        // whole test.
        QVERIFY(notice && !isShown(notice));

        b.state().composer()->beginEdit(0);
        QVERIFY(isShown(notice));
        // Starting the edit replaces the typed "draft" with the old question; the composer keeps
        // the draft aside and restores it on leaving.
        QCOMPARE(b.state().composer()->text(), u"old question"_s);
        QTRY_VERIFY(b.field()->hasActiveFocus());
        QQuickItem *cross = findByObjectName(notice, u"cancelEdit"_s);
        QCOMPARE(accessibleName(cross), u"Cancel edit"_s);
        QCOMPARE(cross->property("tip").toString(), u"Cancel edit (Esc)"_s);
        if (byEsc) {
            QTest::keyClick(b.window(), Qt::Key_Escape);
        } else {
            // A click is aimed from the item's geometry, so the cross needs a real size before it
            // can be hit.
            QTRY_VERIFY(cross->width() > 0 && notice->height() > 0);
            QTest::qWait(50); // the bar lays out again with the notice in it
            clickItem(cross);
        }
        QVERIFY(!isShown(notice));
        // -1 means that no message is being edited. The message count below stays at 2, since
        // leaving the edit removes nothing.
        QCOMPARE(b.state().composer()->editingIndex(), -1);
        QCOMPARE(b.state().composer()->text(), u"draft"_s);
        QCOMPARE(b.state().conversations()->messageCount(), 2);
        QVERIFY(b.field()->hasActiveFocus());
        // With nothing to leave or stop, Esc does nothing.
        QVERIFY(!b.state().composer()->leaveEditOrStop());
    }

    void enterBreaksTheLineAndATapPutsTheCaretAtTheEnd() {
        Bar b;
        QVERIFY(b.setUp());
        b.type(u"first\nsecond"_s);
        QCOMPARE(b.state().composer()->text(), u"first\nsecond"_s);
        QCOMPARE(b.generations(), 0);

        // A tap near the start of the text.
        QQuickItem *field = b.field();
        // Two pixels past the left padding is beside the first letter, where an ordinary text area
        // would put the caret near position 0.
        clickAt(field, {field->property("leftPadding").toReal() + 2, 14});
        // "first" is 5 characters, the line break 1 and "second" 6, so the end of the text is
        // position 12.
        QTRY_COMPARE(field->property("cursorPosition").toInt(), 12);
        // Start and end both equal to the caret mean that the tap selected nothing.
        QCOMPARE(field->property("selectionStart").toInt(), 12);
        QCOMPARE(field->property("selectionEnd").toInt(), 12);
    }

    void theFieldGrowsToFourLinesThenScrolls() {
        Bar b;
        QVERIFY(b.setUp());
        QQuickItem *frame = findByType(b.bar, "PromptField");
        // Measured with the prompt still empty; the check on heights[0] then shows that one line
        // of text takes no more room than none.
        const qreal oneLine = frame->height();
        QVERIFY(oneLine > 20 && oneLine < 60);
        QList<qreal> heights;
        // heights[n] belongs to n + 1 lines: heights[3] is the four-line limit, and five and six
        // lines must give that same height.
        for (int lines = 1; lines <= 6; ++lines) {
            b.state().composer()->setText(QStringList(lines, u"line"_s).join(u'\n'));
            // The frame gets its new height in a later layout pass, so the event loop has to run
            // before it is read.
            QTest::qWait(20);
            heights << frame->height();
        }
        QCOMPARE(heights[0], oneLine);
        QVERIFY(heights[1] > heights[0] && heights[2] > heights[1] && heights[3] > heights[2]);
        QCOMPARE(heights[4], heights[3]);
        QCOMPARE(heights[5], heights[3]);
        auto *flick = findByType(frame, "QQuickFlickable");
        // Content taller than its viewport is what makes the rest reachable by scrolling.
        QVERIFY(flick->property("contentHeight").toReal() > flick->height());
    }

    // A row that is not loaded uses a state that was never started, so its list stays empty. An
    // index of -1 means that no entry is current, though the face may still show a name.
    void modelSelector_data() {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("choose"); // empty: leave the choice alone
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("hintColour");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("index");
        // The server's names, then the entry that opens the Models sheet.
        const QStringList served{u"alpha"_s, u"beta"_s, u"Manage models…"_s};
        QTest::newRow("no list, nothing chosen")
            << false << u""_s << false << u"Select Model"_s << true
            << QStringList{u"No models available"_s} << -1;
        // A chosen name is shown even without a list, but in the hint colour and with the selector
        // disabled.
        QTest::newRow("no list, a name chosen")
            << false << u"llama3"_s << false << u"llama3"_s << true
            << QStringList{u"No models available"_s} << -1;
        QTest::newRow("the first name is taken")
            << true << u""_s << true << u"alpha"_s << false << served << 0;
        QTest::newRow("an offered name")
            << true << u"beta"_s << true << u"beta"_s << false << served << 1;
        // The name stays on the face, in the hint colour, and is not added to the entries.
        QTest::newRow("a name the list lacks")
            << true << u"gone"_s << true << u"gone"_s << true << served << -1;
    }
    void modelSelector() {
        QFETCH(bool, loaded);
        QFETCH(QString, choose);
        QFETCH(bool, enabled);
        QFETCH(QString, face);
        QFETCH(bool, hintColour);
        QFETCH(QStringList, entries);
        QFETCH(int, index);
        Bar b;
        // Declared before the harness so that it is destroyed after it, as the mounted bar uses
        // this state. The Bar above stays unused unless the row is loaded.
        ChatScreenState unstarted;
        ControlHarness h;
        ChatScreenState *state = &unstarted;
        QQuickItem *selector = nullptr;
        if (loaded) {
            QVERIFY(b.setUp());
            state = &b.state();
            selector = b.selector();
        } else {
            selector =
                findByType(h.mount(u"InputBar.qml"_s, state, {{u"width"_s, 900}}), "ModelSelector");
        }
        // Chosen after the bar is mounted, so the checks below also show that the selector follows
        // a later change.
        if (!choose.isEmpty())
            state->models()->setSelectedModel(choose);

        QCOMPARE(selector->isEnabled(), enabled);
        QCOMPARE(selector->property("displayText").toString(), face);
        QCOMPARE(selector->property("currentIndex").toInt(), index);
        QCOMPARE(selector->property("model").toStringList(), entries);
        auto *faceText = selector->property("contentItem").value<QQuickItem *>();
        const PremiumTheme &theme = *PremiumTheme::instance();
        QCOMPARE(colourOf(faceText, "color"),
                 hintColour ? theme.textSecondary() : theme.textPrimary());
    }

    // What the server says of the models: marks in the list, the chosen model's details a click
    // away, and for a model that thinks the choice of how much, kept in the settings.
    void modelMarksDetailsAndThinking() {
        Bar b;
        // The descriptions must be in place before setUp(), because that is where the model list
        // is fetched.
        b.server.describe(u"alpha"_s,
                          {{u"completion"_s, u"thinking"_s}, "qwen3", "8.2B", "Q4_K_M", 40960});
        b.server.describe(u"beta"_s, {{u"completion"_s, u"vision"_s}});
        b.server.setCapabilitiesInList(true);
        QVERIFY(b.setUp());
        Settings &settings = *b.state().settings();
        QQuickItem *details = findByType(b.bar, "ModelDetails");
        QQuickItem *thinking = findByType(b.bar, "ThinkingControl");
        QVERIFY(isShown(details));
        QCOMPARE(accessibleName(details), u"Model details"_s);
        QVERIFY(isShown(thinking));
        QCOMPARE(accessibleName(thinking), u"Thinking: default"_s);

        // The list: each entry names what its model can do.
        clickItem(b.selector());
        // A Qt Quick popup is a QObject and not an item, so its state is read through properties,
        // and its items are reached through contentItem.
        auto *list = b.selector()->property("popup").value<QObject *>();
        // "opened" turns true only when the opening transition has ended, so the rows are in their
        // final places.
        QTRY_VERIFY(list->property("opened").toBool());
        const auto entry = [&](const QString &name) {
            return findItem(
                list->property("contentItem").value<QQuickItem *>(),
                [&](QQuickItem *item) { return item->property("modelData").toString() == name; });
        };
        // Returns the accessible names of the visible marks in one row, so a comparison fails on
        // an extra mark as well as on a missing one.
        const auto marks = [&](QQuickItem *row) {
            QStringList names;
            for (QQuickItem *mark : findItems(row, [](QQuickItem *item) {
                     return QByteArray(item->metaObject()->className())
                                .startsWith("CapabilityMark") &&
                            isShown(item);
                 }))
                names.append(accessibleName(mark));
            return names;
        };
        QCOMPARE(marks(entry(u"alpha"_s)), QStringList{u"Thinks"_s});
        QCOMPARE(marks(entry(u"beta"_s)), QStringList{u"Sees images"_s});
        QMetaObject::invokeMethod(list, "close");
        // An open popup would take the next click, so the test waits until it is gone.
        QTRY_VERIFY(!list->property("visible").toBool());

        // The details, without the rows the server did not give.
        clickItem(details);
        QQuickItem *shown = nullptr;
        // The search starts at the window's content item because popup content is shown in the
        // window's overlay, not beneath the bar. The assignment inside the condition keeps the
        // item found by the last attempt for the check that follows.
        QTRY_VERIFY((shown = findItem(b.window()->contentItem(), [](QQuickItem *item) {
                         return item->property("text").toString() == u"40,960 tokens"_s &&
                                isShown(item);
                     })));
        QCOMPARE(accessibleName(shown), u"Context length: 40,960 tokens"_s);
        QTest::keyClick(b.window(), Qt::Key_Escape);

        // A choice is the settings' at once.
        clickItem(thinking);
        auto *choices = thinking->property("popup").value<QObject *>();
        QTRY_VERIFY(choices->property("opened").toBool());
        // Five choices while nothing has been refused; the count drops to 2 once the server
        // refuses levels.
        QCOMPARE(thinking->property("count").toInt(), 5);
        QQuickItem *off =
            findItem(choices->property("contentItem").value<QQuickItem *>(), [](QQuickItem *item) {
                // The entries of this list are maps with a "text" value, unlike the plain strings
                // of the model list.
                return item->property("modelData").toMap().value(u"text"_s) == u"Off"_s;
            });
        QVERIFY(off);
        clickItem(off);
        QCOMPARE(settings.thinkMode(), u"off"_s);
        QCOMPARE(accessibleName(thinking), u"Thinking: Off"_s);

        // Levels refused: the default and off are left, and a level chosen shows as the default.
        settings.setThinkMode(u"high"_s);
        QCOMPARE(thinking->property("displayText").toString(), u"High"_s);
        // The flag decides what is left: with true the default and "Off" remain, and the stored
        // "high", no longer on offer, shows as the default. With false, as below, no choice is
        // left and the control hides.
        b.state().models()->thinkingRefused(u"alpha"_s, true);
        QCOMPARE(thinking->property("count").toInt(), 2);
        QCOMPARE(thinking->property("displayText").toString(), u"Thinking: default"_s);
        b.state().models()->thinkingRefused(u"alpha"_s, false);
        QVERIFY(!isShown(thinking));

        // A model that does not think: no choice; its details are what the server gave.
        b.state().models()->setSelectedModel(u"beta"_s);
        QVERIFY(!isShown(thinking));
        QVERIFY(isShown(details));
    }

    void choosingAModelFromTheList() {
        Bar b;
        QVERIFY(b.setUp());
        // Nothing was chosen before, so the first name in the server's list was taken. That makes
        // "beta" below a real change.
        QCOMPARE(b.state().models()->selectedModel(), u"alpha"_s);
        clickItem(b.selector());
        auto *popup = b.selector()->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        auto *popupItem = popup->property("contentItem").value<QQuickItem *>();
        QQuickItem *beta = findItem(popupItem, [](QQuickItem *item) {
            return item->property("modelData").toString() == u"beta"_s;
        });
        QVERIFY(beta);
        clickItem(beta);
        QCOMPARE(b.state().models()->selectedModel(), u"beta"_s);
        QCOMPARE(b.selector()->property("displayText").toString(), u"beta"_s);
    }

    // A reload of the model list after a choice: the face shows the model questions go to.
    void theFaceFollowsTheChoiceAfterAReload_data() {
        // Each row starts from "beta" at index 1. With gamma, alpha, beta it moves to index 2 and
        // stays chosen; with gamma, delta it is gone, so the first name, "gamma", takes its place.
        QTest::addColumn<QStringList>("reloaded");
        QTest::addColumn<QString>("chosen"); // afterwards
        QTest::newRow("the choice moved down")
            << QStringList{u"gamma"_s, u"alpha"_s, u"beta"_s} << u"beta"_s;
        QTest::newRow("a new model first") << QStringList{u"new"_s, u"beta"_s} << u"beta"_s;
        QTest::newRow("the choice gone") << QStringList{u"gamma"_s, u"delta"_s} << u"gamma"_s;
        QTest::newRow("the same list") << QStringList{u"alpha"_s, u"beta"_s} << u"beta"_s;
    }
    void theFaceFollowsTheChoiceAfterAReload() {
        QFETCH(QStringList, reloaded);
        QFETCH(QString, chosen);
        Bar b;
        QVERIFY(b.setUp());
        // Chosen from the list, as a user does.
        clickItem(b.selector());
        auto *popup = b.selector()->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        clickItem(
            findItem(popup->property("contentItem").value<QQuickItem *>(), [](QQuickItem *item) {
                return item->property("modelData").toString() == u"beta"_s;
            }));
        QCOMPARE(b.state().models()->selectedModel(), u"beta"_s);
        // The popup has to be closed before the reload, so that the new list meets the selector at
        // rest.
        QTRY_VERIFY(!popup->property("visible").toBool());

        b.server.setModels(reloaded);
        b.state().models()->load();
        QTRY_COMPARE(b.state().models()->availableModels(), reloaded);
        QCOMPARE(b.state().models()->selectedModel(), chosen);
        // Checked before and again after the index has settled: when the entries are replaced, the
        // index may move, but the face must not show another name at either moment.
        QCOMPARE(b.selector()->property("displayText").toString(), chosen);
        QTRY_COMPARE(b.selector()->property("currentIndex").toInt(), reloaded.indexOf(chosen));
        QCOMPARE(b.selector()->property("displayText").toString(), chosen);
    }

    void webSearchToggle() {
        Bar b;
        QVERIFY(b.setUp());
        const PremiumTheme &theme = *PremiumTheme::instance();
        QQuickItem *toggle = b.toggle();
        auto *box = toggle->property("background").value<QQuickItem *>();
        QCOMPARE(toggle->property("text").toString(), u"Internet off"_s);
        QCOMPARE(colourOf(box, "color"), theme.cardGlass());
        QCOMPARE(colourOf(toggle, "tint"), theme.textSecondary());

        clickItem(toggle);
        QVERIFY(b.state().composer()->internetEnabled());
        QCOMPARE(toggle->property("text").toString(), u"Internet on"_s);
        QCOMPARE(colourOf(box, "color"), theme.accent());
        QCOMPARE(colourOf(toggle, "tint"), QColor(Qt::white));

        // The keyboard reaches it too.
        toggle->forceActiveFocus(Qt::TabFocusReason);
        // Space presses the focused control, so this second activation turns the setting off
        // again.
        QTest::keyClick(b.window(), Qt::Key_Space);
        QVERIFY(!b.state().composer()->internetEnabled());
    }

    void statusLineWithRetry_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("outline");
        QTest::addColumn<QColor>("tone");
        QTest::addColumn<QColor>("textTone");
        // QColor built from such a number ignores the top byte and is opaque, so the leading FF
        // has no effect here.
        QTest::newRow("light") << false << QColor(0xFFFFEBEE) << QColor(0xFFE57373)
                               << QColor(0xFFE53935) << QColor(0xFFD32F2F);
        QTest::newRow("dark") << true << QColor(0xFF3F1F1F) << QColor(0xFFEF4444)
                              << QColor(0xFFEF4444) << QColor(0xFFFCA5A5);
    }
    void statusLineWithRetry() {
        QFETCH(bool, dark);
        QFETCH(QColor, fill);
        QFETCH(QColor, outline);
        QFETCH(QColor, tone);
        QFETCH(QColor, textTone);
        Bar b;
        QVERIFY(b.setUp());
        QVERIFY(!isShown(b.statusLine()));
        // Switched after the bar is mounted, so the colours below must come from bindings that
        // follow the theme while it is running.
        PremiumTheme::setPalette(dark ? PremiumThemePalette::dark : PremiumThemePalette::light);

        // Queued only after setUp() has had its own list answered, so the 500 goes to the load()
        // that comes next.
        b.server.enqueue("/api/tags", loopback::ModelServer::errorAnswer(500, u"boom"_s));
        b.state().models()->load();
        // Allows 15 seconds, as the failure may take longer to show than the five that QTRY_VERIFY
        // gives by default.
        QTRY_VERIFY_WITH_TIMEOUT(isShown(b.statusLine()), 15000);
        QQuickItem *line = b.statusLine();
        const QString status = b.state().models()->status();
        QVERIFY(!status.isEmpty());
        // Found by its exact text, which ties the line on screen to the catalogue's status instead
        // of to wording repeated here.
        QQuickItem *text = findItem(line, [&](QQuickItem *item) {
            return item->inherits("QQuickText") && item->property("text").toString() == status;
        });
        QVERIFY(text);
        QCOMPARE(colourOf(text, "color"), textTone);
        QCOMPARE(colourOf(line, "color"), fill);
        // "border" is a grouped property with an object of its own, so the colour takes two steps
        // to read.
        QCOMPARE(line->property("border").value<QObject *>()->property("color").value<QColor>(),
                 outline);
        QCOMPARE(colourOf(line, "tone"), tone);
        QQuickItem *retry = findButton(line, u"Retry"_s);
        QCOMPARE(colourOf(retry, "tint"), tone);

        // On a narrow bar the whole text wraps onto more lines.
        b.bar->setWidth(300);
        QTRY_VERIFY(text->property("lineCount").toInt() > 1);
        QVERIFY(!text->property("truncated").toBool());
        b.bar->setWidth(900);

        // "Retry" asks again; this time the list comes, and the line goes.
        clickItem(retry);
        // The queued error was used up by the first load(), so this request gets the normal list,
        // and a good answer clears the status.
        QTRY_VERIFY(b.state().models()->status().isEmpty());
        QVERIFY(!isShown(b.statusLine()));
    }

    void chips() {
        Bar b;
        QVERIFY(b.setUp());
        QVERIFY(b.chips().isEmpty());
        const qreal barHeight = b.bar->height();

        // Nothing here creates these files: the test looks only at the names and the number of
        // chips.
        b.state().composer()->takePickedFiles({QUrl::fromLocalFile(u"/home/sam/a.txt"_s),
                                               QUrl::fromLocalFile(u"/home/sam/b.pdf"_s),
                                               QUrl::fromLocalFile(u"/home/sam/c.png"_s)});
        QCOMPARE(b.chips().size(), 3);
        QCOMPARE(b.chips()[1]->property("fileName").toString(), u"b.pdf"_s);
        QTRY_VERIFY(b.bar->height() > barHeight);

        // A second pick replaces the first.
        b.state().composer()->takePickedFiles({QUrl::fromLocalFile(u"/home/sam/d.md"_s)});
        QCOMPARE(b.chips().size(), 1);
        QCOMPARE(b.chips()[0]->property("fileName").toString(), u"d.md"_s);

        // Many long names wrap onto further lines; one too long for the bar is cut.
        QList<QUrl> many;
        for (int i = 0; i < 6; ++i)
            many << QUrl::fromLocalFile(u"/data/quarterly-report-of-the-team-%1.pdf"_s.arg(i));
        many << QUrl::fromLocalFile(u"/data/"_s + QString(300, u'x') + u".txt"_s);
        b.state().composer()->takePickedFiles(many);
        const auto chips = b.chips();
        QCOMPARE(chips.size(), 7);
        // The first chip lying higher than the last shows that the row has wrapped.
        QTRY_VERIFY(chips.constFirst()->y() < chips.constLast()->y());
        QVERIFY(chips.constLast()->width() <= b.bar->width());
        QQuickItem *longName = findItem(chips.constLast(), [](QQuickItem *item) {
            return item->inherits("QQuickText") && item->property("truncated").toBool();
        });
        QVERIFY(longName);

        // The cross removes its own entry; the last one gone hides the row.
        clickItem(findItem(chips[2], [](QQuickItem *item) {
            return item->property("accessibleName").toString().startsWith(u"Remove"_s);
        }));
        // The names are numbered from 0, so chips[2] is "team-2": 7 entries become 6, and none of
        // those left contains that name.
        QCOMPARE(b.state().composer()->attachedFiles().size(), 6);
        QVERIFY(!b.state().composer()->attachedFiles().join(u'|').contains(u"team-2"_s));
        // The later entries move down after each removal, so removing index 0 six times empties
        // the list.
        for (int i = 0; i < 6; ++i)
            b.state().composer()->removeAttachedFile(0);
        QVERIFY(b.chips().isEmpty());
        // With the row hidden, the bar returns to exactly the height it had before the first pick.
        QTRY_COMPARE(b.bar->height(), barHeight);
    }

    // Sent with the question, a chip shows what reading found; one that cannot go disables
    // Send and the bar says why, until it is removed.
    void aFileThatCannotGoHoldsTheSend() {
        Bar b;
        QVERIFY(b.setUp());
        // Sending attachments is switched on before the pick, since what is tested is the outcome
        // of reading the files.
        b.state().settings()->setAttachmentsSent(true);
        QTemporaryDir dir;
        QFile text(dir.filePath(u"notes.txt"_s));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hello\n");
        // Closing flushes the text to disk. "hello\n" is 6 bytes, which is the size the chip's
        // note must show.
        text.close();
        b.state().composer()->takePickedFiles(
            {QUrl::fromLocalFile(text.fileName()), QUrl::fromLocalFile(dir.filePath(u"gone"_s))});
        b.type(u"question"_s);
        const auto chips = b.chips();
        QCOMPARE(chips.size(), 2);
        // The notes appear once the files have been looked at, which need not be before the pick
        // returns, so both are polled. "gone" was never created in the temporary directory.
        QTRY_COMPARE(chips[0]->property("note").toString(), u"6 bytes"_s);
        QTRY_COMPARE(chips[1]->property("note").toString(), u"This file is no longer there"_s);
        QQuickItem *hold = findByObjectName(b.bar, u"attachmentHold"_s);
        QVERIFY(hold && isShown(hold));
        QCOMPARE(hold->property("text").toString(),
                 u"“gone” cannot be sent: This file is no longer there. Remove it to send."_s);
        QVERIFY(!b.send()->isEnabled());
        QTest::keyClick(b.window(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(b.generations(), 0);

        // Index 1 is the missing file; the readable one stays and goes out with the question.
        b.state().composer()->removeAttachedFile(1);
        QVERIFY(!isShown(hold));
        QVERIFY(b.send()->isEnabled());
        clickItem(b.send());
        QTRY_COMPARE(b.generations(), 1);
        QVERIFY(b.chips().isEmpty());
    }

    // A picture for a model the server does not describe: its chip shows its thumbnail, the bar
    // says why the question waits, Ctrl+Enter does nothing, and "Send anyway" sends it with the
    // picture.
    void aPictureWaitsForAModelThatSees() {
        Bar b;
        QVERIFY(b.setUp());
        b.state().settings()->setAttachmentsSent(true);
        QTemporaryDir dir;
        QImage picture(40, 30, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled before it is saved.
        picture.fill(Qt::red);
        const QString path = dir.filePath(u"red.png"_s);
        QVERIFY(picture.save(path, "png"));
        b.state().composer()->takePickedFiles({QUrl::fromLocalFile(path)});
        b.type(u"what is it"_s);
        QCOMPARE(b.chips().size(), 1);
        QTRY_VERIFY(isShown(findByObjectName(b.chips()[0], u"chipThumbnail"_s)));
        QQuickItem *hold = findByObjectName(b.bar, u"imageHold"_s);
        QTRY_VERIFY(hold && isShown(hold));
        // "alpha" is the model taken by default, and the server was told nothing about it; a model
        // not known to see images counts as one that cannot.
        QCOMPARE(findByObjectName(hold, u"imageHoldText"_s)->property("text").toString(),
                 u"alpha cannot read images. Choose a model marked as seeing images, or remove "
                 u"the image."_s);
        QVERIFY(!b.send()->isEnabled());
        QTest::keyClick(b.window(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(b.generations(), 0);
        QQuickItem *anyway = findButton(hold, u"Send anyway"_s);
        QVERIFY(anyway && isShown(anyway));
        clickItem(anyway);
        QTRY_COMPARE(b.generations(), 1);
        // The opening quote after the bracket shows that the array holds at least one string, so
        // an empty "images" list would not pass.
        QVERIFY(b.server.requestsFor("/api/generate").constFirst().body.contains("\"images\":[\""));
        QVERIFY(b.chips().isEmpty());
        QVERIFY(!isShown(hold));
    }

    // Ctrl+V in the prompt: a picture on the clipboard becomes a chip; text is pasted as text.
    void pastingAPictureAttachesIt() {
        Bar b;
        QVERIFY(b.setUp());
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(picture);
        // The trailing space matters: the text pasted later must follow it to give "see words".
        b.type(u"see "_s);
        QTest::keyClick(b.window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b.chips().size(), 1);
        QCOMPARE(b.chips()[0]->property("fileName").toString(), u"Pasted image.png"_s);
        // Pasting the picture leaves the prompt as it was, so the key press was used for the
        // attachment alone.
        QCOMPARE(b.state().composer()->text(), u"see "_s);

        // setText() replaces all that the clipboard held, picture included, so the next paste has
        // only text to offer and the chip count stays at 1.
        QGuiApplication::clipboard()->setText(u"words"_s);
        QTest::keyClick(b.window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b.chips().size(), 1);
        QTRY_COMPARE(b.state().composer()->text(), u"see words"_s);
    }

    void theFilesButtonOpensTheDialogAndCancelKeepsTheList() {
        Bar b;
        QVERIFY(b.setUp());
        b.state().composer()->takePickedFiles({QUrl::fromLocalFile(u"/home/sam/kept.txt"_s)});
        clickItem(findButton(b.bar, u"Files"_s));
        QObject *dialog = nullptr;
        // The dialog is a QObject and not an item, so the item search helpers would not find it.
        // It is looked up among the bar's descendants by its exact class name.
        for (QObject *child : b.bar->findChildren<QObject *>()) {
            if (QByteArray(child->metaObject()->className()) == "QQuickFileDialog")
                dialog = child;
        }
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("fileMode").toInt(), 1); // several files
        // reject() is what Cancel does in a Qt dialog, and calling it needs no native button to
        // click.
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // The file picked before is still there: a cancelled dialog does not count as a pick of
        // nothing.
        QCOMPARE(b.state().composer()->attachedFiles().size(), 1);
    }
};

// Written out instead of using QTEST_MAIN so that setUpApplication() can run once the application
// object exists and before any test mounts QML. The exit code is zero only if all tests pass.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    InputBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inputbar.moc"
