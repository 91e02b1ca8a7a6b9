// Renders the main states of the chat screen offscreen into PNG files, one per state, for a
// person to look at. Each state is a fresh start of the real screen with its own preference
// store, talking to a loopback model server.
#include "appsetup.h"
#include "attachscenes.h"
#include "chatjson.h"
#include "chatscreenstate.h"
#include "codescenes.h"
#include "composer.h"
#include "controlharness.h"
#include "conversationlist.h"
#include "generation.h"
#include "generationrequests.h"
#include "linkactions.h"
#include "loopbackmodelserver.h"
#include "modelcatalogue.h"
#include "modelscenes.h"
#include "preferencestore.h"
#include "premiumtheme.h"
#include "replyscenes.h"
#include "scrollcontroller.h"
#include "settings.h"
#include "settingsfolder.h"
#include "sidebarscenes.h"
#include "statestore.h"
#include "uilanguage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The program turns a list of scenes into PNG files. main() sets up one loopback server and walks
// the list from scenes(); render() writes a preference store from the scene's fields, starts the
// QML application on it, waits for the store and the model list, runs the scene's act and grabs
// the window. The acts drive the running screen through its state objects, its QML items or key
// presses. The server, the interface language and the theme values are shared by all scenes, so
// the order of the list matters and render() puts the theme back at its end.
struct Scene {
    // Serves three purposes: the PNG's file name, the language prefix read by languageOf(), and
    // the text that main()'s second argument is matched against. Two scenes of the same name would
    // write the same file.
    QString name;
    bool dark = false;
    // With an empty list render() writes no session keys at all, which gives the welcome scenes.
    // Otherwise the second session is the one on screen, or the first if there is no second.
    QList<ChatSession> sessions;
    // In device-independent pixels, as QWindow::resize() takes them; the grabbed image is larger
    // where the device pixel ratio is above 1.
    QSize size{1200, 800};
    // Runs once the screen has started and the model list has come from the loopback server.
    std::function<void(ChatScreenState &, QQuickWindow &)> act;
};

// A scene whose name starts with a translation's name and a dash ("de-settings-light") shows the
// screen in that language, the others in English.
QString languageOf(const QString &sceneName) {
    // The dash is part of the match, so a name that merely begins with the same letters is not
    // taken for a translation: "de-settings-light" gives "de", while "demo-light" would not.
    for (const QString &language : uiTranslations()) {
        if (sceneName.startsWith(language + u'-'))
            return language;
    }
    // The null string stands for English; render() relies on this when it compares the language it
    // asked for with the one it got.
    return {};
}

ChatMessage message(const QString &text, bool isUser) {
    return ChatMessage{timeBasedId(), text, isUser};
}

// Builds a session that was last touched `minutesAgo` minutes before the call. The id is the same
// moment in milliseconds, so sessions of one list need different ages to be sure of different ids:
// 2 and 90 minutes lie 5,280,000 apart.
ChatSession session(const QString &title, QList<ChatMessage> messages, int minutesAgo) {
    Timestamp at = Timestamp::now();
    // The cast comes before the multiplication because the product soon outgrows a 32-bit int: 300
    // minutes are 18,000,000,000 microseconds, and the limit is passed from 36 minutes on.
    at.microsSinceEpoch -= qint64(minutesAgo) * 60'000'000;
    return ChatSession{QString::number(at.millisSinceEpoch()), title, std::move(messages), at};
}

// The order carries meaning: render() opens the second session, so the code reply is what most
// acts work on. The third session has no messages, and the ages of 300, 2 and 90 minutes are
// deliberately not in order of time.
QList<ChatSession> sampleConversations() {
    // Adjacent literals are joined before the prefix and suffix apply, so the u at the start and
    // the _s at the end cover all the pieces and the result is one QString.
    const QString reply =
        u"Here is a small function that reverses a string in **Python**:\n\n"
        "```python\ndef reverse(text: str) -> str:\n    return text[::-1]\n\n"
        "print(reverse(\"Lumora\"))\n```\n\n"
        "And the same in C++, using the standard library:\n\n"
        "```cpp\n#include <algorithm>\n#include <string>\n\n"
        "std::string reverse(std::string s) {\n    std::reverse(s.begin(), s.end());\n"
        "    return s;\n}\n```\n\nBoth run in linear time."_s;
    return {
        session(u"Packing list for a weekend hike in the Alps in late September"_s,
                {message(u"What should I pack for a weekend hike?"_s, true),
                 message(u"Layers, water, a map and snacks.\nAlso sunscreen."_s, false)},
                300),
        session(u"Reverse a string"_s,
                {message(u"How do I reverse a string in Python and C++?"_s, true),
                 message(reply, false)},
                2),
        session(u"Chat 3"_s, {}, 90),
    };
}

// One conversation whose reply uses most of Markdown: the rendering of each kind of block.
QList<ChatSession> markdownConversation() {
    // The blank lines inside the text separate the Markdown blocks; without them neighbouring
    // blocks could run together. The .invalid domain is reserved and never resolves, so neither
    // the link nor the image leads anywhere.
    const QString reply =
        u"## A short tour\n\nParagraph text with **strong**, *emphasis*, `inline code` and a "
        "[link](https://example.invalid/).\nA soft break joins this line.\n\n"
        "### Lists\n\n- first point\n- second point\n  - nested point\n\n"
        "1. one\n2. two\n\n> A quoted remark.\n\n"
        "| Name | Value |\n|---|---|\n| alpha | 1 |\n| beta | 2 |\n\n---\n\n"
        "An image stays its alt text: ![a diagram](https://example.invalid/d.png), and "
        "<b>raw HTML</b> stays text.\n\n#### Heading 4\n\nThe end."_s;
    // A single session still ends up on screen, because render() picks index 1 % 1, which is 0.
    return {session(
        u"Markdown tour"_s,
        {message(u"Show me what replies can look like."_s, true), message(reply, false)}, 1)};
}

// The sample conversations, the one on screen with instructions.
QList<ChatSession> instructedConversations() {
    QList<ChatSession> sessions = sampleConversations();
    // Index 1 is the session render() makes active out of three (1 % 3 = 1). Instructions on
    // another one would not show in the instructions scenes.
    sessions[1].instructions =
        u"Answer in German. You are a code reviewer: point out edge cases first."_s;
    return sessions;
}

// A reply with a link whose host only looks like a well-known one.
QList<ChatSession> linkConversation() {
    const QString reply =
        u"You can reset it on the [support page](https://\u0430pple.com/support/reset?step=1), "
        "or read the [release notes](https://example.org/notes) first."_s;
    // The session with the reply comes second because that is the one render() opens (1 % 2 = 1).
    // The first has the same title and only the question.
    return {session(u"Resetting a password"_s, {message(u"Where do I reset it?"_s, true)}, 5),
            session(u"Resetting a password"_s,
                    {message(u"Where do I reset it?"_s, true), message(reply, false)}, 1)};
}

// Closed between calls; deadEndpoint() opens it just long enough to learn a port number.
QTcpServer closedPort;

// A base URL where nothing listens, so the model list fails and the status line shows.
QString deadEndpoint() {
    // Port 0 lets the operating system choose a free port, so no fixed number has to be unused on
    // the machine.
    if (!closedPort.isListening())
        closedPort.listen(QHostAddress::LocalHost, 0);
    // Read before close(), since serverPort() gives 0 once the server no longer listens.
    const quint16 port = closedPort.serverPort();
    // With the listener gone, a connection to the port is normally refused at once, so the failure
    // shows quickly and does not wait for a timeout.
    closedPort.close();
    return u"http://127.0.0.1:%1"_s.arg(port);
}

// Returns true only when the PNG was saved. A language that cannot be set, a store that cannot be
// written, QML that does not load or a store that is not restored within five seconds ends the
// scene with false. The waits for the model list are not checked: after a timeout the picture is
// taken with what is there.
bool render(const Scene &scene, loopback::ModelServer &server, const QString &outDir) {
    const QString language = languageOf(scene.name);
    // Called for English scenes too, so that one that follows a Japanese scene is switched back.
    // For "en" the call has to report an empty language, which compares equal to the null string
    // from languageOf().
    if (useUiLanguage({language.isEmpty() ? u"en"_s : language}) != language)
        return false;
    // Declared before the engine, so it is destroyed after it: the folder is removed only when the
    // QML application using it is gone.
    QTemporaryDir config;
    // Has to come before defaultPath() is asked and before the engine loads, so that both the file
    // written here and the application's own store use this scene's folder.
    setSettingsFolder(config.path());
    const QString storePath = PreferenceStore::defaultPath();
    // QFile::open() creates the file but not the folders above it.
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    QJsonObject store{{u"is_dark_theme"_s, scene.dark}, {u"ollama_endpoint"_s, server.baseUrl()}};
    if (!scene.sessions.isEmpty()) {
        // The sessions go in as JSON text inside a string value, not as a nested array.
        store.insert(u"chat_sessions"_s, QString::fromUtf8(sessionsToJson(scene.sessions)));
        // Picks the second session when there is one: 3 sessions give 1, 2 give 1, and 1 gives 0.
        // The check for an empty list above also keeps the remainder from dividing by zero.
        store.insert(u"active_session_id"_s, scene.sessions.at(1 % scene.sessions.size()).id);
    }
    QFile file(storePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(store).toJson());
    // Closing flushes the buffered text to disk; the application reads this file as soon as the
    // engine loads it below.
    file.close();

    QQmlApplicationEngine engine;
    // Lets the engine find QML modules in the resources built into the program.
    engine.addImportPath(u"qrc:/"_s);
    engine.load(QUrl(u"qrc:/Lumora/app/Main.qml"_s));
    // load() returns nothing; an empty list of root objects is how a QML error shows.
    if (engine.rootObjects().isEmpty())
        return false;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    auto *state = window ? window->findChild<ChatScreenState *>() : nullptr;
    // One check covers two failures: a root object that is not a window leaves `state` null as
    // well.
    if (!state)
        return false;
    window->resize(scene.size);
    // The spy is set up before the event loop runs again, so a signal that arrives through the
    // loop is not missed. wait() runs that loop and counts only what is emitted while it waits.
    QSignalSpy restored(state->store(), &StateStore::restored);
    if (!restored.wait(5000))
        return false;
    // The first load went to the default address; the next one asks the loopback server.
    (void)QTest::qWaitFor([&] { return !state->models()->availableModels().isEmpty(); }, 6000);
    // Asked again by hand, because a non-empty list alone does not tell which address it came
    // from; the wait after it compares the names, in their order, with the server's own.
    state->models()->load();
    (void)QTest::qWaitFor([&] { return state->models()->availableModels() == server.models(); },
                          6000);

    // Scenes given {} have no act, and calling an empty std::function throws
    // std::bad_function_call.
    if (scene.act)
        scene.act(*state, *window);
    // Let animations settle and the frame be drawn.
    QTest::qWait(700);
    // Renders the window's current state and reads it back, so whatever the act opened must still
    // be open when the wait above ends.
    const QImage image = window->grabWindow();
    const QString out = outDir + u'/' + scene.name + u".png"_s;
    // The image format follows from the .png suffix. A missing or read-only output folder shows
    // here as false.
    const bool saved = image.save(out);
    qInfo().noquote() << (saved ? "wrote" : "could not write") << out;
    // Done while the temporary folder still exists and before the next scene opens a store of its
    // own in another folder.
    PreferenceStore::closeAll();
    // These theme values are static and outlive this scene's engine. Without the reset, the export
    // dialog scene, which follows one with text at 150 percent, could start from the larger text.
    PremiumTheme::setPalette(PremiumThemePalette::light);
    PremiumTheme::setTextScale(1);
    PremiumTheme::setCodeColoured(false);
    return saved;
}

// Replaces the whole prompt through the composer and sends no key presses, so a line break in the
// text stays text and is not taken for the Return key.
void typePrompt(ChatScreenState &state, const QString &text) {
    state.composer()->setText(text);
}

// Hands over all four files in one call, as a file dialog would. The last name is long enough to
// need an ellipsis.
void attach(ChatScreenState &state) {
    state.composer()->takePickedFiles({
        // fromLocalFile() adds the file scheme; a QUrl made straight from the path would have no
        // scheme and not count as a local file.
        QUrl::fromLocalFile(u"/home/sam/Documents/quarterly-report-2024-final.pdf"_s),
        QUrl::fromLocalFile(u"/home/sam/Pictures/diagram.png"_s),
        QUrl::fromLocalFile(u"/home/sam/notes.txt"_s),
        QUrl::fromLocalFile(u"/home/sam/projects/lumora/a-file-with-a-very-long-name-that-"
                            "keeps-going-and-going-well-past-the-width-of-the-bar-to-show-the-"
                            "ellipsis-at-its-end-when-the-window-is-narrow.tar.gz"_s),
    });
}

// Builds the list without touching the screen; the acts run later, from render(). By then this
// function's locals are gone, so the acts hold copies of one another. The server is held by
// reference and must outlive the returned list, which it does in main().
QList<Scene> scenes(loopback::ModelServer &server) {
    // Shared by most scenes and built once, so the ages are counted from this moment: the session
    // made 2 minutes old is older than that by the time the later scenes are drawn.
    const auto withConversations = sampleConversations();
    const auto openSettings = [](ChatScreenState &, QQuickWindow &window) {
        // The button is looked up by its label in the language of the scene, translated when the
        // act runs and not when the list is built, so the same act serves the "de-" and "ja-"
        // scenes. If no button matches, nothing is clicked and the picture shows the plain screen.
        if (QQuickItem *settings = findButton(window.contentItem(),
                                              QCoreApplication::translate("HeaderBar", "Settings")))
            clickItem(settings);
    };
    // Opened, closed with Escape and opened again: the sheet is whole each time.
    const auto reopenSettings = [openSettings](ChatScreenState &state, QQuickWindow &window) {
        // Three rounds of opening and closing, then a fourth opening that stays for the picture.
        for (int i = 0; i < 3; ++i) {
            openSettings(state, window);
            // Gives the sheet time to open, so that Escape reaches it; the wait after the key lets
            // it close before the next click.
            QTest::qWait(400);
            QTest::keyClick(&window, Qt::Key_Escape);
            QTest::qWait(400);
        }
        openSettings(state, window);
    };
    // The settings with "Same as the system" ticked: the switch shows the system's theme.
    const auto systemTheme = [openSettings](ChatScreenState &state, QQuickWindow &window) {
        openSettings(state, window);
        // The sheet is given time to open before its box is looked up and clicked.
        QTest::qWait(400);
        if (auto *box = window.findChild<QQuickItem *>(u"followSystemBox"_s))
            clickItem(box);
    };
    // The whole window's text at its largest, as Ctrl+Plus makes it.
    const auto largestText = [](ChatScreenState &state, QQuickWindow &) {
        // The settings count in percent, while PremiumTheme::setTextScale(), used in render(),
        // takes a factor with 1 as the normal size.
        state.settings()->setTextScale(150);
    };
    const auto largestTextSettings = [openSettings](ChatScreenState &state, QQuickWindow &window) {
        state.settings()->setTextScale(150);
        // The larger text moves the header's buttons, so the layout settles before the settings
        // button is clicked.
        QTest::qWait(200);
        openSettings(state, window);
    };
    // "Export as Markdown…" of the conversation on screen: Qt Quick's own save dialog with the
    // name it suggests.
    const auto exportDialog = [](ChatScreenState &state, QQuickWindow &window) {
        // The export function belongs to a QML component and is called by name. Untyped parameters
        // of QML functions are QVariants, so the id has to be wrapped as one for the call to
        // match.
        QQuickItem *transfer = findByType(window.contentItem(), "TransferDialogs");
        if (transfer)
            QMetaObject::invokeMethod(transfer, "exportMarkdown",
                                      Q_ARG(QVariant, state.conversations()->activeSessionId()));
    };
    const auto failModels = [](ChatScreenState &state, QQuickWindow &) {
        // Through the settings, as a user who typed a wrong address would.
        state.store()->saveSettings(deadEndpoint(), state.settings()->contextWindow(),
                                    state.settings()->isDarkTheme());
        (void)QTest::qWaitFor([&] { return !state.models()->status().isEmpty(); }, 6000);
    };
    const auto stream = [](ChatScreenState &state, QQuickWindow &) {
        typePrompt(state, u"Explain recursion with a short example."_s);
        // A real send to the loopback server. main() sets its stream to hold back the start of a
        // reply for ten minutes, so the generation is still waiting when the picture is taken.
        state.composer()->send();
        (void)QTest::qWaitFor([&] { return state.generation()->isGenerating(); }, 3000);
    };
    // A reply half way through arriving: finished runs, a code block still open.
    const auto streamReply = [](ChatScreenState &state, QQuickWindow &) {
        // Starts a request on the generation directly and feeds it text by hand, so what is on
        // screen does not depend on timing at the server. Nothing finishes the request, which
        // keeps the reply in its unfinished state.
        const auto request = state.generation()->startRequest();
        state.generation()->showText(
            *request, u"Recursion is a function calling itself on a **smaller** problem:\n\n"
                      "1. a base case that stops\n2. a step towards it\n\n"
                      "```python\ndef factorial(n: int) -> int:\n    if n <= 1:\n        return 1\n"
                      "    return n * factorial(n - 1)\n```\n\nThe same in C:\n\n```c\n"
                      "unsigned long factorial(unsigned n) {\n    return n <= 1 ? 1 : n * fact"_s);
        // Scrolling waits for a frame because the height of the new reply is known only once it
        // has been laid out.
        state.scrollController()->scrollToEndAfterNextFrame();
    };
    // A save that fails: a folder stands where the store file should be.
    const auto failSave = [](ChatScreenState &state, QQuickWindow &) {
        const QString path = PreferenceStore::defaultPath();
        // The file has to go first, since mkpath() cannot make a folder where a file of that name
        // stands.
        QFile::remove(path);
        // Makes the store's own path a folder, and one that is not empty.
        QDir().mkpath(path + u"/in-the-way"_s);
        // A new chat changes the conversations and so brings about the save that is to fail; the
        // wait ends as soon as the store has a notice to show.
        state.conversations()->createNewChat();
        (void)QTest::qWaitFor([&] { return !state.store()->notice().isEmpty(); }, 6000);
    };
    // The interim text of a web search, its globe in colour.
    const auto searching = [](ChatScreenState &state, QQuickWindow &) {
        // As in streamReply the request is never finished, so the interim text stays until the
        // picture is taken.
        const auto request = state.generation()->startRequest();
        state.generation()->showText(*request, Generation::searchingText());
        state.scrollController()->scrollToEndAfterNextFrame();
    };
    // The instructions of the conversation on screen, opened from the line under the header.
    const auto editInstructions = [](ChatScreenState &state, QQuickWindow &window) {
        // Looked up as a plain QObject, because all that is needed is to call a function on it by
        // name. If it is not found the act does nothing.
        if (QObject *editor = window.findChild<QObject *>(u"instructionsEditor"_s))
            QMetaObject::invokeMethod(editor, "openFor",
                                      Q_ARG(QVariant, state.conversations()->activeSessionId()));
    };
    // The confirmation of a link whose host only looks like a known one.
    const auto confirmLink = [](ChatScreenState &state, QQuickWindow &) {
        // The singleton exists once per engine, and each scene has its own engine. Asking the one
        // that owns `state` reaches the instance this window uses.
        QQmlEngine *engine = qmlEngine(&state);
        const int type = qmlTypeId("Lumora", 1, 0, "LinkActions");
        if (auto *links = engine ? engine->singletonInstance<LinkActions *>(type) : nullptr)
            links->ask(u"https://\u0430pple.com/support/reset?step=1"_s);
    };
    // The message list reached with the keyboard: the current message outlined.
    const auto listFocus = [](ChatScreenState &, QQuickWindow &window) {
        QQuickItem *list = findByType(window.contentItem(), "ChatArea");
        // Presses Tab until the list has the focus, so the act does not depend on how many
        // controls come before it. The limit of 40 ends the loop if the focus never gets there,
        // and a list that was not found skips it.
        for (int i = 0; list && i < 40 && !list->hasActiveFocus(); ++i)
            QTest::keyClick(&window, Qt::Key_Tab);
        QTest::keyClick(&window, Qt::Key_Up);
    };
    // The second link of the reply on screen reached with the keyboard.
    const auto linkReached = [](ChatScreenState &, QQuickWindow &window) {
        QQuickItem *list = findByType(window.contentItem(), "ChatArea");
        for (int i = 0; list && i < 40 && !list->hasActiveFocus(); ++i)
            QTest::keyClick(&window, Qt::Key_Tab);
        // End goes to the last message, the reply in linkConversation(). The first Tab then
        // reaches its support link and the second its release notes.
        QTest::keyClick(&window, Qt::Key_End);
        QTest::keyClick(&window, Qt::Key_Tab);
        QTest::keyClick(&window, Qt::Key_Tab);
    };
    // Edit mode: the question back in the prompt, what a send would remove faded.
    const auto edit = [](ChatScreenState &state, QQuickWindow &) {
        // Index 0 is the question of the open conversation, so the reply after it is what a send
        // would replace.
        state.composer()->beginEdit(0);
    };
    const auto collapse = [](ChatScreenState &state, QQuickWindow &) {
        state.settings()->setSidebarCollapsed(true);
    };
    const auto chips = [](ChatScreenState &state, QQuickWindow &) {
        // Files first, then a prompt of three lines, so one picture shows both the row of chips
        // and a prompt that has grown in height.
        attach(state);
        typePrompt(state, u"Summarise these files,\nthen list the open questions\nby owner."_s);
    };
    // The model list open: the marks of the models that see images and that think, and beside
    // the selector the chosen model's details button and thinking control.
    const auto modelMarks = [](ChatScreenState &state, QQuickWindow &window) {
        // This model is described in main() as thinking, which brings up the thinking control
        // beside the selector.
        state.models()->setSelectedModel(u"qwen3:8b"_s);
        // The choice changes what stands beside the selector, so the layout settles before the
        // click is aimed.
        QTest::qWait(300);
        if (QQuickItem *selector = findByType(window.contentItem(), "ModelSelector"))
            clickItem(selector);
    };
    const auto thinker = [](ChatScreenState &state, QQuickWindow &) {
        state.models()->setSelectedModel(u"qwen3:8b"_s);
    };
    const auto modelDetails = [](ChatScreenState &state, QQuickWindow &window) {
        state.models()->setSelectedModel(u"qwen3:8b"_s);
        QTest::qWait(300);
        // The label is matched in English, not translated as in openSettings, so this act fits
        // only scenes without a language prefix.
        if (QQuickItem *details = findButton(window.contentItem(), u"Model details"_s))
            clickItem(details);
    };
    // Adds to the shared server's list of models, which later scenes would see as well; its scenes
    // therefore stand at the end.
    const auto cannotSay = [&server](ChatScreenState &state, QQuickWindow &window) {
        attachscenes::cannotSay(server, state, window);
    };
    // Adapts the function to the signature of Scene::act. The answers are queued when the act
    // runs, not when the list is built, so earlier scenes cannot use them up.
    const auto models = [&server](ChatScreenState &, QQuickWindow &window) {
        modelscenes::sheet(server, window);
    };
    // The pull grows by 9.8 MB every quarter second from 604 MB. After the act's four seconds and
    // the wait in render() it is near 770 of 2,019 MB, so the bar is clearly part way.
    const auto pulling = [&server](ChatScreenState &, QQuickWindow &window) {
        modelscenes::pulling(server, window);
    };
    // The pull is answered with status 200 and the error comes as a line in the body, so the
    // failure has to be read from the stream and not from the HTTP status.
    const auto pullFailed = [&server](ChatScreenState &, QQuickWindow &window) {
        modelscenes::pullFailed(server, window);
    };
    // Stops at the question: the act clicks the delete button but never confirms.
    const auto deleteConfirmation = [&server](ChatScreenState &, QQuickWindow &window) {
        modelscenes::deleteConfirmation(server, window);
    };
    // Starts the pull through the model manager without opening the sheet, so only the selector
    // can show it.
    const auto pullMark = [&server](ChatScreenState &state, QQuickWindow &window) {
        modelscenes::pullMark(server, state, window);
    };
    // Each entry gives name, dark theme, sessions, window size and act, in the order of Scene's
    // fields. main() renders them from top to bottom against one server, so an act that changes or
    // queues something there can affect the entries after it.
    return {
        {u"model-marks-light"_s, false, withConversations, {1200, 800}, modelMarks},
        {u"model-marks-dark"_s, true, withConversations, {1200, 800}, modelMarks},
        {u"model-details-light"_s, false, withConversations, {1200, 800}, modelDetails},
        {u"model-details-dark"_s, true, withConversations, {1200, 800}, modelDetails},
        {u"model-thinking-narrow-light"_s, false, withConversations, {640, 480}, thinker},
        {u"welcome-light"_s, false, {}, {1200, 800}, {}},
        {u"welcome-dark"_s, true, {}, {1200, 800}, {}},
        {u"conversation-light"_s, false, withConversations, {1200, 800}, {}},
        {u"conversation-dark"_s, true, withConversations, {1200, 800}, {}},
        {u"streaming-light"_s, false, withConversations, {1200, 800}, stream},
        {u"streaming-dark"_s, true, withConversations, {1200, 800}, stream},
        {u"settings-light"_s, false, withConversations, {1200, 800}, openSettings},
        {u"settings-dark"_s, true, withConversations, {1200, 800}, openSettings},
        {u"settings-smallest-window-light"_s, false, withConversations, {640, 480}, openSettings},
        {u"settings-reopened-light"_s, false, withConversations, {1280, 800}, reopenSettings},
        {u"system-theme-light"_s, false, withConversations, {1200, 800}, systemTheme},
        {u"system-theme-dark"_s, true, withConversations, {1200, 800}, systemTheme},
        {u"text-150-light"_s, false, withConversations, {1200, 800}, largestText},
        {u"text-150-dark"_s, true, withConversations, {1200, 800}, largestText},
        {u"text-150-markdown-light"_s, false, markdownConversation(), {1200, 900}, largestText},
        {u"text-150-settings-light"_s, false, withConversations, {1200, 800}, largestTextSettings},
        {u"text-150-settings-dark"_s, true, withConversations, {1200, 800}, largestTextSettings},
        {u"text-150-narrow-light"_s, false, withConversations, {640, 480}, largestText},
        {u"export-dialog-light"_s, false, withConversations, {1200, 800}, exportDialog},
        {u"sidebar-collapsed-light"_s, false, withConversations, {1200, 800}, collapse},
        {u"sidebar-collapsed-dark"_s, true, withConversations, {1200, 800}, collapse},
        {u"status-retry-light"_s, false, withConversations, {1200, 800}, failModels},
        {u"status-retry-dark"_s, true, withConversations, {1200, 800}, failModels},
        {u"attachments-light"_s, false, withConversations, {1200, 800}, chips},
        {u"attachments-dark"_s, true, withConversations, {1200, 800}, chips},
        {u"narrow-light"_s, false, withConversations, {640, 480}, chips},
        {u"attachments-question-light"_s,
         false,
         withConversations,
         {1200, 800},
         attachscenes::question},
        {u"attachments-question-dark"_s,
         true,
         withConversations,
         {1200, 800},
         attachscenes::question},
        {u"attachments-not-kept-light"_s,
         false,
         attachscenes::notKept(withConversations),
         {1200, 800},
         attachscenes::askAgainNotKept},
        {u"attachments-not-kept-dark"_s,
         true,
         attachscenes::notKept(withConversations),
         {1200, 800},
         attachscenes::askAgainNotKept},
        {u"attachments-edit-light"_s,
         false,
         attachscenes::notKept(withConversations),
         {1200, 800},
         attachscenes::editWithFiles},
        {u"attachments-sent-light"_s, false, withConversations, {1200, 800}, attachscenes::sent},
        {u"attachments-sent-dark"_s, true, withConversations, {1200, 800}, attachscenes::sent},
        {u"attachments-cannot-see-light"_s,
         false,
         withConversations,
         {1200, 800},
         attachscenes::cannotSee},
        {u"attachments-cannot-see-dark"_s,
         true,
         withConversations,
         {1200, 800},
         attachscenes::cannotSee},
        {u"attachments-drop-light"_s,
         false,
         withConversations,
         {1200, 800},
         attachscenes::dropState},
        {u"attachments-drop-dark"_s, true, withConversations, {1200, 800}, attachscenes::dropState},
        {u"attachments-reading-light"_s,
         false,
         withConversations,
         {1200, 800},
         attachscenes::reading},
        {u"attachments-reading-dark"_s,
         true,
         withConversations,
         {1200, 800},
         attachscenes::reading},
        {u"attachments-shown-tip-light"_s,
         false,
         withConversations,
         {1200, 800},
         attachscenes::shownTip},
        {u"attachments-sent-narrow-light"_s,
         false,
         withConversations,
         {640, 480},
         attachscenes::sent},
        {u"settings-attachments-light"_s,
         false,
         withConversations,
         {1200, 800},
         attachscenes::settingsChoice},
        {u"settings-attachments-dark"_s,
         true,
         withConversations,
         {1200, 800},
         attachscenes::settingsChoice},
        {u"markdown-light"_s, false, markdownConversation(), {1200, 900}, {}},
        {u"save-failed-light"_s, false, withConversations, {1200, 800}, failSave},
        {u"save-failed-dark"_s, true, withConversations, {1200, 800}, failSave},
        {u"markdown-dark"_s, true, markdownConversation(), {1200, 900}, {}},
        {u"streaming-reply-light"_s, false, withConversations, {1200, 800}, streamReply},
        {u"searching-light"_s, false, withConversations, {1200, 800}, searching},
        {u"searching-dark"_s, true, withConversations, {1200, 800}, searching},
        {u"list-focus-light"_s, false, withConversations, {1200, 800}, listFocus},
        {u"list-focus-dark"_s, true, withConversations, {1200, 800}, listFocus},
        {u"edit-light"_s, false, withConversations, {1200, 800}, edit},
        {u"edit-dark"_s, true, withConversations, {1200, 800}, edit},
        {u"search-light"_s, false, withConversations, {1200, 800}, sidebarscenes::search},
        {u"search-dark"_s, true, withConversations, {1200, 800}, sidebarscenes::search},
        {u"rename-light"_s, false, withConversations, {1200, 800}, sidebarscenes::rename},
        {u"rename-dark"_s, true, withConversations, {1200, 800}, sidebarscenes::rename},
        {u"undo-light"_s, false, withConversations, {1200, 800}, sidebarscenes::undoNotice},
        {u"undo-dark"_s, true, withConversations, {1200, 800}, sidebarscenes::undoNotice},
        {u"thinking-light"_s, false, withConversations, {1200, 800}, replyscenes::thinkingStreams},
        {u"thinking-dark"_s, true, withConversations, {1200, 800}, replyscenes::thinkingStreams},
        {u"thought-folded-light"_s,
         false,
         withConversations,
         {1200, 800},
         replyscenes::thinkingFolded},
        {u"thought-folded-dark"_s,
         true,
         withConversations,
         {1200, 800},
         replyscenes::thinkingFolded},
        {u"thought-opened-light"_s,
         false,
         withConversations,
         {1200, 800},
         replyscenes::thinkingOpened},
        {u"thought-opened-dark"_s,
         true,
         withConversations,
         {1200, 800},
         replyscenes::thinkingOpened},
        {u"context-notice-light"_s,
         false,
         withConversations,
         {1200, 800},
         replyscenes::contextNotice},
        {u"context-notice-dark"_s,
         true,
         withConversations,
         {1200, 800},
         replyscenes::contextNotice},
        {u"answer-figures-light"_s,
         false,
         withConversations,
         {1200, 800},
         replyscenes::figuresShown},
        {u"answer-figures-dark"_s, true, withConversations, {1200, 800}, replyscenes::figuresShown},
        // Last: what they leave queued on the shared server touches no other scene.
        {u"models-light"_s, false, withConversations, {1200, 800}, models},
        {u"models-dark"_s, true, withConversations, {1200, 800}, models},
        {u"models-pulling-light"_s, false, withConversations, {1200, 800}, pulling},
        {u"models-pulling-dark"_s, true, withConversations, {1200, 800}, pulling},
        {u"models-pull-failed-light"_s, false, withConversations, {1200, 800}, pullFailed},
        {u"models-pull-failed-dark"_s, true, withConversations, {1200, 800}, pullFailed},
        {u"models-delete-light"_s, false, withConversations, {1200, 800}, deleteConfirmation},
        {u"models-delete-dark"_s, true, withConversations, {1200, 800}, deleteConfirmation},
        {u"models-pull-mark-light"_s, false, withConversations, {1200, 800}, pullMark},
        {u"models-selector-light"_s,
         false,
         withConversations,
         {1200, 800},
         [](ChatScreenState &, QQuickWindow &window) { modelscenes::selectorOpen(window); }},
        {u"models-selector-dark"_s,
         true,
         withConversations,
         {1200, 800},
         [](ChatScreenState &, QQuickWindow &window) { modelscenes::selectorOpen(window); }},
        {u"models-small-window-light"_s, false, withConversations, {640, 480}, models},
        {u"instructions-line-light"_s, false, instructedConversations(), {1200, 800}, {}},
        {u"instructions-line-dark"_s, true, instructedConversations(), {1200, 800}, {}},
        {u"instructions-editor-light"_s,
         false,
         instructedConversations(),
         {1200, 800},
         editInstructions},
        {u"instructions-editor-dark"_s,
         true,
         instructedConversations(),
         {1200, 800},
         editInstructions},
        {u"link-confirmation-light"_s, false, linkConversation(), {1200, 800}, confirmLink},
        {u"link-confirmation-dark"_s, true, linkConversation(), {1200, 800}, confirmLink},
        {u"link-keyboard-light"_s, false, linkConversation(), {1200, 800}, linkReached},
        {u"link-keyboard-dark"_s, true, linkConversation(), {1200, 800}, linkReached},
        {u"code-colours-light"_s, false, withConversations, {1200, 1800}, codescenes::severalShown},
        {u"code-colours-dark"_s, true, withConversations, {1200, 1800}, codescenes::severalShown},
        {u"code-colours-long-light"_s,
         false,
         withConversations,
         {1200, 800},
         codescenes::longShown},
        {u"code-colours-long-dark"_s, true, withConversations, {1200, 800}, codescenes::longShown},
        {u"code-colours-streaming-light"_s,
         false,
         withConversations,
         {1200, 800},
         codescenes::streamingShown},
        {u"code-colours-streaming-dark"_s,
         true,
         withConversations,
         {1200, 800},
         codescenes::streamingShown},
        // The screen in other languages: the longest words (German) and glyphs the bundled
        // faces lack (Japanese).
        {u"de-welcome-light"_s, false, {}, {1200, 800}, {}},
        {u"de-conversation-light"_s, false, withConversations, {1200, 800}, {}},
        {u"de-conversation-dark"_s, true, withConversations, {1200, 800}, {}},
        {u"de-settings-light"_s, false, withConversations, {1200, 800}, openSettings},
        {u"de-settings-dark"_s, true, withConversations, {1200, 800}, openSettings},
        {u"de-models-light"_s, false, withConversations, {1200, 800}, models},
        {u"de-narrow-light"_s, false, withConversations, {640, 480}, thinker},
        {u"ja-welcome-light"_s, false, {}, {1200, 800}, {}},
        {u"ja-conversation-light"_s, false, withConversations, {1200, 800}, {}},
        {u"ja-conversation-dark"_s, true, withConversations, {1200, 800}, {}},
        {u"ja-settings-light"_s, false, withConversations, {1200, 800}, openSettings},
        {u"ja-settings-dark"_s, true, withConversations, {1200, 800}, openSettings},
        {u"ja-models-dark"_s, true, withConversations, {1200, 800}, models},
        // These add a model the server does not describe to its list: keep them last.
        {u"attachments-send-anyway-light"_s, false, withConversations, {1200, 800}, cannotSay},
        {u"attachments-send-anyway-dark"_s, true, withConversations, {1200, 800}, cannotSay},
    };
}

} // namespace

// Takes an output folder and a filter, both optional. A scene that fails does not stop the rest.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    setUpApplication(app);
    // Without an argument the pictures go to "screenshots" below the current working directory.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"screenshots"_s;
    // A second argument renders only the states whose names hold it.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // Creates missing parent folders too, and does no harm if the folder is already there.
    QDir().mkpath(outDir);

    // Declared before the loop because the acts keep a reference to it.
    loopback::ModelServer server;
    // Comes before the first render(), which writes the server's base URL into the scene's store.
    server.listen();
    // The order counts: render() compares the application's list with this one, element by
    // element.
    server.setModels({u"llama3.2:latest"_s, u"qwen2.5-coder:7b"_s, u"gemma3:12b"_s, u"qwen3:8b"_s,
                      u"qwen3-vl:8b"_s});
    // As a newer server lists them: what each model can do comes with the list.
    server.describe(u"llama3.2:latest"_s,
                    {{u"completion"_s, u"tools"_s}, "llama", "3.2B", "Q4_K_M", 131072});
    // Has neither vision nor thinking, so it shows a row without those marks beside the others.
    server.describe(u"qwen2.5-coder:7b"_s,
                    {{u"completion"_s, u"tools"_s, u"insert"_s}, "qwen2", "7.6B", "Q4_K_M", 32768});
    // Vision without thinking; qwen3:8b below has it the other way round, and qwen3-vl:8b has
    // both, so the open list shows the marks alone and together.
    server.describe(u"gemma3:12b"_s,
                    {{u"completion"_s, u"vision"_s}, "gemma3", "12.2B", "Q4_K_M", 131072});
    // The model that modelMarks, thinker and modelDetails select by name; without "thinking" here
    // the scenes of the thinking control would have nothing to show.
    server.describe(
        u"qwen3:8b"_s,
        {{u"completion"_s, u"tools"_s, u"thinking"_s}, "qwen3", "8.2B", "Q4_K_M", 40960});
    server.describe(u"qwen3-vl:8b"_s, {{u"completion"_s, u"vision"_s, u"tools"_s, u"thinking"_s},
                                       "qwen3vl",
                                       "8.8B",
                                       "Q4_K_M",
                                       262144});
    server.setCapabilitiesInList(true);
    // A generation never gets its head, so the reply stays at the waiting dots.
    server.setStreamTiming(10min, 0ms);

    int failed = 0;
    for (const Scene &scene : scenes(server)) {
        // A case-sensitive match anywhere in the name: "settings" takes in "settings-light",
        // "text-150-settings-dark" and "de-settings-light". A filter that matches nothing renders
        // nothing and still ends in success.
        if (!only.isEmpty() && !scene.name.contains(only))
            continue;
        if (!render(scene, server, outDir)) {
            qWarning().noquote() << "could not render" << scene.name;
            ++failed;
        }
    }
    // Only success or failure is returned, not the count: exit statuses are commonly cut to eight
    // bits, where 256 would read as 0.
    return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
