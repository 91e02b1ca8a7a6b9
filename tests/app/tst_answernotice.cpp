/*
 * Checks when the end of a reply is announced outside the chat's window, what the notice says and
 * what a click on it does. The session tests wire an AnswerNotice to the state of a
 * ChatAgainstServer and to a FakeSender, which lists the notices instead of showing them and can
 * play a click back. Two real windows decide whether the chat is in the background, so the focus
 * must have settled before a question is asked. How the text is shortened is checked apart,
 * through the static AnswerNotice::opening().
 */
#include "../server/chatagainstserver.h"
#include "answernotice.h"
#include "preferencestore.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps what would have been shown.
class FakeSender : public NoticeSender {
public:
    using NoticeSender::NoticeSender;

    struct Sent {
        QString title;
        QString text;
        QString sessionId;
    };
    QList<Sent> sent;

    void send(const QString &title, const QString &text, const QString &sessionId) override {
        sent.append({title, text, sessionId});
    }
    // Plays the user's click. The id is not checked against the sent notices, so a test can also
    // click with one that belongs to no conversation.
    void click(const QString &sessionId) { Q_EMIT clicked(sessionId); }
};

// The chat's window, and another one that takes the focus from it.
struct Windows {
    QWindow chat;
    QWindow other;

    Windows() {
        chat.resize(400, 300);
        other.setPosition(420, 0);
        other.resize(200, 200);
        chat.show();
        other.show();
    }
    // requestActivate() only asks the window system, so the change is waited for. On false the
    // focus never arrived and the caller has to stop, as its result would depend on the wrong
    // window.
    bool activate(QWindow &window) {
        window.requestActivate();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class AnswerNoticeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { PreferenceStore::closeAll(); }

    void opening_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << u"Hello."_s << u"Hello."_s;
        QTest::newRow("white space run together")
            << u"  A list:\n\n- one\n\t- two  "_s << u"A list: - one - two"_s;
        // The ellipsis counts towards the length: 139 of the 200 letters stay, 140 UTF-16 units in
        // all. In the next row unit 139 is the first half of the emoji, so the cut falls back to
        // 138 letters and the result has 139 units.
        QTest::newRow("cut with an ellipsis") << QString(200, u'x') << QString(139, u'x') + u'…';
        // 138 letters, then an emoji (two UTF-16 units) that the cut would split.
        QTest::newRow("a pair not split")
            << QString(138, u'a') + u"😀 and more text after it"_s << QString(138, u'a') + u'…';
    }

    void opening() {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QCOMPARE(AnswerNotice::opening(answer), shown);
    }

    // A reply that ends is told only while the window is not the active one, and only while the
    // setting is on; a failure is told too, with its error.
    void sentOnlyWhileInTheBackground_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("told");
        QTest::newRow("window active") << true << true << false << false;
        QTest::newRow("window in the background") << false << true << false << true;
        QTest::newRow("a failure in the background") << false << true << true << true;
        QTest::newRow("turned off") << false << false << false << false;
        QTest::newRow("a failure, window active") << true << true << true << false;
    }

    void sentOnlyWhileInTheBackground() {
        QFETCH(bool, active);
        QFETCH(bool, enabled);
        QFETCH(bool, fails);
        QFETCH(bool, told);
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        if (fails)
            chat.server.setStreamStyle({"\n", u"the model ran out of memory"_s});
        // Locals are destroyed in reverse order, so the sender and the chat's state outlive the
        // notice that holds pointers to them.
        FakeSender sender;
        AnswerNotice notice(chat.state.generation(), chat.state.conversations(),
                            chat.state.settings(), &sender);
        Windows windows;
        notice.setWindow(&windows.chat);
        QVERIFY(windows.activate(active ? windows.chat : windows.other));
        chat.state.settings()->setNotifyWhenAnswered(enabled);

        // The sender's list is read without a further wait, so both outcomes count on ask()
        // returning only once the reply has ended.
        QVERIFY(chat.ask(u"What is   Qt?"_s));
        if (!told) {
            QVERIFY(sender.sent.isEmpty());
            return;
        }
        QCOMPARE(sender.sent.size(), 1);
        const auto &sent = sender.sent.constFirst();
        QCOMPARE(sent.sessionId, chat.state.conversations()->activeSessionId());
        QCOMPARE(sent.title, chat.state.conversations()->sessionById(sent.sessionId)->title);
        QVERIFY2(sent.title.startsWith(u"What is"_s), qPrintable(sent.title));
        // An error may have other words around the server's message, so it is only searched for; a
        // normal reply must match its shortened text exactly.
        if (fails)
            QVERIFY2(sent.text.contains(u"the model ran out of memory"_s), qPrintable(sent.text));
        else
            QCOMPARE(sent.text, AnswerNotice::opening(chat.contents().constLast()));
        QVERIFY(!sent.text.isEmpty());
    }

    // A click on a notice opens its conversation and brings the window forward; a notice of a
    // conversation deleted since only brings the window forward.
    void aClickOpensTheConversation() {
        ChatAgainstServer chat;
        QVERIFY(chat.open());
        FakeSender sender;
        AnswerNotice notice(chat.state.generation(), chat.state.conversations(),
                            chat.state.settings(), &sender);
        Windows windows;
        notice.setWindow(&windows.chat);
        QVERIFY(windows.activate(windows.other));
        QVERIFY(chat.ask(u"first question"_s));
        QCOMPARE(sender.sent.size(), 1);
        const QString asked = sender.sent.constFirst().sessionId;

        chat.state.conversations()->createNewChat();
        // Without this the comparison after the click would hold even if the click did nothing.
        QVERIFY(chat.state.conversations()->activeSessionId() != asked);
        sender.click(asked);
        QCOMPARE(chat.state.conversations()->activeSessionId(), asked);
        QVERIFY(QTest::qWaitForWindowActive(&windows.chat));

        // The first click brought the chat forward. The focus is taken away again, or the last
        // wait would succeed without the second click.
        QVERIFY(windows.activate(windows.other));
        const QString open = chat.state.conversations()->activeSessionId();
        sender.click(u"no such conversation"_s);
        QCOMPARE(chat.state.conversations()->activeSessionId(), open);
        QVERIFY(QTest::qWaitForWindowActive(&windows.chat));
    }
};

QTEST_MAIN(AnswerNoticeTest)
#include "tst_answernotice.moc"
