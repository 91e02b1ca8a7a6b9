// A model server whose answers never end, for the tests and benchmarks that check what the
// client holds while a sender is faster than it: it prints its port, then serves. The first part
// of a request's path picks the answer: /text streams a reply of 64 KiB pieces, /empty a reply
// of pieces without text, /list answers the model list with an endless list (the other paths'
// lists are short). Each stream is written as fast as the loopback takes it, and ends after
// --seconds N (60).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <memory>

namespace {

// What the sender keeps queued on its socket: the socket is always full.
constexpr qint64 kQueued = 4 * 1024 * 1024;

class EndlessServer : public QObject {
public:
    explicit EndlessServer(int seconds)
        : _seconds(seconds) {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection())
                serve(socket);
        });
    }
    bool listen() { return _server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return _server.serverPort(); }

private:
    void serve(QTcpSocket *socket) {
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            head->append(socket->readAll());
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answering").toBool())
                return;
            socket->setProperty("answering", true);
            const QByteArray path = head->split(' ').value(1);
            answer(socket, path);
        });
    }

    void answer(QTcpSocket *socket, const QByteArray &path) {
        QByteArray block;
        QByteArray first;
        if (path.endsWith("/api/tags") && !path.startsWith("/list")) {
            const QByteArray list = "{\"models\":[{\"name\":\"m\"}]}";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(list.size()) + "\r\nConnection: close\r\n\r\n" + list);
            socket->disconnectFromHost();
            return;
        }
        if (path.endsWith("/api/tags")) {
            first = "{\"models\":[";
            while (block.size() < 1024 * 1024)
                block += "{\"name\":\"endless\"},";
        } else if (path.startsWith("/text")) {
            const QByteArray line = "{\"model\":\"m\",\"response\":\"" +
                                    QByteArray(64 * 1024, 'x') + "\",\"done\":false}\n";
            while (block.size() < 1024 * 1024)
                block += line;
        } else {
            const QByteArray line = "{\"model\":\"m\",\"response\":\"\",\"done\":false}\n";
            while (block.size() < 1024 * 1024)
                block += line;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\nConnection: "
                      "close\r\n\r\n" +
                      first);
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        const auto fill = [this, socket, block, clock] {
            if (clock->elapsed() > qint64(_seconds) * 1000) {
                socket->disconnectFromHost();
                return;
            }
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < kQueued)
                socket->write(block);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, fill);
        fill();
    }

    QTcpServer _server;
    int _seconds;
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    int seconds = 60;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, QByteArray(argv[i + 1]).toInt());
    EndlessServer server(seconds);
    if (!server.listen())
        return 1;
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    return app.exec();
}
