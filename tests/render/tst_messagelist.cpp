#include "chatscreenstate.h"
#include "conversationlist.h"
#include "generation.h"
#include "markdownchunks.h"
#include "messagelistmodel.h"
#include "qmlharness.h"
#include "scrollcontroller.h"
#include "streamingdriver.h"
#include "testhelpers.h"

#include <QAbstractItemModelTester>
#include <QQuickTextDocument>
#include <QTest>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

using Kinds = QList<int>;

namespace {

QList<ChatMessage> conversation(int count, int linesPerReply = 1) {
    QList<ChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        const bool user = i % 2 == 0;
        QString content = user ? u"Question %1"_s.arg(i) : u"Answer %1"_s.arg(i);
        for (int l = 1; !user && l < linesPerReply; ++l)
            content += u"\n\nMore of answer %1, paragraph %2."_s.arg(i).arg(l);
        messages.append({QString::number(i), content, user});
    }
    return messages;
}

Kinds kindsOf(const QAbstractItemModel &model) {
    Kinds kinds;
    for (int row = 0; row < model.rowCount(); ++row)
        kinds.append(model.index(row, 0).data(MessageListModel::KindRole).toInt());
    return kinds;
}

constexpr int M = MessageListModel::Message;
constexpr int W = MessageListModel::Welcome;
constexpr int S = MessageListModel::Streaming;

QQuickItem *itemAt(QQuickItem *list, int index) {
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                              Q_ARG(int, index));
    return item ? item->findChild<QQuickItem *>(u"bubble"_s) : nullptr;
}

QRectF placement(QQuickItem *list, QQuickItem *bubble) {
    return bubble->mapRectToItem(list, QRectF(0, 0, bubble->width(), bubble->height()));
}

void collectTextItems(QQuickItem *in, QList<QQuickItem *> &found) {
    if (in->inherits("QQuickTextEdit"))
        found.append(in);
    for (QQuickItem *child : in->childItems())
        collectTextItems(child, found);
}

qreal startOf(QQuickItem *list) {
    return list->property("originY").toReal() - list->property("topMargin").toReal();
}

qreal endOf(QQuickItem *list) {
    return std::max(startOf(list), list->property("originY").toReal() +
                                       list->property("contentHeight").toReal() +
                                       list->property("bottomMargin").toReal() - list->height());
}

// The scroll offset from the top of the content.
qreal offsetOf(QQuickItem *list) {
    return list->property("contentY").toReal() - startOf(list);
}

} // namespace

class MessageListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itemsFollowTheCountRule_data() {
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("generating");
        QTest::addColumn<Kinds>("kinds");
        QTest::newRow("empty, idle: the welcome item") << 0 << false << Kinds{W};
        QTest::newRow("empty, generating: welcome, then streaming") << 0 << true << Kinds{W, S};
        QTest::newRow("three messages") << 3 << false << Kinds{M, M, M};
        QTest::newRow("three messages, generating") << 3 << true << Kinds{M, M, M, S};
    }

    void itemsFollowTheCountRule() {
        QFETCH(int, messages);
        QFETCH(bool, generating);
        QFETCH(Kinds, kinds);
        ChatScreenState state;
        QAbstractItemModelTester tester(state.messageModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        state.conversations()->setMessages(conversation(messages));
        StreamingDriver reply(state.generation());
        if (generating)
            reply.start();
        QCOMPARE(kindsOf(*state.messageModel()), kinds);
        if (messages > 0) {
            const QModelIndex first = state.messageModel()->index(0);
            QCOMPARE(first.data(MessageListModel::ContentRole).toString(), u"Question 0"_s);
            QVERIFY(first.data(MessageListModel::IsUserRole).toBool());
        } else {
            QCOMPARE(state.messageModel()->index(0).data(MessageListModel::ContentRole).toString(),
                     MessageListModel::welcomeMessage().content);
        }
    }

    void aRequestsLifeKeepsTheItemsInStep() {
        // The road of a question: the first message replaces the welcome item, the streaming
        // item comes and goes, the reply takes its place.
        StateFixture f;
        ChatScreenState &state = *f.state;
        QAbstractItemModelTester tester(state.messageModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto *model = state.messageModel();
        StreamingDriver reply(state.generation());
        QCOMPARE(kindsOf(*model), (Kinds{W}));
        state.conversations()->appendMessage({u"1"_s, u"Hi"_s, true});
        reply.start();
        QCOMPARE(kindsOf(*model), (Kinds{M, S}));
        state.conversations()->appendMessage({u"2"_s, u"Hello"_s, false});
        state.conversations()->appendMessage({u"3"_s, u"Connection error: x"_s, false});
        QCOMPARE(kindsOf(*model), (Kinds{M, M, M, S}));
        QVERIFY(waitFor(reply.drop()));
        QCOMPARE(kindsOf(*model), (Kinds{M, M, M}));
        QCOMPARE(model->index(2).data(MessageListModel::ContentRole).toString(),
                 u"Connection error: x"_s);
        // Cleared while a reply is still generated.
        reply.start();
        state.conversations()->setMessages({});
        QCOMPARE(kindsOf(*model), (Kinds{W, S}));
    }

    void bubblesArePlacedByKind() {
        ChatScreenState state;
        state.conversations()->setMessages(conversation(3));
        StreamingDriver streamingReply(state.generation());
        streamingReply.start();
        QmlHarness harness;
        harness.window.resize(1000, 800);
        // The list is narrower than the window, as beside the sidebar.
        QQuickItem *list = harness.load("import Lumora\nChatArea { width: 900; height: 800 }",
                                        chatAreaObjects(state));
        QVERIFY(list);
        QVERIFY(harness.frame());

        const qreal maxWidth = 1000 * 0.7;
        const QRectF user = placement(list, itemAt(list, 0));
        const QRectF reply = placement(list, itemAt(list, 1));
        const QRectF streaming = placement(list, itemAt(list, 3));
        QCOMPARE(user.right(), 900 - 20.0);
        QVERIFY(user.width() < 300); // as narrow as its text
        QCOMPARE(reply.left(), 20.0);
        QCOMPARE(reply.width(), maxWidth); // always as wide as its placement allows
        QCOMPARE(streaming.left(), 20.0);
        QCOMPARE(streaming.width(), maxWidth);
        QVERIFY(streaming.top() > reply.bottom());

        // 70% of the window, not of the list: a wider window widens the bubbles.
        harness.window.resize(1200, 800);
        QVERIFY(harness.frame());
        QCOMPARE(placement(list, itemAt(list, 1)).width(), 1200 * 0.7);
        // ... but never past the list's content width.
        list->setWidth(700);
        QVERIFY(harness.frame());
        QCOMPARE(placement(list, itemAt(list, 1)).width(), 700 - 40.0);

        // The welcome bubble spans the list's content width, whatever the window.
        state.conversations()->setMessages({});
        QVERIFY(harness.frame());
        list->setWidth(1150);
        QVERIFY(harness.frame());
        const QRectF welcome = placement(list, itemAt(list, 0));
        QCOMPARE(welcome.left(), 20.0);
        QCOMPARE(welcome.width(), 1150 - 40.0);
    }

    // A model repeating itself for a few seconds writes megabytes without a line feed. Held in
    // one text item, such a reply took gigabytes to lay out and draw, held the window for
    // tens of seconds and could bring the drawing down; it must come in short pieces, of which
    // only those near the window are made, from the top of the reply to its end.
    void aHugeFinishedReplyIsShownAndScrolledInShortPieces() {
        const QString reply = u"tok "_s.repeated(125'000).trimmed();
        ChatScreenState state;
        state.conversations()->setMessages(
            {{u"1"_s, u"Say tok forever."_s, true}, {u"2"_s, reply, false}});
        QmlHarness harness;
        QQuickItem *list = harness.load("import Lumora\nChatArea { width: 1000; height: 800 }",
                                        chatAreaObjects(state));
        QVERIFY(list);
        QVERIFY(harness.frame());

        const auto textOf = [](QQuickItem *piece) {
            return piece->property("textDocument")
                .value<QQuickTextDocument *>()
                ->textDocument()
                ->toPlainText();
        };
        // The pieces the list holds (made), and those of them drawn. The list may make the
        // bubble anew on the way: its pieces are looked up each time.
        const auto madePieces = [&] {
            QList<QQuickItem *> found;
            if (QQuickItem *shown = itemAt(list, 1))
                collectTextItems(shown, found);
            return found;
        };
        const auto shownPieces = [&] {
            QList<QQuickItem *> found = madePieces();
            found.removeIf([](QQuickItem *p) { return !p->isVisible(); });
            return found;
        };

        // Down the whole reply a window at a time, then back to its top: a few short pieces
        // at a time, whatever the reply's length.
        const qreal step = list->height();
        QVERIFY(endOf(list) - startOf(list) > 100 * step);
        for (qreal y = startOf(list); y < endOf(list) + step; y += step) {
            list->setProperty("contentY", std::min(y, endOf(list)));
            QVERIFY(harness.frame());
            // Held and drawn: a bounded share of the text, in pieces of bounded length.
            qsizetype held = 0;
            for (QQuickItem *piece : madePieces()) {
                QVERIFY(textOf(piece).size() <= MarkdownChunker::longestRun);
                held += textOf(piece).size();
            }
            QVERIFY2(held <= 8 * MarkdownChunker::longestRun, qPrintable(QString::number(held)));
            qsizetype drawn = 0;
            for (QQuickItem *piece : shownPieces())
                drawn += textOf(piece).size();
            QVERIFY2(drawn > 0 && drawn <= 4 * MarkdownChunker::longestRun,
                     qPrintable(QString::number(drawn)));
        }
        QCOMPARE(offsetOf(list), endOf(list) - startOf(list));
        QVERIFY(reply.endsWith(textOf(shownPieces().constLast()).right(100)));
        // A jump as far as the list goes: the list makes the items there over a frame or two.
        list->setProperty("contentY", startOf(list));
        for (int frame = 0; frame < 5 && shownPieces().isEmpty(); ++frame)
            QVERIFY(harness.frame());
        QVERIFY(!shownPieces().isEmpty());
        QVERIFY(textOf(shownPieces().constFirst()).startsWith(u"tok tok"_s));
    }

    void scrollToBottomAnimatesToTheEndAfterTheNextFrame() {
        ChatScreenState state;
        // Not laid out: the request does nothing and does not fail.
        state.scrollController()->scrollToEndAfterNextFrame();
        QVERIFY(!state.scrollController()->isAnimating());

        state.conversations()->setMessages(conversation(60, 3));
        QmlHarness harness;
        QQuickItem *list = harness.load("import Lumora\nChatArea { width: 1000; height: 600 }",
                                        chatAreaObjects(state));
        QVERIFY(list);
        QVERIFY(harness.frame());
        const qreal top = list->property("contentY").toReal();

        state.scrollController()->scrollToEndAfterNextFrame();
        state.scrollController()->scrollToEndAfterNextFrame(); // several requests before one frame:
                                                               // one animation to the end
        QCOMPARE(list->property("contentY").toReal(), top);
        QVERIFY(!state.scrollController()->isAnimating());
        QVERIFY(harness.frame());
        QTRY_VERIFY(state.scrollController()->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!state.scrollController()->isAnimating(), 3000);
        QVERIFY(harness.frame());
        QCOMPARE(list->property("contentY").toReal(), endOf(list));
        QVERIFY(list->property("atYEnd").toBool());
    }

    void nothingElseMovesTheList() {
        StateFixture f;
        ChatScreenState &state = *f.state;
        state.conversations()->setMessages(conversation(60, 3));
        QmlHarness harness;
        QQuickItem *list = harness.load("import Lumora\nChatArea { width: 1000; height: 600 }",
                                        chatAreaObjects(state));
        QVERIFY(list);
        QVERIFY(harness.frame());
        list->setProperty("contentY", 1500);
        QVERIFY(harness.frame());
        const qreal contentY = list->property("contentY").toReal();

        // What the rows themselves do to the list is looked at here: the reply's requests to
        // follow it to its end are cut off.
        QObject::disconnect(state.generation(), &Generation::followWanted, state.scrollController(),
                            nullptr);
        // A message added, a reply begun: what is in view stays where it is.
        state.conversations()->appendMessage({u"x"_s, u"Another question"_s, true});
        StreamingDriver reply(state.generation());
        reply.show(u"Some reply"_s);
        QVERIFY(harness.frame());
        QCOMPARE(list->property("contentY").toReal(), contentY);

        // Another conversation of the same length: the same offset from the top of the content.
        const qreal offset = offsetOf(list);
        QVERIFY(offset > 1000);
        QVERIFY(waitFor(reply.drop()));
        state.conversations()->setMessages(conversation(80, 3));
        QVERIFY(harness.frame());
        // Items not yet built are placed by estimate, so the offset holds to within an item;
        // going back to the top or to the end would be far off.
        QVERIFY2(qAbs(offsetOf(list) - offset) < 150,
                 qPrintable(u"%1 vs %2"_s.arg(offsetOf(list)).arg(offset)));

        // A shorter conversation: the offset stays within the new content.
        state.conversations()->setMessages(conversation(4));
        QVERIFY(harness.frame());
        QCOMPARE(list->property("contentY").toReal(), endOf(list));
        QCOMPARE(offsetOf(list), 0.0);
    }
};

QTEST_MAIN(MessageListTest)
#include "tst_messagelist.moc"
