// The screen as a screen reader sees it: Qt's accessibility interfaces over the real QML, with
// accessibility switched on as an assistive tool does.
#include "appsetup.h"
#include "chatscreenstate.h"
#include "composer.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "copyactions.h"
#include "generation.h"
#include "modelcatalogue.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "segments.h"
#include "settings.h"
#include "spokentext.h"
#include "statestore.h"
#include "streamingdriver.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main screen started from its QML with a preference store of its own.
struct Screen {
    // The environment variable is set before the engine loads, because the QML builds the state
    // while loading and the state then looks for its preferences under this directory. If the QML
    // does not load there are no root objects, window and state stay null, and started() answers
    // false instead of the test going on with null pointers.
    Screen() {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        engine.addImportPath(u"qrc:/"_s);
        engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
        if (engine.rootObjects().size() != 1)
            return;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        state = window->findChild<ChatScreenState *>();
    }
    // This body runs before the members are destroyed, so the stores are closed while their
    // directory still exists. The palette and the environment variable belong to the whole
    // process, so both are put back for the next Screen.
    ~Screen() {
        PreferenceStore::closeAll();
        PremiumTheme::setPalette(PremiumThemePalette::light);
        qunsetenv("XDG_CONFIG_HOME");
    }
    // The spy counts from its creation on. Waiting for the window runs the event loop, so the
    // signal may arrive during that wait; the count is looked at first because wait() would then
    // sit out its 15 s for a second signal and fail.
    bool started() {
        if (!state)
            return false;
        QSignalSpy restored(state->store(), &StateStore::restored);
        // A loaded machine has been seen to need more than the default 5 s to activate a window.
        return QTest::qWaitForWindowActive(window, 15000) &&
               (restored.count() > 0 || restored.wait(15000));
    }
    QQuickItem *list() const { return findByType(window->contentItem(), "ChatArea"); }

    // Declared before the engine, so it is destroyed after it: members go in reverse order, and
    // the directory outlives the QML objects that use it.
    QTemporaryDir dir;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    ChatScreenState *state = nullptr;
};

// The object behind QML's Accessible properties is a QObject child of the item. Its class is
// private to Qt Quick, so it is recognised by class name and read through its properties. Null
// means the item has none.
QObject *accessibleAttached(QQuickItem *item) {
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

// Ignoring is taken to cover a whole subtree: the walk starts at the item itself and one ignored
// ancestor is enough.
bool isIgnored(QQuickItem *item) {
    for (; item; item = item->parentItem()) {
        if (QObject *attached = accessibleAttached(item);
            attached && attached->property("ignored").toBool())
            return true;
    }
    return false;
}

// The text an item draws, if it is a text item.
QString shownText(QQuickItem *item) {
    // The document gives the text as drawn, with the formatting resolved, where the text property
    // may hold markup. A TextArea comes through here as well, since inherits() follows the base
    // classes.
    if (item->inherits("QQuickTextEdit")) {
        const auto *document = item->property("textDocument").value<QQuickTextDocument *>();
        return document ? document->textDocument()->toPlainText() : QString();
    }
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput"))
        return item->property("text").toString();
    return {};
}

// The type names are tested with inherits(), so types derived from them in QML count too. A tap
// handler is a child object of the item and not a base class, which is why the children are
// searched separately.
bool takesInput(QQuickItem *item) {
    for (const char *type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickTextArea",
                             "QQuickTextField", "QQuickSwitch", "QQuickMouseArea"}) {
        if (item->inherits(type))
            return true;
    }
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickTapHandler"))
            return true;
    }
    return false;
}

// isVisible() already takes the parents into account, but opacity() is the item's own value: a
// label with opacity 1 inside a panel with opacity 0 is not drawn. Hence the walk up through the
// parents.
bool isDrawn(QQuickItem *item) {
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() == 0)
            return false;
    }
    // Inside the window (a list's items out of its view are not drawn).
    const QRectF inScene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // The scene starts at the window's top left corner, so a rectangle from the origin with the
    // window's size is the visible part. An item without width or height intersects nothing and
    // counts as not drawn.
    return inScene.intersects(QRectF(QPointF(), item->window()->size()));
}

// Every interface a screen reader reaches going down from the window, in reading order.
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &out) {
    // A parent is added before its children, so the first entry is the interface the walk started
    // from, and below() relies on this to leave it out. The interfaces belong to Qt's
    // accessibility cache: nothing here deletes them, and they are valid only while their objects
    // live.
    out.append(iface);
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *child = iface->child(i))
            collect(child, out);
    }
}

// For failure messages: the role comes as its number in QAccessible::Role, so a button named Copy
// reads as 43 "Copy".
QString describe(QAccessibleInterface *iface) {
    return u"%1 \"%2\""_s.arg(int(iface->role())).arg(iface->text(QAccessible::Name));
}

QString describe(QQuickItem *item) {
    return QString::fromLatin1(item->metaObject()->className()) + u" \""_s +
           shownText(item).left(60) + u'"';
}

// The interfaces under `iface` (itself excluded).
QList<QAccessibleInterface *> below(QAccessibleInterface *iface) {
    QList<QAccessibleInterface *> all;
    collect(iface, all);
    all.removeFirst();
    return all;
}

// Null when no interface has both the role and the name. The result can be handed to
// messageNames() as it is, which takes null for an empty list.
QAccessibleInterface *messageList(QAccessibleInterface *root) {
    QList<QAccessibleInterface *> all;
    collect(root, all);
    for (QAccessibleInterface *iface : all) {
        if (iface->role() == QAccessible::List && iface->text(QAccessible::Name) == u"Messages"_s)
            return iface;
    }
    return nullptr;
}

// Only direct children with the ListItem role count; other children of the list are passed over.
// With a null list the result is empty, so a comparison with the expected names fails in the
// ordinary way.
QStringList messageNames(QAccessibleInterface *list) {
    QStringList names;
    for (int i = 0; list && i < list->childCount(); ++i) {
        QAccessibleInterface *item = list->child(i);
        if (item->role() == QAccessible::ListItem)
            names.append(item->text(QAccessible::Name));
    }
    return names;
}

// The whole text an interface gives through its text interface.
QString textOf(QAccessibleInterface *iface) {
    QAccessibleTextInterface *text = iface->textInterface();
    // Lines of a document come with paragraph separators.
    return text ? text->text(0, text->characterCount()).replace(QChar::ParagraphSeparator, u'\n')
                : QString();
}

// Compares whole names and returns the first match in reading order, so "Copy" does not find "Copy
// text".
QAccessibleInterface *findNamed(const QList<QAccessibleInterface *> &in, const QString &name) {
    for (QAccessibleInterface *iface : in) {
        if (iface->text(QAccessible::Name) == name)
            return iface;
    }
    return nullptr;
}

// The sentence with its space has 32 characters, so 20 of them without the last space make 639.
// The first 299 hold nine sentences (288) and "Please read" (11). The next word would end at 304,
// past the limit of 300, which is where the expected name is cut.
const QString kLongQuestion = u"Please read this long question. "_s.repeated(20).trimmed();
// The newline at the end belongs to the code: the test compares the text of the block with this
// string exactly.
const QString kCode = u"for i in range(3):\n    print(i)\n"_s;
const QString kCodeReply =
    u"Here is one:\n\n```python\n"_s + kCode + u"```\n\nIt prints **three** lines."_s;

// The second message has asterisks typed by the user, which are read as they stand, while those
// around "three" in the reply are formatting and are not read. The test reaches messages by
// position: 0 is the long question, 2 the reply.
QList<ChatMessage> codeConversation() {
    return {{u"1"_s, kLongQuestion, true},
            {u"2"_s, u"Show me a loop in *Python*."_s, true},
            {u"3"_s, kCodeReply, false}};
}

// itemAtIndex belongs to the list view and is called by name, as its class is private. A view
// builds only some of its items, so null is a normal answer for a message far from the visible
// part and callers have to check for it.
QQuickItem *itemAt(QQuickItem *list, int index) {
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                              Q_ARG(int, index));
    return item;
}

// The item is in the list's view: whole, or from its top when it is taller than the view.
bool isInView(QQuickItem *list, QQuickItem *item) {
    // Half a pixel is allowed for rounding. In a view 600 high, an item from 0 to 900 passes
    // because it cannot fit and its top shows; one from 100 to 650 fails because it could have
    // been shown whole; one starting at -10 fails in any case.
    const QRectF r = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
    const bool topShown = r.top() >= -0.5 && r.top() < list->height();
    return topShown && (r.bottom() <= list->height() + 0.5 || r.height() > list->height());
}

// Five messages, most of them taller than a third of the view: the list has to scroll.
QList<ChatMessage> fiveMessages() {
    QString longReply;
    for (int i = 1; i <= 12; ++i)
        longReply += u"Paragraph %1 of the first answer, long enough to fill a line or two of "
                     "the bubble it is drawn in.\n\n"_s.arg(i);
    longReply += u"```sh\nls -la\n```\n\nThat is all."_s;
    // The kinds differ for the copy checks: index 1 has prose on both sides of a code block, index
    // 3 has code alone, index 4 is plain user text.
    return {{u"1"_s, u"First question"_s, true},
            {u"2"_s, longReply, false},
            {u"3"_s, u"Second question,\n"_s + u"on many lines\n"_s.repeated(12), true},
            {u"4"_s, u"```sh\necho only code\n```"_s, false},
            {u"5"_s, u"Last question"_s, true}};
}

} // namespace

// Each test and data row builds its own Screen and drops it at the end. Two must not be alive
// together, since they would share the environment variable, the preference stores and the
// palette.
class ScreenReadingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // This switch is for the whole process. everythingShownIsRead() turns it off for its "late
    // reader" row and on again within that row, so the keyboard test still finds it on.
    void initTestCase() { QAccessible::setActive(true); }

    // Every visible item that shows text or takes input is read with a name and a role, and
    // the messages are read in order, each as one item.
    void everythingShownIsRead_data() {
        // "setting" is the key by which the test picks what to do to the screen. "messages" holds
        // the expected names in order, and an empty list leaves out that comparison, as in the
        // rows where a sheet or a popup is open.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("messages");
        const QString welcome =
            u"Assistant: 👋 Welcome to Lumora AI Chat! Select your model, toggle internet, and "
            "start chatting for a premium experience."_s;
        const QString answer = u"Assistant: Here is one: Code, python. It prints three lines."_s;
        // Cut before the word that would pass 300 characters.
        const QString longName = u"You: "_s + kLongQuestion.left(299) + QChar(0x2026);
        const QStringList conversation{longName, u"You: Show me a loop in *Python*."_s, answer};
        QTest::newRow("as started") << u""_s << QStringList{welcome};
        // This branch ends by creating a new chat, so the welcome message is again the only one
        // expected.
        QTest::newRow("with chips and a conversation") << u"chips"_s << QStringList{welcome};
        QTest::newRow("sidebar collapsed") << u"collapsed"_s << QStringList{welcome};
        QTest::newRow("settings sheet open") << u"sheet"_s << QStringList{};
        QTest::newRow("context window choices open") << u"windows"_s << QStringList{};
        QTest::newRow("model choices open") << u"models"_s << QStringList{};
        QTest::newRow("a conversation with a code reply") << u"code"_s << conversation;
        QTest::newRow("a conversation, the reader started after it")
            << u"late reader"_s << conversation;
        // In the four reply rows one item follows the three messages. It shows the waiting status,
        // the search status, the text so far or the error. In the last case the error is read in
        // place of the "Half of" that had already come.
        QTest::newRow("reply waiting")
            << u"waiting"_s << (conversation + QStringList{u"Assistant is writing"_s});
        QTest::newRow("reply searching")
            << u"searching"_s << (conversation + QStringList{u"Searching the web"_s});
        QTest::newRow("reply streaming")
            << u"streaming"_s << (conversation + QStringList{u"Assistant: Half of"_s});
        QTest::newRow("reply failed")
            << u"failed"_s << (conversation + QStringList{u"Error: Connection error: refused"_s});
    }
    void everythingShownIsRead() {
        QFETCH(QString, setting);
        QFETCH(QStringList, messages);
        // An assistive tool may start listening while the screen is up.
        QAccessible::setActive(setting != u"late reader"_s);
        // Built after the switch above, so in the "late reader" row the QML comes up while
        // accessibility is off.
        Screen screen;
        QVERIFY(screen.started());
        ChatScreenState &state = *screen.state;
        const QStringList streaming{u"waiting"_s, u"searching"_s, u"streaming"_s, u"failed"_s};

        if (setting == u"chips"_s) {
            state.composer()->takePickedFiles({QUrl::fromLocalFile(u"/tmp/a.txt"_s)});
            state.composer()->setText(u"question"_s);
            QTest::qWait(2);
            state.conversations()->createNewChat();
        } else if (setting == u"collapsed"_s) {
            state.settings()->setSidebarCollapsed(true);
        } else if (setting == u"sheet"_s || setting == u"windows"_s) {
            clickItem(findButton(screen.window->contentItem(), u"Settings"_s));
            // Gives the sheet time to open. Its combo box is then looked for inside the overlay,
            // where Qt Quick Controls places popups, and not in the page behind it.
            QTest::qWait(400);
            if (setting == u"windows"_s)
                clickItem(findByType(findByType(screen.window->contentItem(), "QQuickOverlay"),
                                     "QQuickComboBox"));
        } else if (setting == u"models"_s) {
            // The choices can be read only once there are models, so the selector is clicked after
            // the catalogue has some. Without any within 8 s the test fails here.
            QVERIFY(QTest::qWaitFor([&] { return !state.models()->availableModels().isEmpty(); },
                                    8000));
            clickItem(findByType(screen.window->contentItem(), "ModelSelector"));
        } else if (setting == u"code"_s || setting == u"late reader"_s ||
                   streaming.contains(setting)) {
            state.conversations()->setMessages(codeConversation());
        }
        if (setting == u"late reader"_s) {
            // The messages are on screen for a moment with accessibility off, so the reader starts
            // after them. The names expected are the same as in the "code" row.
            QTest::qWait(100);
            QAccessible::setActive(true);
        }
        if (streaming.contains(setting)) {
            // A reply goes through its stages in order and each row stops at its own: "waiting"
            // after start, "searching" after the status, "streaming" after the first text.
            // "failed" receives text first, so that the error replaces something.
            StreamingDriver reply(state.generation());
            reply.start();
            if (setting == u"searching"_s)
                reply.show(Generation::searchingText());
            if (setting == u"streaming"_s || setting == u"failed"_s)
                reply.receive(u"Half of"_s);
            if (setting == u"failed"_s)
                reply.fail(u"Connection error: refused"_s);
        }
        // Sheets, popups and new list items need time to settle; the positions and interfaces read
        // below are a single snapshot.
        QTest::qWait(400);

        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(screen.window);
        QVERIFY(root);
        QList<QAccessibleInterface *> all;
        collect(root, all);
        // Maps an object to its interface, so that an item can be asked whether a screen reader
        // reaches it. Interfaces without an object share the null key, which is never looked up.
        QHash<QObject *, QAccessibleInterface *> read;
        for (QAccessibleInterface *iface : all)
            read.insert(iface->object(), iface);

        // Counts the items that were really compared. Without the minimum of five below, a blank
        // screen would pass, as the loop would skip everything.
        int checked = 0;
        const auto items =
            findItems(screen.window->contentItem(), [](QQuickItem *) { return true; });
        // Needed for the rows with the sheet: the page behind it is still drawn, but its items are
        // not expected to be read.
        QList<QQuickItem *> overlayItems;
        if (QQuickItem *overlay = findByType(screen.window->contentItem(), "QQuickOverlay"))
            overlayItems = findItems(overlay, [](QQuickItem *) { return true; });
        for (QQuickItem *item : items) {
            const QString text = shownText(item).trimmed();
            if ((text.isEmpty() && !takesInput(item)) || !isDrawn(item) || isIgnored(item))
                continue;
            // Under a modal sheet only the sheet is read.
            if ((setting == u"sheet"_s || setting == u"windows"_s) && !overlayItems.contains(item))
                continue;
            // Climbs to the nearest item the reader reaches. A label inside a button is normally
            // not reached itself, so the button has to speak for it. Arriving at null means that
            // nobody reads the item.
            QQuickItem *reader = item;
            while (reader && !read.contains(reader))
                reader = reader->parentItem();
            QVERIFY2(reader, qPrintable(u"not read: "_s + describe(item)));
            QAccessibleInterface *iface = read.value(reader);
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(u"no name: "_s + describe(item)));
            QVERIFY2(iface->role() != QAccessible::NoRole && iface->role() != QAccessible::Client,
                     qPrintable(u"no role: "_s + describe(item)));
            // Text read by an item around it is in that item's name or description.
            if (reader != item && !text.isEmpty()) {
                // The first 40 characters are enough, so a name that shortens a long text still
                // passes. Case is ignored, as a label may be drawn in other letters than it is
                // named.
                const QString said = name + u' ' + iface->text(QAccessible::Description);
                QVERIFY2(said.contains(text.left(40), Qt::CaseInsensitive),
                         qPrintable(describe(item) + u" read as "_s + describe(iface)));
            }
            ++checked;
        }
        QVERIFY(checked >= 5);

        // The messages, in order, one item each; during the sheet the list is behind it.
        if (!messages.isEmpty())
            QCOMPARE(messageNames(messageList(root)), messages);
        if (setting == u"windows"_s) {
            // The popup was open when the interfaces were collected, so a choice that is not read
            // fails here with its number.
            for (int n : Settings::contextWindowOptionsList)
                QVERIFY2(findNamed(all, u"%1 messages"_s.arg(n)), qPrintable(QString::number(n)));
        }
        if (setting != u"code"_s)
            return;

        // Each message's whole text is read through its text interface; a code block says its
        // language and gives its code; the copy controls keep their names.
        QAccessibleInterface *list = messageList(root);
        // The comparison of names above has already ended the test if the list was not found, so
        // the list is used without a check.
        const QList<QAccessibleInterface *> first = below(list->child(0));
        // The name of this message is cut at 300 characters; its text interface has to give all
        // 639.
        QVERIFY(std::any_of(first.begin(), first.end(), [](QAccessibleInterface *iface) {
            return textOf(iface) == kLongQuestion;
        }));
        const QList<QAccessibleInterface *> reply = below(list->child(2));
        QAccessibleInterface *code = findNamed(reply, u"Code, python"_s);
        QVERIFY(code);
        const QList<QAccessibleInterface *> inCode = below(code);
        QVERIFY(std::any_of(inCode.begin(), inCode.end(),
                            [](QAccessibleInterface *iface) { return textOf(iface) == kCode; }));
        QVERIFY(findNamed(inCode, u"Copy"_s));
        QAccessibleInterface *copyText = findNamed(reply, u"Copy text"_s);
        QVERIFY(copyText);
        QCOMPARE(copyText->role(), QAccessible::Button);
        // Collects the prose of the reply: text editors read as static text that are neither the
        // code block's child nor deeper inside it. The runs are joined with a bar, so a phrase
        // split over two of them would not be found.
        QStringList runs;
        for (QAccessibleInterface *iface : reply) {
            if (iface->role() == QAccessible::StaticText &&
                iface->object()->inherits("QQuickTextEdit") && iface->parent() != code &&
                !below(code).contains(iface))
                runs.append(textOf(iface).trimmed());
        }
        QVERIFY2(runs.join(u'|').contains(u"Here is one:"_s), qPrintable(runs.join(u'|')));
        QVERIFY2(runs.join(u'|').contains(u"It prints three lines."_s),
                 qPrintable(runs.join(u'|')));
    }

    // Tab reaches the list; Up/Down/Home/End move the current message, which the list shows
    // with an outline; Ctrl+C copies it as its copy control would; Tab goes on to the input bar.
    void theMessageListIsUsedFromTheKeyboard() {
        Screen screen;
        QVERIFY(screen.started());
        QQuickWindow *window = screen.window;
        ChatScreenState &state = *screen.state;
        const QList<ChatMessage> messages = fiveMessages();
        state.conversations()->setMessages(messages);
        QQuickItem *list = screen.list();
        QVERIFY(list);
        QTest::qWait(100);

        // The number of Tab presses is bounded, so a list that cannot be reached fails the check
        // below and does not hang the test.
        for (int i = 0; i < 40 && !list->hasActiveFocus(); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(list->hasActiveFocus());
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);

        // Which message is current, shown, outlined, and focused for a screen reader.
        const auto verifyCurrent = [&](int index) {
            // The index may follow the key a little later, hence the retry. The checks after it
            // look once, so the scrolling, the outline and the focus must already agree with the
            // index.
            QTRY_COMPARE(list->property("currentIndex").toInt(), index);
            QQuickItem *item = itemAt(list, index);
            QVERIFY(item);
            QVERIFY2(isInView(list, item), qPrintable(QString::number(index)));
            // Messages that are not built at the moment give null and are skipped; among the built
            // ones exactly the current one may have its outline visible.
            for (int i = 0; i < messages.size(); ++i) {
                if (QQuickItem *other = itemAt(list, i))
                    QCOMPARE(findByObjectName(other, u"focusOutline"_s)->isVisible(), i == index);
            }
            // The list is a focus scope: it reports active focus while the item that has the keys
            // is the current message. That is why the focused interface is a ListItem and not the
            // List.
            QAccessibleInterface *focused =
                QAccessible::queryAccessibleInterface(window->activeFocusItem());
            QVERIFY(focused);
            QCOMPARE(focused->role(), QAccessible::ListItem);
            QVERIFY(focused->state().focused);
            QCOMPARE(focused->text(QAccessible::Name),
                     SpokenText::ofMessage(messages.at(index).content, messages.at(index).isUser));
        };
// A failed QVERIFY inside the lambda returns from the lambda only. The macro asks afterwards
// whether the test has failed and returns from the test itself, and the do/while makes it a single
// statement.
#define VERIFY_CURRENT(index)                                                                      \
    do {                                                                                           \
        verifyCurrent(index);                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
        // Reached with Tab, the current message is the one at the bottom of the view.
        const int atBottom = list->property("currentIndex").toInt();
        // A list view without a current item has the index -1.
        QVERIFY(atBottom >= 0);
        VERIFY_CURRENT(atBottom);

        QTest::keyClick(window, Qt::Key_Home);
        VERIFY_CURRENT(0);
        QTest::keyClick(window, Qt::Key_Up); // stays at the first
        VERIFY_CURRENT(0);
        QTest::keyClick(window, Qt::Key_Down);
        VERIFY_CURRENT(1);
        // Message 1 is shown from its top here, so bringing message 2 into view must move the
        // content further down.
        const qreal scrolledTo = list->property("contentY").toReal();
        QTest::keyClick(window, Qt::Key_Down);
        VERIFY_CURRENT(2);
        QVERIFY(list->property("contentY").toReal() > scrolledTo);
        QTest::keyClick(window, Qt::Key_End);
        VERIFY_CURRENT(4);
        QTest::keyClick(window, Qt::Key_Down); // stays at the last
        VERIFY_CURRENT(4);

        // Ctrl+C: the user's text as it stands; a reply without its code; a reply of code only
        // copies nothing, as its "Copy text" does.
        QGuiApplication::clipboard()->clear();
        // The clipboard was emptied first, so the text found can only come from this key press.
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), messages.at(4).content);
        QCOMPARE(notices.size(), 1);
        QTest::keyClick(window, Qt::Key_Up);
        VERIFY_CURRENT(3);
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        // There is no event to wait for when nothing should happen. The test lets 50 ms pass and
        // the count must still be 1.
        QTest::qWait(50);
        QCOMPARE(notices.size(), 1);
        QTest::keyClick(window, Qt::Key_Home);
        QTest::keyClick(window, Qt::Key_Down);
        VERIFY_CURRENT(1);
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        // The expected text is the twelve paragraphs and "That is all.", without the ls block
        // between them.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(),
                     Reply::_extractNonCodeText(messages.at(1).content));
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.last().constFirst().toString(), u"Text copied"_s);

        // Messages built again on the way back up are still read in order.
        QStringList inOrder;
        for (const ChatMessage &m : messages)
            inOrder.append(SpokenText::ofMessage(m.content, m.isUser));
        const QStringList read =
            messageNames(messageList(QAccessible::queryAccessibleInterface(window)));
        QVERIFY(!read.isEmpty());
        // The list may have only part of its messages built. If those read are messages 1 to 3,
        // from is 1 and they are compared with the three expected names starting there, so a gap
        // or a swap fails.
        const auto from = inOrder.indexOf(read.constFirst());
        QCOMPARE(read, inOrder.mid(from, read.size()));

        // Tab leaves the list for the input bar; the outline goes with the focus.
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(!list->hasActiveFocus());
        QQuickItem *inputBar = findByType(window->contentItem(), "InputBar");
        QVERIFY(inputBar);
        // The focus has to be on an item inside the input bar; isAncestorOf() is false for the bar
        // itself.
        QVERIFY(inputBar->isAncestorOf(window->activeFocusItem()));
        QVERIFY(!findByObjectName(itemAt(list, 1), u"focusOutline"_s)->isVisible());
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // The setup is done once, after the application object exists and before any test loads QML.
    setUpApplication(app);
    ScreenReadingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenreading.moc"
