/*
 * Plays hand-written server bytes to HttpExchange over a loopback connection and checks what it
 * makes of them: the status, the body and whether the answer counts as whole. Each answer is
 * queued on a ModelServer under the path the exchange will ask for, before the exchange starts;
 * run() then waits for the end and gathers the body. Further tests look at the request as the
 * server recorded it, at addresses that give no answer, and at an exchange closed halfway.
 */
#include "httpexchange.h"
#include "loopbackmodelserver.h"

#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using loopback::Answer;
using loopback::ModelServer;

namespace {

// The pieces carry their own status line and headers. With closeAfterLast left false, the exchange
// has to find the end of the answer from its framing, not from a closed connection.
Answer wire(QList<QByteArray> pieces, bool closeAfterLast = false, int paceMs = 0) {
    Answer answer;
    answer.raw = true;
    answer.pieces = std::move(pieces);
    answer.closeAfterLast = closeAfterLast;
    answer.pace = std::chrono::milliseconds(paceMs);
    return answer;
}

// Every byte on its own, a little apart, so the reader sees each cut.
QList<QByteArray> bytewise(const QByteArray &text) {
    QList<QByteArray> pieces;
    for (const char c : text)
        pieces.append(QByteArray(1, c));
    return pieces;
}

struct Outcome {
    QByteArray body;
    bool ok = false;
};

// Body bytes are taken as they are announced and joined in order. After 10 seconds without an end
// the outcome keeps ok at false, so a hang reads as a failure.
Outcome run(HttpExchange &exchange) {
    Outcome outcome;
    QObject::connect(&exchange, &HttpExchange::progressed, &exchange,
                     [&] { outcome.body += exchange.takeBody(); });
    if (!QTest::qWaitFor([&] { return exchange.isFinished(); }, 10000))
        return outcome;
    // Picks up what arrived after the last progressed signal was handled.
    outcome.body += exchange.takeBody();
    outcome.ok = !exchange.hasFailed();
    return outcome;
}

} // namespace

class HttpExchangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The ok column tells whether the message came whole, not whether the status is a good one:
    // the 404 row expects true. A failed row still expects the bytes that came before the fault.
    void answers_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");

        // Size 5, its extension ignored, gives "hello"; size 1 gives "!"; size 0 ends the data and
        // the trailer line is dropped, leaving "hello!".
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   "5;name=value\r\nhello\r\n1\r\n!\r\n0\r\nTrailer: x\r\n\r\n";
        QTest::newRow("length") << wire({"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"})
                                << 200 << QByteArray("hello") << true;
        QTest::newRow("length, header name in lower case")
            << wire({"HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nok"}) << 200 << QByteArray("ok")
            << true;
        QTest::newRow("chunked, extension and trailer")
            << wire({chunked}) << 200 << QByteArray("hello!") << true;
        QTest::newRow("chunked, cut at every byte")
            << wire(bytewise(chunked), false, 1) << 200 << QByteArray("hello!") << true;
        QTest::newRow("chunked, bare LF") << wire({"HTTP/1.1 200 OK\r\nTransfer-Encoding: "
                                                   "chunked\r\n\r\n2\nok\n0\n\n"})
                                          << 200 << QByteArray("ok") << true;
        // With neither a length nor chunks, the close itself marks the end, so here it means
        // success.
        QTest::newRow("until the server closes")
            << wire({"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nab", "c"}, true) << 200
            << QByteArray("abc") << true;
        // Both heads may arrive in one read; the 100 must be passed over and the 200 reported.
        QTest::newRow("interim answer first")
            << wire({"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"})
            << 200 << QByteArray("ok") << true;
        QTest::newRow("head with bare line feeds")
            << wire({"HTTP/1.1 200 OK\nContent-Length: 2\n\nok"}) << 200 << QByteArray("ok")
            << true;
        // A 204 never has a body, so the exchange must finish at the blank line although no length
        // is given and the connection stays open.
        QTest::newRow("no content")
            << wire({"HTTP/1.1 204 No Content\r\n\r\n"}) << 204 << QByteArray() << true;
        QTest::newRow("another status")
            << ModelServer::errorAnswer(404, u"model 'x' not found"_s) << 404
            << QByteArray("{\"error\":\"model 'x' not found\"}") << true;
        QTest::newRow("length cut short")
            << wire({"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, true) << 200
            << QByteArray("abc") << false;
        // The chunk of 3 is whole, but the closing chunk of size 0 never comes.
        QTest::newRow("chunks cut short")
            << wire({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"}, true)
            << 200 << QByteArray("abc") << false;
        QTest::newRow("broken chunk size")
            << wire({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n"}) << 200
            << QByteArray() << false;
        // Size 2 takes "ab"; the "c" then stands where the line break belongs.
        QTest::newRow("chunk longer than said")
            << wire({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n"}) << 200
            << QByteArray("ab") << false;
        QTest::newRow("not HTTP") << wire({"SSH-2.0-Server\r\n\r\n"}) << 0 << QByteArray() << false;
        QTest::newRow("closed without answering") << wire({}, true) << 0 << QByteArray() << false;
    }

    void answers() {
        QFETCH(Answer, answer);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        ModelServer server;
        QVERIFY(server.listen());
        server.enqueue("/x", answer);
        HttpExchange exchange;
        exchange.start(server.baseUrl() + u"/x"_s, "GET");
        const Outcome outcome = run(exchange);
        QCOMPARE(exchange.status(), status);
        QCOMPARE(outcome.body, body);
        QCOMPARE(outcome.ok, ok);
        if (!ok)
            QVERIFY(!exchange.failure().isEmpty() && !exchange.failure().contains(u'\n'));
    }

    // The request goes out as given: the path as written, Host, the named headers, the body.
    void requestOnTheWire() {
        ModelServer server;
        QVERIFY(server.listen());
        // The doubled slash and the query stay in the target, while "#part" is not sent.
        server.enqueue("//api/x?q=1", wire({"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}));
        HttpExchange exchange;
        exchange.start(server.baseUrl() + u"//api/x?q=1#part"_s, "POST", {{"X-One", "1"}},
                       "{\"a\":1}");
        QVERIFY(run(exchange).ok);
        const loopback::RecordedRequest &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("//api/x?q=1"));
        // Compared as a whole list, so an extra header or another order fails too. The body
        // {"a":1} is 7 bytes long.
        const QList<std::pair<QByteArray, QByteArray>> headers{
            {"Host", "127.0.0.1:" + QByteArray::number(server.port())},
            {"X-One", "1"},
            {"Content-Length", "7"}};
        QCOMPARE(request.headers, headers);
        QCOMPARE(request.body, QByteArray("{\"a\":1}"));
    }

    void addressesItCannotReach_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("not a URL") << u"not a url"_s;
        QTest::newRow("another scheme") << u"ftp://127.0.0.1/x"_s;
        QTest::newRow("nothing listens") << u"closed"_s;
    }

    void addressesItCannotReach() {
        QFETCH(QString, url);
        if (url == u"closed"_s) {
            // The system picks a free port, which is read while the probe listens; leaving the
            // block closes it again, so the exchange meets a port without a listener.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            url = u"http://127.0.0.1:%1/x"_s.arg(probe.serverPort());
        }
        HttpExchange exchange;
        exchange.start(url, "GET");
        QVERIFY(!run(exchange).ok);
        QVERIFY(!exchange.hasHead());
        QVERIFY(!exchange.failure().isEmpty());
    }

    // Closing drops the connection at once; the server sees it go.
    void closeDropsTheConnection() {
        ModelServer server;
        QVERIFY(server.listen());
        // Fifty pieces 20 ms apart last about a second, so the answer is still under way when the
        // exchange is closed.
        Answer slow = ModelServer::streamAnswer(u"m"_s, QStringList(50, u"x"_s));
        slow.pace = std::chrono::milliseconds(20);
        server.enqueue("/api/generate", slow);
        HttpExchange exchange;
        exchange.start(server.baseUrl() + u"/api/generate"_s, "POST", {}, "{}");
        QTRY_VERIFY(exchange.hasBody());
        exchange.close();
        // Checked without waiting: the failure is set by the time close() returns, whereas the
        // server learns of it a little later.
        QVERIFY(exchange.hasFailed());
        QTRY_VERIFY(server.requests().first().clientHungUp);
    }
};

QTEST_GUILESS_MAIN(HttpExchangeTest)
#include "tst_httpexchange.moc"
