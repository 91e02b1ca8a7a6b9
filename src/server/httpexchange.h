#pragma once

#include "limitedwait.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <coroutine>
#include <memory>
#include <utility>

class QAbstractSocket;
class QTimer;

// One HTTP/1.1 exchange on a connection of its own, made for the model server: the request
// goes out exactly as given (the target is the URL's path as written, so a base URL ending in
// "/" gives "//api/…"), with no header but the ones named, and the body is read as it arrives,
// in blocks. The connection is closed at the end, or at once by close().
class HttpExchange : public QObject {
    Q_OBJECT

public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    explicit HttpExchange(QObject *parent = nullptr);
    ~HttpExchange() override;

    // Connects to the URL's host and sends the request. `headers` come after Host; a body
    // brings its Content-Length.
    void start(const QString &url, const QByteArray &method, const Headers &headers = {},
               const QByteArray &body = {});
    // Drops the connection, whatever its state; the exchange fails unless it had ended.
    void close();

    bool hasHead() const { return _status != 0; }
    int status() const { return _status; }
    // The first response header of that name (names compare without case).
    QByteArray header(QByteArrayView name) const;
    // Body bytes received since the last call, framing removed.
    QByteArray takeBody() { return std::exchange(_body, {}); }
    bool hasBody() const { return !_body.isEmpty(); }
    // The body is complete, or the exchange failed.
    bool isFinished() const { return _stage >= Stage::Done; }
    bool hasFailed() const { return _stage == Stage::Failed; }
    // Why it failed, in one line.
    QString failure() const { return _failure; }

Q_SIGNALS:
    // The head arrived, body bytes arrived, or the exchange ended.
    void progressed();

private:
    enum class Stage { Connecting, Head, Body, Done, Failed };
    enum class Framing { Length, Chunked, UntilClose };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    void connected();
    void readArrived();
    void disconnected();
    void socketFailed();
    bool parseHead();
    void parseBody();
    void fail(const QString &why);
    void finish();

    QAbstractSocket *_socket = nullptr;
    QByteArray _request;
    Stage _stage = Stage::Connecting;
    QByteArray _in;
    qsizetype _consumed = 0;
    int _status = 0;
    Headers _headers;
    Framing _framing = Framing::UntilClose;
    qint64 _remaining = 0;
    ChunkPart _chunkPart = ChunkPart::Size;
    QByteArray _body;
    QString _failure;
};

// Waits for an exchange to reach a point, or for a time limit (see LimitedWait).
class ExchangeWait : public LimitedWait {
public:
    enum Until { Head, Data, Finished };

    ExchangeWait(HttpExchange *exchange, Until until, std::chrono::milliseconds limit = noLimit);
    ~ExchangeWait() override;

private:
    bool isReached() const override;
    QObject *source() const override { return _exchange; }
    void watch(QObject *listener) override;

    QPointer<HttpExchange> _exchange;
    Until _until;
};
