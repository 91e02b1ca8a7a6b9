/*
 * Speaks HTTP/1.1 directly over a TCP or TLS socket and reports progress with a single signal.
 * start() builds the whole request and connects; once connected it is sent, and incoming bytes
 * then collect in one buffer that the head parser and the body parser work through. Both keep
 * their place in members, so an answer may be cut at any byte between reads. The order of the
 * stages matters: comparisons with Done cover failure too. The wait class at the end watches that
 * signal for a coroutine.
 */
#include "httpexchange.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
// A head or a chunk-size line longer than this is not from an HTTP server.
constexpr qsizetype kLongestHead = 64 * 1024;
constexpr qsizetype kLongestChunkLine = 4 * 1024;
} // namespace

HttpExchange::HttpExchange(QObject *parent)
    : QObject(parent) {}

HttpExchange::~HttpExchange() {
    if (_socket) {
        // Disconnected first, since abort() can emit disconnected at once and would call back into
        // an object being destroyed.
        _socket->disconnect(this);
        _socket->abort();
    }
}

QByteArray HttpExchange::header(QByteArrayView name) const {
    for (const auto &[key, value] : _headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpExchange::start(const QString &urlText, const QByteArray &method, const Headers &headers,
                         const QByteArray &body) {
    const QUrl url(urlText);
    const QString scheme = url.scheme().toLower();
    const bool tls = scheme == u"https"_s;
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && !tls)) {
        fail(u"\"%1\" is not an http or https address"_s.arg(urlText));
        return;
    }
#if !QT_CONFIG(ssl)
    if (tls) {
        fail(u"this build cannot make https connections"_s);
        return;
    }
#endif
    const quint16 port = static_cast<quint16>(url.port(tls ? 443 : 80));
    // The path as written: no normalization, so "//api/tags" stays as it is.
    QByteArray target =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    // An IPv6 address needs brackets in Host: ::1 with port 8080 is sent as [::1]:8080.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(port);

    _request = method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : headers)
        _request += name + ": " + value + "\r\n";
    // A POST without a body still states its length, as 0; other methods state one only when they
    // have a body.
    if (!body.isEmpty() || method == "POST")
        _request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    _request += "\r\n" + body;

#if QT_CONFIG(ssl)
    if (tls) {
        auto *socket = new QSslSocket(this);
        _socket = socket;
        // Sending waits for the handshake, so that the request is written encrypted; the plain
        // connected signal would come earlier.
        connect(socket, &QSslSocket::encrypted, this, &HttpExchange::connected);
    }
#endif
    if (!_socket) {
        _socket = new QTcpSocket(this);
        connect(_socket, &QAbstractSocket::connected, this, &HttpExchange::connected);
    }
    connect(_socket, &QIODevice::readyRead, this, &HttpExchange::readArrived);
    connect(_socket, &QAbstractSocket::disconnected, this, &HttpExchange::disconnected);
    connect(_socket, &QAbstractSocket::errorOccurred, this, &HttpExchange::socketFailed);
#if QT_CONFIG(ssl)
    if (tls) {
        static_cast<QSslSocket *>(_socket)->connectToHostEncrypted(url.host(), port);
        return;
    }
#endif
    _socket->connectToHost(url.host(), port);
}

void HttpExchange::connected() {
    // The request goes out in one piece; nothing waits for an acknowledgement.
    _socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    _socket->write(_request);
    _request.clear();
    _stage = Stage::Head;
}

void HttpExchange::close() {
    if (_socket) {
        // Without this, abort() could reach disconnected(), which would record a different reason
        // before fail() below.
        _socket->disconnect(this);
        _socket->abort();
    }
    fail(u"the request was stopped"_s);
}

void HttpExchange::readArrived() {
    if (!_socket || _stage >= Stage::Done)
        return;
    _in += _socket->readAll();
    const bool hadHead = hasHead();
    const bool hadBody = hasBody();
    if (_stage == Stage::Head && !parseHead())
        return;
    // Also run straight after the head, even with no bytes left over: an empty body, as with
    // Content-Length 0, must finish here, since no further read may come.
    if (_stage == Stage::Body)
        parseBody();
    // What was read is dropped once per read, so each byte is moved at most once more.
    _in.remove(0, _consumed);
    _consumed = 0;
    // Body bytes are announced only when _body was empty before, so a reader must take what is
    // there to hear of more. An end has already been announced by finish() or fail().
    if (_stage < Stage::Done && (hasHead() != hadHead || hasBody() != hadBody))
        Q_EMIT progressed();
}

bool HttpExchange::parseHead() {
    for (;;) {
        // Lines may end in CRLF or a bare LF; whichever blank line comes first ends the head. With
        // neither in the buffer, nothing is consumed and the next read searches again.
        qsizetype end = _in.indexOf("\r\n\r\n", _consumed);
        qsizetype after = end + 4;
        if (const qsizetype bare = _in.indexOf("\n\n", _consumed);
            bare >= 0 && (end < 0 || bare < end)) {
            end = bare;
            after = bare + 2;
        }
        if (end < 0) {
            if (_in.size() - _consumed > kLongestHead)
                fail(u"the server's answer does not look like HTTP"_s);
            return false;
        }
        const QList<QByteArray> lines = _in.mid(_consumed, end - _consumed).split('\n');
        _consumed = after;
        const QByteArray statusLine = lines.first().trimmed();
        bool ok = false;
        // In "HTTP/1.1 200 OK" the code sits at characters 9 to 11, counted from 0.
        const int status = statusLine.mid(9, 3).toInt(&ok);
        if (!statusLine.startsWith("HTTP/1.") || !ok || status < 100 || status > 999) {
            fail(u"the server's answer does not look like HTTP"_s);
            return false;
        }
        Headers headers;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        if (status < 200)
            continue; // an interim answer; the real one follows
        // Set only for the final head, so hasHead() stays false through interim answers.
        _status = status;
        _headers = std::move(headers);
        break;
    }
    const QByteArray coding = header("Transfer-Encoding").toLower();
    const QByteArray length = header("Content-Length");
    // These statuses carry no body, whatever the headers say, so they are decided first; chunked
    // then wins over Content-Length.
    if (_status == 204 || _status == 304) {
        _framing = Framing::Length;
        _remaining = 0;
    } else if (coding.contains("chunked")) {
        _framing = Framing::Chunked;
        _chunkPart = ChunkPart::Size;
    } else if (!length.isEmpty()) {
        bool ok = false;
        _remaining = length.toLongLong(&ok);
        if (!ok || _remaining < 0) {
            fail(u"the server's answer has an unreadable Content-Length"_s);
            return false;
        }
        _framing = Framing::Length;
    } else {
        // No stated length: the server's close marks the end, which disconnected() accepts as
        // success for this framing alone.
        _framing = Framing::UntilClose;
    }
    _stage = Stage::Body;
    return true;
}

void HttpExchange::parseBody() {
    const auto available = [&] { return _in.size() - _consumed; };
    const auto take = [&](qsizetype n) {
        _body.append(_in.constData() + _consumed, n);
        _consumed += n;
    };
    switch (_framing) {
    case Framing::UntilClose:
        take(available());
        return;
    case Framing::Length: {
        const qsizetype n = std::min<qint64>(_remaining, available());
        take(n);
        _remaining -= n;
        if (_remaining == 0)
            finish();
        return;
    }
    case Framing::Chunked:
        break;
    }
    // Each turn consumes input and moves on, or returns. _chunkPart and _remaining carry the place
    // over to the next read.
    while (_stage == Stage::Body) {
        switch (_chunkPart) {
        case ChunkPart::Size:
        case ChunkPart::Trailer: {
            const qsizetype end = _in.indexOf('\n', _consumed);
            if (end < 0) {
                if (available() > kLongestChunkLine)
                    fail(u"the server's answer has broken chunk framing"_s);
                return;
            }
            QByteArray line = _in.mid(_consumed, end - _consumed).trimmed();
            _consumed = end + 1;
            // Trailer lines are read and dropped up to an empty one, which ends the body.
            if (_chunkPart == ChunkPart::Trailer) {
                if (line.isEmpty())
                    finish();
                continue;
            }
            // Sizes are hexadecimal and may carry an extension: "1a;x=1" means 26 bytes. Size 0
            // marks the last chunk, with trailers to follow.
            if (const qsizetype semicolon = line.indexOf(';'); semicolon >= 0)
                line.truncate(semicolon);
            bool ok = false;
            _remaining = line.trimmed().toLongLong(&ok, 16);
            if (!ok || _remaining < 0) {
                fail(u"the server's answer has broken chunk framing"_s);
                return;
            }
            _chunkPart = _remaining == 0 ? ChunkPart::Trailer : ChunkPart::Data;
            continue;
        }
        case ChunkPart::Data: {
            const qsizetype n = std::min<qint64>(_remaining, available());
            if (n == 0)
                return;
            take(n);
            _remaining -= n;
            if (_remaining == 0)
                _chunkPart = ChunkPart::DataEnd;
            continue;
        }
        case ChunkPart::DataEnd: {
            // A lone CR may be half of a CRLF split between reads, so the decision waits. Past
            // this test, a CR has a byte after it to look at.
            if (available() == 0 || (available() == 1 && _in.at(_consumed) == '\r'))
                return;
            if (_in.at(_consumed) == '\n') {
                _consumed += 1;
            } else if (_in.at(_consumed) == '\r' && _in.at(_consumed + 1) == '\n') {
                _consumed += 2;
            } else {
                fail(u"the server's answer has broken chunk framing"_s);
                return;
            }
            _chunkPart = ChunkPart::Size;
            continue;
        }
        }
    }
}

void HttpExchange::disconnected() {
    // Whatever came before the close is read first.
    readArrived();
    // A body of known length that is complete has already reached Done in the read above, so
    // fail() below changes nothing for it.
    if (_stage == Stage::Body && _framing == Framing::UntilClose)
        finish();
    else if (hasHead())
        fail(u"the server closed the connection before the answer was complete"_s);
    else
        fail(u"the server closed the connection without answering"_s);
}

void HttpExchange::socketFailed() {
    // A close by the server is a disconnection, judged there.
    if (_socket->error() != QAbstractSocket::RemoteHostClosedError)
        fail(_socket->errorString().simplified());
}

// The first end counts: a later failure or close changes neither stage nor reason and emits
// nothing. The fallback text keeps failure() from being empty after a failure.
void HttpExchange::fail(const QString &why) {
    if (_stage >= Stage::Done)
        return;
    _stage = Stage::Failed;
    _failure = why.isEmpty() ? u"the exchange with the server failed"_s : why;
    Q_EMIT progressed();
}

void HttpExchange::finish() {
    if (_stage >= Stage::Done)
        return;
    _stage = Stage::Done;
    Q_EMIT progressed();
}

// --- waiting --------------------------------------------------------------------------------

ExchangeWait::ExchangeWait(HttpExchange *exchange, Until until, std::chrono::milliseconds limit)
    : LimitedWait(limit)
    , _exchange(exchange)
    , _until(until) {}

ExchangeWait::~ExchangeWait() = default;

// A failed or deleted exchange counts as reached for every target, so that the coroutine isn't
// left waiting; the caller has to check hasFailed() to tell the outcome. Data means unread bytes,
// so it can turn false again after takeBody().
bool ExchangeWait::isReached() const {
    if (!_exchange || _exchange->isFinished())
        return true;
    switch (_until) {
    case Head:
        return _exchange->hasHead();
    case Data:
        return _exchange->hasBody();
    case Finished:
        return false;
    }
    return true;
}

void ExchangeWait::watch(QObject *listener) {
    QObject::connect(_exchange, &HttpExchange::progressed, listener,
                     [this] { LimitedWait::check(); });
}
