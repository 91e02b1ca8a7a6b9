// How a reply is told apart into reasoning and answer, and when its prompt is taken for cut.
#include "contextcheck.h"
#include "inlinethinking.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class ReplyPartsTest : public QObject {
    Q_OBJECT

    // The reply fed in pieces of `size` characters, as a stream brings it.
    static ReplyParts fedInPieces(const QString &reply, qsizetype size) {
        InlineThinking split;
        ReplyParts parts;
        for (qsizetype at = 0; at < reply.size(); at += size)
            split.feed(QStringView(reply).mid(at, size), parts.thinking, parts.answer);
        split.finish(parts.thinking, parts.answer);
        return {parts.thinking.trimmed(), parts.answer.trimmed()};
    }

private Q_SLOTS:
    void inlineReasoning_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("thinking");
        QTest::addColumn<QString>("answer");
        QTest::newRow("no reasoning") << u"Hello there."_s << QString() << u"Hello there."_s;
        QTest::newRow("tag at the start")
            << u"<think>\nLet me add.\n</think>\n\nFour."_s << u"Let me add."_s << u"Four."_s;
        QTest::newRow("tag after white space")
            << u"\n <think>hm</think>Four."_s << u"hm"_s << u"Four."_s;
        QTest::newRow("no opening tag") << u"Okay, the user asks.\nSo 4.\n</think>\n\nFour."_s
                                        << u"Okay, the user asks.\nSo 4."_s << u"Four."_s;
        QTest::newRow("never closed: all reasoning")
            << u"<think>still going"_s << u"still going"_s << QString();
        QTest::newRow("empty reasoning") << u"<think></think>Hi"_s << QString() << u"Hi"_s;
        QTest::newRow("closing tag after the reasoning ended is the answer's")
            << u"<think>a</think>Use\n</think>\nto close."_s << u"a"_s
            << u"Use\n</think>\nto close."_s;
        QTest::newRow("closing tag inside a line is text")
            << u"Write </think> to end a block."_s << QString()
            << u"Write </think> to end a block."_s;
        QTest::newRow("closing tag in code is code")
            << u"Here:\n```xml\n</think>\n```"_s << QString() << u"Here:\n```xml\n</think>\n```"_s;
        QTest::newRow("another tag at the start is text")
            << u"<thinking>no</thinking>"_s << QString() << u"<thinking>no</thinking>"_s;
        QTest::newRow("a start that only looks like the tag")
            << u"<thin"_s << QString() << u"<thin"_s;
    }
    // Whole or piece by piece, down to one character at a time: the same parts.
    void inlineReasoning() {
        QFETCH(QString, reply);
        QFETCH(QString, thinking);
        QFETCH(QString, answer);
        const ReplyParts whole = splitInlineThinking(reply);
        QCOMPARE(whole.thinking, thinking);
        QCOMPARE(whole.answer, answer);
        for (const qsizetype size : {1, 2, 3, 7}) {
            const ReplyParts pieces = fedInPieces(reply, size);
            QCOMPARE(pieces.thinking, thinking);
            QCOMPARE(pieces.answer, answer);
        }
    }

    // Reasoning sent apart: the answer is taken as it comes, tags and all.
    void reasoningSentApartLeavesTheAnswerAlone() {
        InlineThinking split;
        split.stopWatching();
        QString thinking, answer;
        split.feed(u"Done.\n</think>\nok"_s, thinking, answer);
        split.finish(thinking, answer);
        QVERIFY(thinking.isEmpty());
        QCOMPARE(answer, u"Done.\n</think>\nok"_s);
    }

    void contextRule_data() {
        QTest::addColumn<qint64>("estimate");
        QTest::addColumn<qint64>("uncached");
        QTest::addColumn<qint64>("evaluated"); // -1: no count sent
        QTest::addColumn<int>("context");
        QTest::addColumn<bool>("cut");
        // The server's default 4,096: a prompt of about 6,000 tokens kept to about 2,050.
        QTest::newRow("cut to half the default") << 6000LL << 6000LL << 2050LL << 0 << true;
        QTest::newRow("whole prompt evaluated") << 6000LL << 6000LL << 5800LL << 0 << false;
        QTest::newRow("estimate a little high") << 3000LL << 3000LL << 2300LL << 0 << false;
        QTest::newRow("no counts") << 6000LL << 6000LL << -1LL << 0 << false;
        QTest::newRow("start of the prompt in the cache") << 6000LL << 400LL << 380LL << 0 << false;
        QTest::newRow("cached start of a prompt before a restart")
            << 6000LL << 6000LL << 300LL << 0 << false;
        QTest::newRow("short prompt") << 900LL << 900LL << 100LL << 0 << false;
        QTest::newRow("fits the context asked for") << 6000LL << 6000LL << 2050LL << 8192 << false;
        QTest::newRow("cut to half the context asked for")
            << 20000LL << 20000LL << 8200LL << 16384 << true;
        QTest::newRow("partly cached, rest cut") << 9000LL << 7000LL << 2050LL << 0 << true;
    }
    void contextRule() {
        QFETCH(qint64, estimate);
        QFETCH(qint64, uncached);
        QFETCH(qint64, evaluated);
        QFETCH(int, context);
        QFETCH(bool, cut);
        const auto found = contextCutOf(
            estimate, uncached, evaluated < 0 ? std::nullopt : std::optional(evaluated), context);
        QCOMPARE(found.has_value(), cut);
        if (found) {
            QCOMPARE(found->seen, evaluated);
            QCOMPARE(found->sent, estimate);
        }
    }

    // The same conversation's earlier counts set the rate at which characters become tokens,
    // and a prompt that shares its start with the one before is compared by the rest.
    void checkLearnsAndKnowsTheCache() {
        ContextCheck check;
        const QString first = QString(u'a').repeated(4000);
        QCOMPARE(check.sending(first), 0);
        AnswerFigures whole;
        whole.promptEvalCount = 2000; // 0.5 tokens a character
        QVERIFY(!check.answered(u"s"_s, first.size(), 0, whole, 0));

        // Twice as long, all new: at the learnt rate about 8,000 tokens, of which 2,050 seen.
        const QString second = QString(u'b').repeated(16000);
        QCOMPARE(check.sending(second), 0);
        AnswerFigures cut;
        cut.promptEvalCount = 2050;
        const auto found = check.answered(u"s"_s, second.size(), 0, cut, 0);
        QVERIFY(found);
        QCOMPARE(found->sent, 8000);

        // The same start again and a short question: the server evaluates only the rest.
        const QString third = second + u"and one more question?"_s;
        const qsizetype shared = check.sending(third);
        QCOMPARE(shared, second.size());
        AnswerFigures rest;
        rest.promptEvalCount = 15;
        QVERIFY(!check.answered(u"s"_s, third.size(), shared, rest, 0));
    }
};

QTEST_MAIN(ReplyPartsTest)
#include "tst_replyparts.moc"
