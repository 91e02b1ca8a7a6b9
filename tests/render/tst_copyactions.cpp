/*
 * Checks what reaches the clipboard, and which notice goes out, when a finished reply, a reply
 * still streaming or a block of code is copied. Each test builds a new ChatScreenState, listens to
 * the copied signal of its copy actions, triggers the copy and compares the application's
 * clipboard with the expected text. The clipboard is shared by all tests, so a marker text is put
 * there first. Where nothing may be copied, the marker must still be there and no notice may have
 * been sent.
 */
#include "chatscreenstate.h"
#include "copyactions.h"
#include "generation.h"
#include "streamingdriver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// What is on the clipboard before a copy that must copy nothing.
const QString untouched = u"untouched"_s;
} // namespace

class CopyActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every row, not only before every function, so what one row copied
    // cannot pass for the result of the next.
    void init() { QGuiApplication::clipboard()->setText(untouched); }

    void aReplyCopiesItsTextWithoutCode_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("copied"); // null: nothing copied, no notice
        // White space is trimmed at both ends only: the three line feeds where the block stood
        // remain.
        QTest::newRow("text, block, text")
            << u"  Intro\n```js\nx\n```\nOutro \n"_s << u"Intro\n\n\nOutro"_s;
        QTest::newRow("plain text") << u"Hello"_s << u"Hello"_s;
        QTest::newRow("code only: nothing") << u"```py\nprint()\n```"_s << QString();
        QTest::newRow("empty: nothing") << u""_s << QString();
        // The no-break space U+00A0 must count as white space too, or this row would copy an
        // invisible character.
        QTest::newRow("white space only: nothing") << u" \n\u00A0"_s << QString();
        QTest::newRow("the welcome text, both sentences")
            << u"👋 Welcome to Lumora AI Chat!\n\nSelect your model, toggle internet, and start "
               "chatting for a premium experience."_s
            << u"👋 Welcome to Lumora AI Chat!\n\nSelect your model, toggle internet, and start "
               "chatting for a premium experience."_s;
    }

    // The spy is created before the call, since it records only signals sent after that. The count
    // is checked before first() is read, which needs a non-empty list.
    void aReplyCopiesItsTextWithoutCode() {
        QFETCH(QString, content);
        QFETCH(QString, copied);
        ChatScreenState state;
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);
        state.copyActions()->copyReplyText(content);
        if (copied.isNull()) {
            QCOMPARE(QGuiApplication::clipboard()->text(), untouched);
            QCOMPARE(notices.size(), 0);
        } else {
            QCOMPARE(QGuiApplication::clipboard()->text(), copied);
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices.first().first().toString(), u"Text copied"_s);
        }
    }

    void theStreamingReplyIsReadAtTheTap_data() {
        QTest::addColumn<QString>("streamingText");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("notice");
        QTest::newRow("text so far")
            << u"Partial *answer*\n```js\nx\n```\n"_s << u"Partial *answer*"_s << u"Text copied"_s;
        // Here streaming differs from a finished reply: code alone is copied whole, down to its
        // last line feed, with a notice of its own, while copyReplyText() copies nothing for such
        // content.
        QTest::newRow("code only so far: all of it, fences included")
            << u"```js\nlet a;\n```\n"_s << u"```js\nlet a;\n```\n"_s << u"Copied"_s;
        QTest::newRow("searching")
            << u"🌐 Searching the web..."_s << u"🌐 Searching the web..."_s << u"Text copied"_s;
        QTest::newRow("waiting: nothing") << u""_s << QString() << QString();
    }

    // copyStreamingText() takes no text, so it has to find the current one itself. In the waiting
    // row the empty text has replaced "earlier text", and a copy of the older one would fail.
    void theStreamingReplyIsReadAtTheTap() {
        QFETCH(QString, streamingText);
        QFETCH(QString, copied);
        QFETCH(QString, notice);
        ChatScreenState state;
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);
        StreamingDriver reply(state.generation());
        reply.show(u"earlier text"_s);
        // The text at the moment of the tap counts, not the one drawn before.
        reply.show(streamingText);
        state.copyActions()->copyStreamingText();
        if (copied.isNull()) {
            QCOMPARE(QGuiApplication::clipboard()->text(), untouched);
            QCOMPARE(notices.size(), 0);
        } else {
            QCOMPARE(QGuiApplication::clipboard()->text(), copied);
            QCOMPARE(notices.size(), 1);
            QCOMPARE(notices.first().first().toString(), notice);
        }
    }

    void codeIsCopiedUnchangedEveryTap_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("final line feed kept") << u"int main() {}\n"_s;
        // Unlike reply text, empty code does replace the clipboard and sends its notice.
        QTest::newRow("empty code still copies") << u""_s;
        QTest::newRow("CR and tabs") << u"a\r\n\tb"_s;
    }

    void codeIsCopiedUnchangedEveryTap() {
        QFETCH(QString, code);
        ChatScreenState state;
        QSignalSpy notices(state.copyActions(), &CopyActions::copied);
        state.copyActions()->copyCode(code);
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
        // Puts the marker back between the taps. Otherwise the clipboard would already hold the
        // code, and a second tap that did nothing would pass.
        QGuiApplication::clipboard()->setText(untouched);
        state.copyActions()->copyCode(code);
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
        QCOMPARE(notices.size(), 2);
        for (const auto &args : notices)
            QCOMPARE(args.first().toString(), u"Code copied"_s);
    }
};

// The clipboard belongs to QGuiApplication, so the guiless main would not do here.
QTEST_MAIN(CopyActionsTest)
#include "tst_copyactions.moc"
