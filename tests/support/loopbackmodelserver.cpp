/*
 * A scriptable model server speaking HTTP/1.1, with TLS if configured. accept() gives each socket
 * a Connection, readFrom() collects its bytes, and dispatch() cuts one request from them, records
 * it and asks answerFor() for the Answer, where queued answers come before the built-in ones.
 * sendNext() writes that answer, paced by the connection's timer, and then returns to dispatch()
 * for a request already waiting. Connections refer to their request by its index in _requests, so
 * entries must stay in place while a connection is open.
 */
#include "loopbackmodelserver.h"

#include "loopbackhttp.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace loopback {

namespace {

QByteArray httpDate() {
    // The C locale keeps the day and month names English, as HTTP requires, whatever the system's
    // language.
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s)
        .toLatin1();
}

// RFC 3339 in UTC with up to nine fraction digits, trailing zeros cut, as the server writes.
QByteArray createdAt() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    const qint64 nanos = duration_cast<nanoseconds>(since).count();
    const QDateTime seconds = QDateTime::fromSecsSinceEpoch(nanos / 1'000'000'000, Qt::UTC);
    // The zeros on the left must be filled in before those on the right are cut: 5,000,000 ns
    // becomes "005000000" and then "005", where unpadded it would read as half a second. A whole
    // second leaves nothing, and the point is dropped too.
    QByteArray fraction = QByteArray::number(nanos % 1'000'000'000).rightJustified(9, '0');
    while (fraction.endsWith('0'))
        fraction.chop(1);
    QByteArray text = seconds.toString(u"yyyy-MM-ddTHH:mm:ss"_s).toLatin1();
    if (!fraction.isEmpty())
        text += '.' + fraction;
    return text + 'Z';
}

// The path of a request target, without its query.
QByteArray pathOf(const QByteArray &target) {
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray jsonContentType() {
    return "application/json; charset=utf-8";
}

} // namespace

QByteArray RecordedRequest::header(QByteArrayView name) const {
    return headerValue(headers, name);
}

// The state of one client socket, made in accept() and deleted in closed() or by the server's
// destructor. It handles one request at a time; the fields about the answer are set afresh by
// dispatch() for the next.
struct ModelServer::Connection {
    // Turns null if the socket is destroyed elsewhere, which the methods check before using it.
    QPointer<QTcpSocket> socket;
    // Bytes received and not yet used: part of a request, or further requests sent while an answer
    // is going out.
    QByteArray buffer;
    QTimer timer;
    // The answer going out, if any.
    bool busy = false;
    // Set before this side closes, so that closed() does not take the end for a client hanging up.
    bool closingOurselves = false;
    // An index, not a pointer: _requests may move its entries as it grows.
    qsizetype requestIndex = -1;
    Answer answer;
    // Index of the next piece to send; it also tells when breakAfter is reached.
    qsizetype next = 0;
    bool headSent = false;
    // Bytes of the request body still to come after its answer went out.
    qsizetype bodyMissing = 0;
    // The answer was broken off while the request body was still arriving; readFrom() closes once
    // the rest is in.
    bool closeWhenRead = false;
};

ModelServer::ModelServer(QObject *parent)
    : QObject(parent) {
    // Ignores the prompt; the six pieces join to "Hello from the loopback server."
    _replyMaker = [](const QString &) {
        return QStringList{u"Hello"_s, u" from"_s, u" the"_s, u" loopback"_s, u" server"_s, u"."_s};
    };
    connect(&_server, &QTcpServer::newConnection, this, &ModelServer::accept);
}

ModelServer::~ModelServer() {
    for (Connection *c : std::as_const(_connections)) {
        if (c->socket) {
            // Disconnected first, so that abort() cannot queue a call to closed() for a connection
            // deleted just below.
            c->socket->disconnect(this);
            c->socket->abort();
        }
        delete c;
    }
}

bool ModelServer::listen(quint16 port, const QHostAddress &address) {
    return _server.listen(address, port);
}

quint16 ModelServer::port() const {
    return _server.serverPort();
}

QString ModelServer::baseUrl() const {
    const QHostAddress address = _server.serverAddress();
    // A wildcard address is one to listen on, not to connect to, so clients are given the loopback
    // address instead.
    const QString host =
        address.isNull() || address == QHostAddress::Any || address == QHostAddress::AnyIPv4
            ? u"127.0.0.1"_s
            : address.toString();
    return (_server.tls ? u"https://%1:%2"_s : u"http://%1:%2"_s).arg(host).arg(port());
}

void ModelServer::Listener::incomingConnection(qintptr descriptor) {
    if (!tls) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The certificate and key must be in place before the handshake starts below.
    socket->setSslConfiguration(*tls);
    // A client that refuses the certificate just goes away.
    connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
    socket->startServerEncryption();
    // Puts the socket where nextPendingConnection() finds it, so accept() treats encrypted and
    // plain clients alike. The handshake may still be running then; readyRead comes with decrypted
    // bytes.
    addPendingConnection(socket);
}

void ModelServer::enqueue(const QByteArray &path, Answer answer) {
    // Each path has its own queue, first in, first out. answerFor() uses up one entry per
    // authorized request and falls back to the built-in answer when none is left.
    _queued[path].enqueue(std::move(answer));
}

QList<RecordedRequest> ModelServer::requestsFor(QByteArrayView path) const {
    QList<RecordedRequest> found;
    for (const RecordedRequest &r : _requests) {
        // Compares the whole target: a request for "/api/tags?x=1" is not found under "/api/tags",
        // although answerFor() routes both the same way.
        if (r.target == path)
            found.append(r);
    }
    return found;
}

// --- the real server's answers ------------------------------------------------------------

QByteArray ModelServer::jsonString(const QString &text) {
    QByteArray out = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        switch (u) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'<':
        case u'>':
        case u'&':
        case 0x2028:
        case 0x2029:
            out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
            break;
        default:
            if (u < 0x20) {
                out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
            } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                       text.at(i + 1).isLowSurrogate()) {
                // Both halves are converted together, since each alone would turn into U+FFFD; the
                // index then skips the second half.
                out += QStringView(text).mid(i, 2).toUtf8();
                ++i;
            } else {
                // A lone surrogate half becomes U+FFFD, as the server's encoder writes it.
                out += QStringView(text).mid(i, 1).toUtf8();
            }
        }
    }
    return out + '"';
}

QByteArray ModelServer::capabilityList(const QStringList &capabilities) {
    QByteArray list = "[";
    // A size above 1 means an entry already follows the bracket, so a comma is due.
    for (const QString &c : capabilities)
        list += (list.size() > 1 ? "," : "") + jsonString(c);
    return list + ']';
}

Answer ModelServer::jsonAnswer(int status, const QByteArray &body) {
    Answer answer;
    answer.status = status;
    answer.contentType = jsonContentType();
    // A single piece without chunks, so sendNext() sends its size as the Content-Length.
    answer.pieces = {body};
    answer.chunked = false;
    return answer;
}

Answer ModelServer::showAnswer(const Description &d) {
    // The shape of the real answer, its long texts cut short.
    const QByteArray architecture = jsonString(QString::fromUtf8(d.family));
    // The family also starts the keys in model_info: "qwen3" gives "qwen3.context_length", which a
    // client finds by reading general.architecture first. It goes into those keys unescaped, so it
    // must hold no quotes or backslashes.
    return jsonAnswer(
        200, "{\"license\":\"LICENSE\",\"modelfile\":\"FROM model\",\"parameters\":\"stop "
             "<|eot_id|>\",\"template\":\"{{ .Prompt }}\",\"details\":{\"parent_model\":\"\","
             "\"format\":\"gguf\",\"family\":" +
                 architecture + ",\"families\":[" + architecture +
                 "],\"parameter_size\":" + jsonString(QString::fromUtf8(d.parameterSize)) +
                 ",\"quantization_level\":" + jsonString(QString::fromUtf8(d.quantization)) +
                 "},\"model_info\":{\"general.architecture\":" + architecture +
                 ",\"general.parameter_count\":8030261248,\"" + d.family +
                 ".context_length\":" + QByteArray::number(d.contextLength) + ",\"" + d.family +
                 ".embedding_length\":4096},\"capabilities\":" + capabilityList(d.capabilities) +
                 ",\"modified_at\":\"2025-05-10T08:06:48.639712648-07:00\"}");
}

Answer ModelServer::errorAnswer(int status, const QString &message) {
    return jsonAnswer(status, "{\"error\":" + jsonString(message) + '}');
}

Answer ModelServer::tagsAnswer(const QStringList &names,
                               const QHash<QString, Description> &listed) {
    QByteArray body = "{\"models\":[";
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray name = jsonString(names.at(i));
        // Derived from the name, so a model keeps its digest from one list to the next and
        // different names get different ones.
        const QByteArray digest =
            QCryptographicHash::hash(names.at(i).toUtf8(), QCryptographicHash::Sha256).toHex();
        if (i > 0)
            body += ',';
        body += "{\"name\":" + name + ",\"model\":" + name +
                ",\"modified_at\":\"2025-05-10T08:06:48.639712648-07:00\",\"size\":4683075271,"
                "\"digest\":\"" +
                digest + "\",\"details\":{\"parent_model\":\"\",\"format\":\"gguf\",";
        const auto d = listed.constFind(names.at(i));
        // A name without a description gets fixed details and neither context length nor
        // capabilities, so a client has to ask /api/show for those.
        if (d == listed.cend()) {
            body += "\"family\":\"llama\",\"families\":[\"llama\"],\"parameter_size\":\"7.6B\","
                    "\"quantization_level\":\"Q4_K_M\"}}";
            continue;
        }
        // As newer servers write an entry: the model's own details, its context length and its
        // capabilities.
        const QByteArray family = jsonString(QString::fromUtf8(d->family));
        body += "\"family\":" + family + ",\"families\":[" + family +
                "],\"parameter_size\":" + jsonString(QString::fromUtf8(d->parameterSize)) +
                ",\"quantization_level\":" + jsonString(QString::fromUtf8(d->quantization)) +
                ",\"context_length\":" + QByteArray::number(d->contextLength) +
                ",\"embedding_length\":4096},\"capabilities\":" + capabilityList(d->capabilities) +
                '}';
    }
    body += "]}";
    Answer answer = jsonAnswer(200, body);
    // A body the server cannot write in one go goes out chunked.
    if (body.size() > 2048) {
        answer.chunked = true;
        answer.pieces.clear();
        // A body of 10,000 bytes goes out as 4096, 4096 and 1808.
        for (qsizetype at = 0; at < body.size(); at += 4096)
            answer.pieces.append(body.mid(at, 4096));
    }
    return answer;
}

QByteArray ModelServer::pieceLine(const QString &model, const QString &response) {
    // No line end is included; the caller adds the one it wants to test.
    return "{\"model\":" + jsonString(model) + ",\"created_at\":\"" + createdAt() +
           "\",\"response\":" + jsonString(response) + ",\"done\":false}";
}

QByteArray ModelServer::doneLine(const QString &model, int evalCount) {
    // Besides the model and the time, only eval_count varies; streamAnswer() passes the number of
    // pieces for it.
    return "{\"model\":" + jsonString(model) + ",\"created_at\":\"" + createdAt() +
           "\",\"response\":\"\",\"done\":true,\"done_reason\":\"stop\","
           "\"context\":[128257,9125,198,2675,527,13],\"total_duration\":2609028500,"
           "\"load_duration\":1667040600,\"prompt_eval_count\":31,"
           "\"prompt_eval_duration\":116817000,\"eval_count\":" +
           QByteArray::number(evalCount) + ",\"eval_duration\":824111500}";
}

Answer ModelServer::streamAnswer(const QString &model, const QStringList &pieces,
                                 const StreamStyle &style) {
    Answer answer;
    answer.contentType = "application/x-ndjson";
    answer.pieces.reserve(pieces.size() + 1);
    for (const QString &piece : pieces)
        answer.pieces.append(pieceLine(model, piece) + style.lineEnd);
    // The error takes the place of the done line, so such a stream ends without "done":true. It
    // ends in a plain line feed whatever the style's line end.
    if (style.errorAtEnd)
        answer.pieces.append("{\"error\":" + jsonString(*style.errorAtEnd) + "}\n");
    else
        answer.pieces.append(doneLine(model, static_cast<int>(pieces.size())) + style.lineEnd);
    return answer;
}

Answer ModelServer::redirectAnswer(int status, const QByteArray &location) {
    Answer answer;
    answer.status = status;
    answer.chunked = false;
    answer.extraHeaders = {{"Location", location}};
    return answer;
}

Answer ModelServer::loadAnswer(const QString &model) {
    // What answerFor() gives for a generation without a prompt, which asks to load the model and
    // produces no text.
    return jsonAnswer(200, "{\"model\":" + jsonString(model) + ",\"created_at\":\"" + createdAt() +
                               "\",\"response\":\"\",\"done\":true,\"done_reason\":\"load\"}");
}

// --- the wire -------------------------------------------------------------------------------

void ModelServer::accept() {
    // One newConnection signal may stand for several waiting sockets, so the loop takes them all.
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        auto *c = new Connection;
        c->socket = socket;
        c->timer.setSingleShot(true);
        // The one timer serves both the delay before the head and the pauses between pieces.
        connect(&c->timer, &QTimer::timeout, this, [this, c] { sendNext(c); });
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { readFrom(c); });
        // Queued: a socket may report its end from inside a write or a close of ours.
        connect(
            socket, &QTcpSocket::disconnected, this, [this, c] { closed(c); },
            Qt::QueuedConnection);
        _connections.append(c);
    }
}

void ModelServer::readFrom(Connection *c) {
    if (!c->socket)
        return;
    c->buffer += c->socket->readAll();
    // After an early answer the rest of the body comes first in the stream and must not be read as
    // a new request. With 100 bytes missing and 150 in the buffer, 100 join the recorded body and
    // 50 stay for the next request.
    if (c->bodyMissing > 0) {
        const QByteArray rest = c->buffer.left(c->bodyMissing);
        _requests[c->requestIndex].body += rest;
        c->buffer.remove(0, rest.size());
        c->bodyMissing -= rest.size();
        if (c->bodyMissing == 0 && c->closeWhenRead) {
            c->closingOurselves = true;
            c->socket->disconnectFromHost();
            return;
        }
    }
    // During an answer, bytes just collect in the buffer; sendNext() calls dispatch() when it has
    // finished.
    if (!c->busy)
        dispatch(c);
}

void ModelServer::dispatch(Connection *c) {
    // An incomplete head stays in the buffer, and the search starts over when more bytes arrive.
    const qsizetype headEnd = c->buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = c->buffer.left(headEnd).split('\n');
    RecordedRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    // Without the header this is 0, and the request counts as complete at the end of its head.
    const qsizetype length = request.header("Content-Length").toLongLong();
    const qsizetype arrived = c->buffer.size() - (headEnd + 4);
    // Nothing has been taken from the buffer yet, so returning here is enough to wait for the rest
    // of the body.
    if (arrived < length && !answersBeforeBody(request))
        return;
    request.body = c->buffer.mid(headEnd + 4, length);
    c->buffer.remove(0, std::min(c->buffer.size(), headEnd + 4 + length));
    // With a length of 100 and 30 bytes arrived, the recorded body holds 30 and 70 are still
    // missing; readFrom() adds them later. When the whole body is there this is 0.
    c->bodyMissing = std::max<qsizetype>(0, length - arrived);
    c->closeWhenRead = false;

    // Recorded before it is answered, so refused and unknown requests appear in the list as well.
    _requests.append(request);
    c->requestIndex = _requests.size() - 1;
    c->answer = answerFor(request);
    c->busy = true;
    c->next = 0;
    c->headSent = false;
    // Emitted once the connection's state is set and before the first byte of the answer is
    // written.
    Q_EMIT requestReceived(static_cast<int>(c->requestIndex));
    if (c->answer.headDelay.count() > 0)
        c->timer.start(c->answer.headDelay);
    else
        sendNext(c);
}

bool ModelServer::answersBeforeBody(const RecordedRequest &request) const {
    // Only looks at the head of the queue; answerFor() removes it. An unauthorized request will
    // get a 401 and not the queued answer, so it waits for its body like others.
    const auto queued = _queued.constFind(pathOf(request.target));
    return queued != _queued.cend() && !queued->isEmpty() && queued->head().beforeRequestBody &&
           authorized(request);
}

bool ModelServer::authorized(const RecordedRequest &request) const {
    // Open if nothing is required, if the path lies under the open prefix, or if the header
    // matches exactly. The prefix is checked for being empty because every path starts with an
    // empty one.
    return _requiredAuthorization.isEmpty() ||
           (!_openPrefix.isEmpty() && pathOf(request.target).startsWith(_openPrefix)) ||
           request.header("Authorization") == _requiredAuthorization;
}

Answer ModelServer::answerFor(const RecordedRequest &request) {
    const QByteArray path = pathOf(request.target);
    // Checked before the queue, so a refused request leaves the queued answers for the one that
    // brings the right header.
    if (!authorized(request)) {
        Answer refused = errorAnswer(401, u"unauthorized"_s);
        if (!_challenge.isEmpty())
            refused.extraHeaders = {{"WWW-Authenticate", _challenge}};
        return refused;
    }
    // Comes before the checks of path and method, so a test can queue an answer for an unknown
    // path or a wrong method.
    if (auto queued = _queued.find(path); queued != _queued.end() && !queued->isEmpty())
        return queued->dequeue();

    Answer notAllowed;
    notAllowed.status = 405;
    notAllowed.contentType = "text/plain";
    notAllowed.pieces = {"405 method not allowed"};
    notAllowed.chunked = false;

    if (path == "/api/tags")
        return request.method != "GET" ? notAllowed
               : _capabilitiesInList   ? tagsAnswer(_models, _descriptions)
                                       : tagsAnswer(_models);
    if (path == "/api/show") {
        if (request.method != "POST")
            return notAllowed;
        // A body that is no JSON object yields an empty name, which ends in the 404 below unless a
        // description has that name.
        const QString model =
            QJsonDocument::fromJson(request.body).object().value(u"model"_s).toString();
        const auto description = _descriptions.constFind(model);
        return description != _descriptions.cend()
                   ? showAnswer(*description)
                   : errorAnswer(404, u"model '%1' not found"_s.arg(model));
    }
    if (path == "/api/version")
        return request.method == "GET" ? jsonAnswer(200, "{\"version\":\"0.12.6\"}") : notAllowed;
    if (path == "/api/ps")
        return request.method == "GET" ? jsonAnswer(200, "{\"models\":[]}") : notAllowed;
    if (path != "/api/generate") {
        // Shares the plain text type and the framing of the 405 answer.
        Answer notFound = notAllowed;
        notFound.status = 404;
        notFound.pieces = {"404 page not found"};
        return notFound;
    }
    if (request.method != "POST")
        return notAllowed;
    if (request.body.isEmpty())
        return errorAnswer(400, u"missing request body"_s);
    QJsonParseError error;
    const QJsonObject body = QJsonDocument::fromJson(request.body, &error).object();
    if (error.error != QJsonParseError::NoError)
        return errorAnswer(400, error.errorString());
    const QString model = body.value(u"model"_s).toString();
    if (!_acceptAnyModel && !_models.contains(model))
        return errorAnswer(404, u"model '%1' not found"_s.arg(model));
    // A prompt that is missing or not a string reads as empty and so counts as a request to load
    // the model.
    const QString prompt = body.value(u"prompt"_s).toString();
    if (prompt.isEmpty())
        return loadAnswer(model);
    const QStringList pieces = _replyMaker(prompt);
    // Streaming is the default: a missing or non-boolean value counts as true. The single answer
    // joins all the pieces, and the delay and pace set further down do not apply to it.
    if (!body.value(u"stream"_s).toBool(true))
        return jsonAnswer(200, "{\"model\":" + jsonString(model) + ",\"created_at\":\"" +
                                   createdAt() +
                                   "\",\"response\":" + jsonString(pieces.join(QString())) +
                                   ",\"done\":true,\"done_reason\":\"stop\"}");
    Answer answer = streamAnswer(model, pieces, _style);
    answer.headDelay = _headDelay;
    answer.pace = _pace;
    return answer;
}

void ModelServer::sendNext(Connection *c) {
    // The timer may fire after the client has gone.
    if (!c->socket || c->socket->state() != QAbstractSocket::ConnectedState || !c->busy)
        return;
    const Answer &answer = c->answer;
    QByteArray out;
    // A raw answer gets no status line, headers or chunk sizes; its pieces are the exact bytes on
    // the wire.
    if (!c->headSent && !answer.raw) {
        c->headSent = true;
        out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) +
              "\r\n";
        if (!answer.contentType.isEmpty())
            out += "Content-Type: " + answer.contentType + "\r\n";
        out += "Date: " + httpDate() + "\r\n";
        if (answer.chunked) {
            out += "Transfer-Encoding: chunked\r\n";
        } else {
            // Counts all pieces, even those that breakAfter will hold back, so the client can tell
            // that such a body was cut short.
            qsizetype length = 0;
            for (const QByteArray &piece : answer.pieces)
                length += piece.size();
            out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        for (const auto &[name, value] : answer.extraHeaders)
            out += name + ": " + value + "\r\n";
        out += "\r\n";
    }
    // Without a pace the pieces gather in `out` and leave in one write. With one, each round
    // writes a single piece and returns, and the timer calls sendNext() again.
    for (;;) {
        // With 0 just the head goes out. The closing chunk is left off and the request is not
        // marked as answered.
        if (answer.breakAfter && c->next >= *answer.breakAfter) {
            c->socket->write(out);
            if (c->bodyMissing > 0) {
                c->socket->flush();
                // Closing with received data unread can make TCP reset the connection, and the
                // client could lose the answer before reading it. The close therefore waits for
                // the rest of the body.
                c->closeWhenRead = true;
                return;
            }
            c->closingOurselves = true;
            c->socket->disconnectFromHost();
            return;
        }
        if (c->next < answer.pieces.size()) {
            const QByteArray &piece = answer.pieces.at(c->next++);
            // An empty piece is skipped because a chunk of size zero would end the body. Sizes are
            // in hexadecimal: 26 bytes are announced as "1a".
            if (!answer.chunked || answer.raw)
                out += piece;
            else if (!piece.isEmpty())
                out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            // No pause follows the last piece, so the end of the body leaves together with it.
            if (answer.pace.count() > 0 && c->next < answer.pieces.size()) {
                c->socket->write(out);
                c->socket->flush();
                c->timer.start(answer.pace);
                return;
            }
            continue;
        }
        if (answer.chunked && !answer.raw)
            out += "0\r\n\r\n";
        c->socket->write(out);
        c->socket->flush();
        if (answer.closeAfterLast) {
            _requests[c->requestIndex].answered = true;
            c->closingOurselves = true;
            c->socket->disconnectFromHost();
            return;
        }
        _requests[c->requestIndex].answered = true;
        // Must be cleared before dispatch(), which may find a whole request in the buffer and
        // answer it at once. That replaces the answer referred to here, hence the return right
        // after.
        c->busy = false;
        dispatch(c);
        return;
    }
}

void ModelServer::closed(Connection *c) {
    // A client hung up if its answer was unfinished and the close did not come from here. `busy`
    // alone cannot tell, as it stays set when this side closes after the last piece or at a break.
    if (c->busy && !c->closingOurselves) {
        _requests[c->requestIndex].clientHungUp = true;
        Q_EMIT answerAbandoned(static_cast<int>(c->requestIndex));
    }
    _connections.removeOne(c);
    if (c->socket)
        c->socket->deleteLater();
    // The timer goes with the connection, so no later sendNext() can reach it.
    delete c;
}

} // namespace loopback
