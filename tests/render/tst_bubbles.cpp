/*
 * Loads single bubbles and code blocks from short QML texts into a window and checks what they
 * show, how large they are and what they copy. Where an item needs the chat's objects, a test
 * makes a ChatScreenState, hands some of them over through stateObjects as initial properties, and
 * then works on items found by their objectName. The streaming tests push text into the state's
 * generation through a StreamingDriver and watch the bubble follow. Plain checks read what must
 * hold at once, while the QTRY ones wait for what arrives through the event loop. The palette and
 * the clipboard are shared by the whole process, so a test must set or compare them knowing what
 * ran before.
 */
#include "chatscreenstate.h"
#include "copyactions.h"
#include "generation.h"
#include "keptfiles.h"
#include "messagelistmodel.h"
#include "premiumtheme.h"
#include "qmlharness.h"
#include "replycontentmodel.h"
#include "streamingdriver.h"
#include "streamingreply.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A code block 500 wide, made as a reply makes it.
QQuickItem *loadCodeBlock(QmlHarness &harness, const QString &code, const QString &language) {
    // The code goes in as initial properties and not as part of the QML text, so line feeds and
    // quotes in it need no escaping. hasLanguage follows from language here, so the two cannot
    // disagree.
    return harness.load(
        "import Lumora\nCodeBlock { width: 500 }",
        {{u"code"_s, code}, {u"language"_s, language}, {u"hasLanguage"_s, !language.isEmpty()}});
}

// Scene coordinates match the window's own because load() parents the item to the window's content
// item, so the result can be used directly as a click position. It depends on the item's present
// size, so ask for it after layout.
QPointF centreOf(QQuickItem *item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// Maps the whole rectangle, so it works however deeply the item is nested below `in`, where adding
// x and width would only hold for a direct child.
qreal rightEdgeIn(QQuickItem *item, QQuickItem *in) {
    return item->mapRectToItem(in, QRectF(0, 0, item->width(), item->height())).right();
}

} // namespace

class BubblesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row. Tests below leave the dark palette set,
    // and without this reset the colours seen by the next one would depend on the order of the
    // tests.
    void init() { PremiumTheme::setPalette(PremiumThemePalette::light); }

    void codeBlockHeader_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("no language: no label") << u""_s;
        QTest::newRow("label unchanged, spaces and capitals") << u"Objective C"_s;
    }

    void codeBlockHeader() {
        QFETCH(QString, language);
        QmlHarness harness;
        QQuickItem *card = loadCodeBlock(harness, u"int x;"_s, language);
        QVERIFY(card);
        auto *label = harness.find("languageLabel");
        auto *pill = harness.find("copyPill");
        QCOMPARE(label->isVisible(), !language.isEmpty());
        if (!language.isEmpty())
            QCOMPARE(harness.find("languageText")->property("text").toString(), language);
        // The pill sits at the right end of the header either way.
        QVERIFY(card->width() - rightEdgeIn(pill, card) <= 12);
        // The check above alone would also pass for a pill reaching past the card, since the gap
        // would then be negative. Together they demand a gap above 0 and of at most 12.
        QVERIFY(rightEdgeIn(pill, card) < card->width());
    }

    void codeIsNeverWrappedAndScrollsSideways() {
        const QString longLine = u"let x = "_s + QString(300, u'a') + u";"_s;
        QmlHarness harness;
        QQuickItem *card = loadCodeBlock(harness, u"a\n"_s + longLine + u"\nb"_s, {});
        QVERIFY(card);
        auto *codeView = harness.find("codeView");
        auto *codeText = harness.find("codeText");
        // lineCount counts wrapped lines too, so exactly 3 for "a", the line of 309 characters and
        // "b" shows that the long one was not broken.
        QCOMPARE(codeText->property("lineCount").toInt(), 3);
        QVERIFY(codeView->property("contentWidth").toReal() > codeView->width() * 2);
        QCOMPARE(codeView->property("contentX").toReal(), 0.0);

        // A sideways wheel turn over the code scrolls it inside the card; the card stays put.
        const qreal cardHeight = card->height();
        // The same point serves as local and global position of the event, which is delivered
        // straight to the window.
        const QPointF at = centreOf(codeView);
        // The movement is purely horizontal, and a negative value scrolls towards the end of the
        // line, so contentX must grow from 0. An angle of -240 is two notches of an ordinary
        // wheel.
        QWheelEvent wheel(at, at, QPoint(-120, 0), QPoint(-240, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&harness.window, &wheel);
        // Retried because the view may move only over the next frames. The card is compared after
        // that, once the scrolling has really begun.
        QTRY_VERIFY(codeView->property("contentX").toReal() > 0);
        QCOMPARE(card->height(), cardHeight);
        QCOMPARE(card->x(), 0.0);
    }

    void theCardGrowsWithTheLines() {
        // Each card needs a harness of its own: load() replaces the item it held, so a second load
        // here would destroy the card still to be measured.
        QmlHarness small;
        QQuickItem *three = loadCodeBlock(small, u"1\n2\n3"_s, u"txt"_s);
        QVERIFY(three);
        QmlHarness large;
        QString thirty;
        for (int i = 0; i < 30; ++i)
            thirty += u"line\n"_s; // a final line feed shows as an empty last line
        QQuickItem *many = loadCodeBlock(large, thirty, u"txt"_s);
        QVERIFY(many);
        QCOMPARE(large.find("codeText")->property("lineCount").toInt(), 31);
        // There are 31 lines against 3, about ten times as many. The header and the margins do not
        // grow with them, so the whole card is only asked to be over five times as tall.
        QVERIFY(many->height() > three->height() * 5);
        // No vertical scrolling of its own: the code area is as tall as the code.
        auto *codeView = large.find("codeView");
        QVERIFY(codeView->height() >= large.find("codeText")->height());
    }

    void copyPillAndSelectionMenu() {
        // Declared before the harness so that it is destroyed after it; the loaded items refer to
        // the state's objects until they are gone.
        ChatScreenState state;
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);
        QmlHarness harness;
        QQuickItem *content = harness.load(
            "import Lumora\nReplyContent { width: 600; content: ReplyContentModel { text: "
            "\"Run:\\n```sh\\nmake test\\n```\\n\" } }",
            stateObjects(state, {"copyActions"}));
        QVERIFY(content);
        QVERIFY(harness.frame());
        auto *pill = harness.find("copyPill");
        QVERIFY(pill);
        // Every tap copies again and shows the notice again.
        QTest::mouseClick(&harness.window, Qt::LeftButton, {}, centreOf(pill).toPoint());
        QTest::mouseClick(&harness.window, Qt::LeftButton, {}, centreOf(pill).toPoint());
        QTRY_COMPARE(notices.size(), 2);
        QCOMPARE(notices.last().first().toString(), u"Code copied"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"make test\n"_s);
        // A click on the pill must leave the keyboard focus alone.
        QVERIFY(!pill->hasActiveFocus());

        // The selection menu copies with the platform's copy and shows no notice.
        auto *codeText = harness.find("codeText");
        QVERIFY(codeText->property("readOnly").toBool());
        QVERIFY(codeText->property("selectByMouse").toBool());
        // Selects positions 0 up to 4 of "make test\n", which is "make". The right click that
        // follows has to keep this selection for the menu to copy it.
        QMetaObject::invokeMethod(codeText, "select", Q_ARG(int, 0), Q_ARG(int, 4));
        QTest::mouseClick(&harness.window, Qt::RightButton, {}, centreOf(codeText).toPoint());
        QObject *menu = nullptr;
        // Takes the card to be the direct parent of codeView. An item put between the two in the
        // QML would make the menu lookup below fail.
        QQuickItem *card = harness.find("codeView")->parentItem();
        // The assignment inside the check is intended: the property is read again on each try
        // until it holds a menu, and the last value read is kept for the lines below.
        QTRY_VERIFY((menu = card->property("selectionMenu").value<QObject *>()));
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem *copyItem = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, copyItem),
                                  Q_ARG(int, 0));
        QVERIFY(copyItem);
        QCOMPARE(copyItem->property("text").toString(), u"Copy"_s);
        // Emits the item's signal directly instead of clicking it, so the test does not depend on
        // where the menu was placed.
        QMetaObject::invokeMethod(copyItem, "triggered");
        // The clipboard still held "make test\n" from the pill, so the change to "make" can only
        // come from the menu.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"make"_s);
        QCOMPARE(notices.size(), 2);
    }

    // "Copy text" copies the reply without its code; "Copy as Markdown" the reply as received.
    void replyBubbleCopiesItsText_data() {
        // A byte array because find() takes a plain character pointer; the test passes constData()
        // on.
        QTest::addColumn<QByteArray>("pillName");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("notice");
        // Taking the code block out does not close the gap: three line feeds stay between "Hi" and
        // "Bye".
        QTest::newRow("text") << QByteArray("copyPill") << u"Hi\n\n\nBye"_s << u"Text copied"_s;
        QTest::newRow("markdown") << QByteArray("markdownPill") << u"Hi\n```js\nx\n```\nBye"_s
                                  << u"Markdown copied"_s;
    }
    void replyBubbleCopiesItsText() {
        QFETCH(QByteArray, pillName);
        QFETCH(QString, copied);
        QFETCH(QString, notice);
        ChatScreenState state;
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);
        QmlHarness harness;
        QQuickItem *bubble = harness.load(
            "import Lumora\nReplyBubble { width: 700; content: \"Hi\\n```js\\nx\\n```\\nBye\" }",
            stateObjects(state, {"generation", "copyActions"}));
        QVERIFY(bubble);
        // The copy row spans the bubble: "Copy text" stands at its right end even for short text.
        QCOMPARE(rightEdgeIn(harness.find("copyPill"), bubble), 700.0 - 16);
        auto *pill = harness.find(pillName.constData());
        QVERIFY(pill->isVisible());
        QTest::mouseClick(&harness.window, Qt::LeftButton, {}, centreOf(pill).toPoint());
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), notice);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // Shown as typed; a right click offers to copy it.
    void userTextIsShownAsTyped() {
        ChatScreenState state;
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);
        QmlHarness harness;
        const QString typed = u"**not bold**\n```js\nx\n```"_s;
        // The typed text is added to the state's objects as a property value, so its stars, fences
        // and line feeds reach the bubble without passing through QML string syntax.
        QVariantMap objects = stateObjects(state, {"copyActions"});
        objects.insert(u"content"_s, typed);
        QQuickItem *bubble = harness.load("import Lumora\nUserBubble { maxWidth: 700 }", objects);
        QVERIFY(bubble);
        auto *text = harness.find("messageText");
        QCOMPARE(text->property("text").toString(), typed);
        QCOMPARE(text->property("textFormat").toInt(), 0); // Text.PlainText
        // maxWidth is a limit and not a width: lines this short must leave the bubble well under
        // 700.
        QVERIFY(bubble->width() < 400);
        QCOMPARE(text->property("color").value<QColor>(), QColor(Qt::white));

        QTest::mouseClick(&harness.window, Qt::RightButton, {}, centreOf(bubble).toPoint());
        QObject *menu = nullptr;
        QTRY_VERIFY((menu = bubble->property("menu").value<QObject *>()));
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem *copyItem = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, copyItem),
                                  Q_ARG(int, 0));
        QVERIFY(copyItem);
        QCOMPARE(copyItem->property("text").toString(), u"Copy"_s);
        QMetaObject::invokeMethod(copyItem, "triggered");
        QCOMPARE(QGuiApplication::clipboard()->text(), typed);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), u"Text copied"_s);
    }

    // A question sent with files lists each one, name and size; a picture as a thumbnail of
    // its kept copy, and as an icon when that copy is gone. Nothing is drawn but the kept file.
    void aQuestionShowsTheFilesItWasSentWith() {
        // Declared first so that the folder is removed last, after the items that load pictures
        // from it.
        QTemporaryDir store;
        const QString folder = keptFilesFolder(store.filePath(u"preferences.json"_s));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        const KeptFiles kept = keepFiles(folder, {{u"notes.md"_s, u"text/plain"_s, "# Notes\n"},
                                                  {u"plot.png"_s, u"image/png"_s, png}});
        KeptFilesHold::release(kept.records);
        ChatMessage asked{u"1"_s, u"What do they show?"_s, true};
        asked.files = kept.records;
        // Appended by hand and never passed to keepFiles, so no copy was stored for it. Its size
        // of 2048 is what gives "2.0 KiB" below.
        asked.files.append({u"gone.png"_s, u"image/png"_s, 2048, QString(64, u'0')});
        MessageListModel model;
        model.setKeptFilesFolder([folder] { return folder; });
        model.resetFrom({asked});
        const QVariantList files = model.index(0).data(MessageListModel::FilesRole).toList();
        QCOMPARE(files.size(), 3);
        const QVariantMap text = files.at(0).toMap();
        QCOMPARE(text.value(u"name"_s).toString(), u"notes.md"_s);
        // "# Notes\n" is seven characters and a line feed, 8 bytes.
        QCOMPARE(text.value(u"size"_s).toString(), u"8 bytes"_s);
        QVERIFY(!text.value(u"isImage"_s).toBool());
        QVERIFY(text.value(u"source"_s).toUrl().isEmpty());
        QCOMPARE(files.at(1).toMap().value(u"source"_s).toUrl(),
                 QUrl::fromLocalFile(QDir(folder).filePath(kept.records.at(1).sha256)));
        QCOMPARE(files.at(2).toMap().value(u"size"_s).toString(), u"2.0 KiB"_s);

        ChatScreenState state;
        QmlHarness harness;
        // The bubble gets the very list the model returned, so the keys the model writes are
        // checked against those the QML reads.
        QVariantMap objects = stateObjects(state, {"copyActions"});
        objects.insert(u"content"_s, asked.content);
        objects.insert(u"files"_s, files);
        QQuickItem *bubble = harness.load("import Lumora\nUserBubble { maxWidth: 700 }", objects);
        QVERIFY(bubble);
        QList<QQuickItem *> tiles;
        QList<QQuickItem *> thumbnails;
        // find() stops at the first match, so all tiles are gathered here. The walk visits a
        // parent before its children and siblings in order, which is why index 0 is the notes, 1
        // the picture and 2 the missing file. It is a std::function so that the lambda can call
        // itself by name.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == u"sentFile"_s)
                tiles.append(item);
            if (item->objectName() == u"thumbnail"_s)
                thumbnails.append(item);
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(bubble);
        QCOMPARE(tiles.size(), 3);
        // Every tile has a thumbnail item, the text file's too; which of them is visible tells
        // picture from icon.
        QCOMPARE(thumbnails.size(), 3);
        QTRY_COMPARE(thumbnails.at(1)->property("status").toInt(), 1); // Image.Ready
        QVERIFY(thumbnails.at(1)->isVisible());
        QVERIFY(thumbnails.at(1)->property("sourceSize").toSize().width() <= 64);
        QVERIFY(!thumbnails.at(0)->isVisible());
        // Waiting for the error first matters: while the load is still running, a hidden thumbnail
        // would not yet prove that the missing copy was noticed.
        QTRY_COMPARE(thumbnails.at(2)->property("status").toInt(), 3); // Image.Error
        QVERIFY(!thumbnails.at(2)->isVisible());
        // The text stays below the files.
        QQuickItem *typed = harness.find("messageText");
        QVERIFY(typed->y() >=
                tiles.last()->mapToItem(bubble, QPointF(0, tiles.last()->height())).y());
    }

    void streamingBubbleStates() {
        ChatScreenState state;
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);
        // Stands in for the model server: start, show, receive and fail move the state's
        // generation along, and the bubble sees the changes through its properties.
        StreamingDriver reply(state.generation());
        reply.start();
        QmlHarness harness;
        QQuickItem *bubble = harness.load("import Lumora\nStreamingBubble { width: 700 }",
                                          stateObjects(state, {"generation", "copyActions"}));
        QVERIFY(bubble);
        auto *pill = harness.find("copyPill");
        auto *dots = harness.find("waitingDots");
        auto *content = harness.find("content");
        auto *error = harness.find("errorText");
        // Fetched once and read in each later stage, so the bubble has to keep the same content
        // model from waiting through streaming.
        auto *model = bubble->property("reply")
                          .value<QObject *>()
                          ->property("content")
                          .value<ReplyContentModel *>();

        // Waiting: the pill and the dots, 35 by 35; a tap copies nothing.
        QVERIFY(harness.frame());
        QVERIFY(pill->isVisible());
        QVERIFY(dots->isVisible());
        QCOMPARE(dots->size(), QSizeF(35, 35));
        QVERIFY(!content->isVisible());
        QTest::mouseClick(&harness.window, Qt::LeftButton, {}, centreOf(pill).toPoint());
        // An absent notice cannot be waited for, so the event loop runs for a fixed time before
        // the count is compared.
        QTest::qWait(50);
        QCOMPARE(notices.size(), 0);

        // Searching: the interim text drawn as Markdown.
        reply.show(u"🌐 Searching the web..."_s);
        QVERIFY(harness.frame());
        QVERIFY(content->isVisible());
        QVERIFY(!dots->isVisible());
        QCOMPARE(model->rowCount(), 1);

        // Streaming: the reply so far, split as a reply; an open fence is still text.
        reply.show({});
        reply.receive(u"Here:\n```py\nprint(1)\n"_s);
        QVERIFY(harness.frame());
        // The fence has been opened but not closed, so "Here:" and the code so far are one text
        // row. The closing fence below splits them into two: text at 0, code at 1.
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(!model->index(0).data(ReplyContentModel::IsCodeRole).toBool());
        // Pieces after the first of a frame are announced when the frame ends.
        reply.receive(u"```\n"_s);
        QTRY_COMPARE(model->rowCount(), 2);
        QVERIFY(model->index(1).data(ReplyContentModel::IsCodeRole).toBool());

        // Failed: the error text in the error colour, no pill.
        reply.fail(u"Connection error: refused"_s);
        QVERIFY(harness.frame());
        QVERIFY(!pill->isVisible());
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), u"Connection error: refused"_s);
        QCOMPARE(error->property("color").value<QColor>(), QColor(0xFFD32F2F));
        // Switched while the bubble is on show. The next line reads the colour without waiting for
        // a frame, so the binding must follow the palette at once.
        PremiumTheme::setPalette(PremiumThemePalette::dark);
        QCOMPARE(error->property("color").value<QColor>(), QColor(0xFFEF4444));
    }

    // Reasoning that folds away before it is all shown is not laid out any further while the
    // answer streams; opened, it follows to its end.
    void foldedReasoningWaitsUntilOpened() {
        ChatScreenState state;
        StreamingDriver reply(state.generation());
        reply.start();
        reply.show({});
        QmlHarness harness;
        QQuickItem *bubble = harness.load("import Lumora\nStreamingBubble { width: 700 }",
                                          stateObjects(state, {"generation", "copyActions"}));
        QVERIFY(bubble);
        auto *reasoning =
            qobject_cast<StreamingReply *>(bubble->property("thinkingReply").value<QObject *>());
        QVERIFY(reasoning);

        QString thoughts;
        // At least three frames' worth of text, so that a single frame cannot show all of it and
        // some is left when the answer begins.
        while (thoughts.size() < 3 * StreamingReply::charactersPerFrame)
            thoughts += u"The user asks for a sum, so I add the numbers one by one.\n\n"_s;
        reply.think(thoughts);
        QVERIFY(harness.frame());
        QVERIFY(!reasoning->held());
        QVERIFY(reasoning->shownLength() > 0);

        reply.receive(u"The sum is 4."_s);
        // The first text of the answer is what makes the reasoning stop; until then it was still
        // being laid out frame by frame.
        QTRY_VERIFY(reasoning->held());
        const qsizetype folded = reasoning->shownLength();
        // Without this the wait below would prove nothing, as a text already shown in full could
        // not grow anyway.
        QVERIFY(folded < thoughts.size());
        QVERIFY(reasoning->hasText());
        QTest::qWait(100);
        QCOMPARE(reasoning->shownLength(), folded);

        // Opening releases the hold immediately, hence the plain check, but the remaining text
        // comes in over several frames, hence the retried one.
        QMetaObject::invokeMethod(bubble, "toggleThinking");
        QVERIFY(!reasoning->held());
        QTRY_COMPARE(reasoning->shownLength(), thoughts.size());
    }

    void bubblesAreSolidWhenDarkAndGradedWhenLight() {
        ChatScreenState state;
        QmlHarness harness;
        QQuickItem *bubble =
            harness.load("import Lumora\nReplyBubble { width: 400; content: \"x\" }",
                         stateObjects(state, {"generation", "copyActions"}));
        QVERIFY(bubble);
        auto *frame = harness.find("frame");
        // Only the end colour is compared with a fixed value in the light palette. In the dark one
        // the start and end colours must be equal, which makes the gradient a flat fill.
        QCOMPARE(frame->property("endColor").value<QColor>(), QColor(0xFFFFFFFF)); // inputGlass
        PremiumTheme::setPalette(PremiumThemePalette::dark);
        QCOMPARE(frame->property("endColor").value<QColor>(),
                 frame->property("startColor").value<QColor>());
    }
};

// Makes the application object, which must exist before the first QmlHarness because its
// constructor passes qGuiApp to the application's setup. The include below it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(BubblesTest)
#include "tst_bubbles.moc"
