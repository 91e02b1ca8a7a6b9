/*
 * Serves canned HTTP answers on a loopback port, one request per connection, and records what was
 * asked and when. A new socket goes from accept() to readFrom(), which waits for the full request
 * head, records it and picks the answer by path; sendPiece() then writes that answer in timed
 * steps and closes the connection. listen() has to come first, because it starts the clock behind
 * the recorded times and binds the port that origin() and serveSearches() hand out.
 */
#include "loopbacksearchengine.h"

#include "loopbackhttp.h"
#include "searchsettings.h"

#include <QFile>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace loopback {

// The target up to the first '?': "/a?q=x" gives "/a", and a target without '?' comes back whole.
QByteArray SearchEngine::Request::path() const {
    const qsizetype question = target.indexOf('?');
    return question < 0 ? target : target.left(question);
}

QByteArray SearchEngine::Request::query() const {
    const qsizetype question = target.indexOf('?');
    return question < 0 ? QByteArray() : target.mid(question + 1);
}

QByteArray SearchEngine::Request::header(QByteArrayView name) const {
    return headerValue(headers, name);
}

// State of one accepted socket, kept until the engine is destroyed. The socket deletes itself
// after disconnecting, so `socket` turns null while the rest stays valid for late callbacks.
// `request` is an index into _requests, -1 until a head has been read.
struct SearchEngine::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool answering = false;
    int request = -1;
    Answer answer;
};

SearchEngine::SearchEngine(QObject *parent)
    : QObject(parent) {
    setResultsPage(resultsPageFixture(u"results-page.html"_s));
    setInstantAnswer(instantAnswerFixture(u"instant-empty.json"_s));
    connect(&_server, &QTcpServer::newConnection, this, &SearchEngine::accept);
}

SearchEngine::~SearchEngine() {
    for (Connection *connection : std::as_const(_connections)) {
        if (connection->socket)
            connection->socket->abort();
        delete connection;
    }
}

bool SearchEngine::listen() {
    _clock.start();
    return _server.listen(QHostAddress::LocalHost, 0);
}

QString SearchEngine::origin() const {
    return u"http://127.0.0.1:%1"_s.arg(_server.serverPort());
}

// Points the shared search settings at this engine. The port is read at this moment, so before
// listen() the origin would carry port 0.
void SearchEngine::serveSearches() const {
    searchEngineSettings().resultsPageOrigin = origin();
    searchEngineSettings().instantAnswerOrigin = origin();
}

QList<SearchEngine::Request> SearchEngine::requestsFor(QByteArrayView path) const {
    QList<Request> found;
    for (const Request &request : _requests) {
        if (request.path() == path)
            found.append(request);
    }
    return found;
}

void SearchEngine::accept() {
    // One newConnection signal may stand for several waiting sockets, so the queue is drained.
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        socket->setParent(this);
        auto *connection = new Connection;
        connection->socket = socket;
        _connections.append(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { readFrom(connection); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void SearchEngine::readFrom(Connection *connection) {
    if (!connection->socket)
        return;
    connection->buffer += connection->socket->readAll();
    // Later bytes are only buffered once an answer is under way, so a connection never gets a
    // second one.
    if (connection->answering)
        return;
    const qsizetype headEnd = connection->buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // Splitting at '\n' leaves a '\r' on each line; trimmed() removes it. value() yields an empty
    // string where a malformed request line lacks a part.
    const QList<QByteArray> lines = connection->buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({lines[i].left(colon), lines[i].mid(colon + 1).trimmed()});
    }
    request.receivedMs = _clock.elapsed();

    connection->answering = true;
    connection->request = static_cast<int>(_requests.size());
    Answer notFound;
    notFound.status = 404;
    notFound.contentType = "text/plain";
    notFound.body = "not found";
    // The route is looked up without the query and copied, so changing routes later does not alter
    // an answer already under way.
    connection->answer = _routes.value(request.path(), notFound);
    _requests.append(request);

    // With the socket as context, the timer is dropped if the socket is deleted first. Even a zero
    // delay returns to the event loop before anything is sent.
    QTimer::singleShot(connection->answer.headDelay, connection->socket,
                       [this, connection] { sendPiece(connection, 0); });
}

void SearchEngine::sendPiece(Connection *connection, int piece) {
    QTcpSocket *socket = connection->socket;
    if (!socket)
        return;
    const Answer &answer = connection->answer;
    const int pieces = std::max(1, answer.pieces);
    if (piece == 0) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                          reasonPhrase(answer.status) + "\r\n";
        if (!answer.contentType.isEmpty())
            head += "Content-Type: " + answer.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        for (const auto &[name, value] : answer.extraHeaders)
            head += name + ": " + value + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
    }
    const qsizetype size = answer.body.size();
    // Integer bounds make the pieces meet without gap or overlap: 10 bytes in 3 pieces go out as
    // 0-3, 3-6 and 6-10. A body shorter than the piece count yields some empty pieces.
    const qsizetype begin = size * piece / pieces;
    const qsizetype end = size * (piece + 1) / pieces;
    socket->write(answer.body.mid(begin, end - begin));
    if (piece + 1 < pieces) {
        QTimer::singleShot(answer.pace, socket,
                           [this, connection, piece] { sendPiece(connection, piece + 1); });
        return;
    }
    // Marks when the last piece was handed to the socket, not when the client received it.
    // disconnectFromHost() still sends pending bytes before closing.
    _requests[connection->request].answeredMs = _clock.elapsed();
    socket->disconnectFromHost();
}

// An unreadable fixture gives a warning and an empty body, so the answer is still served.
QByteArray SearchEngine::fixture(const QString &name) {
    QFile file(QStringLiteral(LUMORA_SEARCH_FIXTURES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("search fixture %s cannot be read", qPrintable(name));
        return {};
    }
    return file.readAll();
}

SearchEngine::Answer SearchEngine::resultsPage(const QByteArray &html) {
    Answer answer;
    answer.contentType = "text/html; charset=UTF-8";
    answer.body = html;
    return answer;
}

SearchEngine::Answer SearchEngine::resultsPageFixture(const QString &name) {
    return resultsPage(fixture(name));
}

SearchEngine::Answer SearchEngine::challengePage() {
    Answer answer = resultsPageFixture(u"challenge-202.html"_s);
    answer.status = 202;
    return answer;
}

SearchEngine::Answer SearchEngine::instantAnswer(const QByteArray &json) {
    Answer answer;
    answer.contentType = "application/x-javascript";
    answer.body = json;
    return answer;
}

SearchEngine::Answer SearchEngine::instantAnswerFixture(const QString &name) {
    return instantAnswer(fixture(name));
}

} // namespace loopback
