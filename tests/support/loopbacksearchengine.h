#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <utility>

class QTcpSocket;

namespace loopback {

// The search engine's two services on one loopback port, told apart by path as the real hosts
// are: "/html/" answers the HTML results page, "/" the instant-answer service. By default they
// give the real captured page and the real empty answer, with the real content types. It runs on
// the event loop of the thread that made it and records every request.
class SearchEngine : public QObject {
    Q_OBJECT

public:
    // One request as read off the wire.
    struct Request {
        QByteArray method;
        QByteArray target; // as sent: path, then '?' and the query
        QList<std::pair<QByteArray, QByteArray>> headers;
        qint64 receivedMs = 0;  // since the engine started
        qint64 answeredMs = -1; // when the last byte of the answer went out; -1 if it never did

        QByteArray path() const;
        QByteArray query() const; // as sent, still percent-encoded
        // The first header of that name (names compare without case); empty when absent.
        QByteArray header(QByteArrayView name) const;
    };

    // An answer: the head, then the body in `pieces` parts of about equal size, with `pace`
    // between one part and the next. Every answer declares its Content-Length and closes the
    // connection after it.
    struct Answer {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> extraHeaders;
        std::chrono::milliseconds headDelay{0}; // nothing is sent before this has passed
        int pieces = 1;
        std::chrono::milliseconds pace{0};
    };

    explicit SearchEngine(QObject *parent = nullptr);
    ~SearchEngine() override;

    // A free loopback port.
    bool listen();
    // "http://127.0.0.1:<port>": both services' origin.
    QString origin() const;
    // Points this process's searches at both services here; the time limits stay as they are.
    void serveSearches() const;

    void setResultsPage(Answer answer) { _routes.insert("/html/", std::move(answer)); }
    void setInstantAnswer(Answer answer) { _routes.insert("/", std::move(answer)); }
    // Any other path; unknown paths get 404.
    void setAnswer(const QByteArray &path, Answer answer) {
        _routes.insert(path, std::move(answer));
    }

    const QList<Request> &requests() const { return _requests; }
    QList<Request> requestsFor(QByteArrayView path) const;

    // A file of the captured and crafted pages and answers; empty when it cannot be read.
    static QByteArray fixture(const QString &name);
    // The results page as the real engine sends it: 200, text/html; charset=UTF-8.
    static Answer resultsPage(const QByteArray &html);
    static Answer resultsPageFixture(const QString &name);
    // The bot challenge the real engine answers instead of results: 202, text/html.
    static Answer challengePage();
    // The instant answer as the real service sends it: 200, application/x-javascript without a
    // charset, UTF-8 JSON.
    static Answer instantAnswer(const QByteArray &json);
    static Answer instantAnswerFixture(const QString &name);

private:
    struct Connection;

    void accept();
    void readFrom(Connection *connection);
    void sendPiece(Connection *connection, int piece);

    QTcpServer _server;
    QElapsedTimer _clock;
    QList<Connection *> _connections;
    QList<Request> _requests;
    QHash<QByteArray, Answer> _routes;
};

} // namespace loopback
