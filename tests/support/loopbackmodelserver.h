#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QTcpSocket;

namespace loopback {

// One request as the server read it off the wire.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order sent, names as sent
    QByteArray body;
    bool answered = false;     // the whole answer went out
    bool clientHungUp = false; // the client closed the connection before the answer ended

    // The first header of that name (names compare without case); empty when absent.
    QByteArray header(QByteArrayView name) const;
};

// An answer as it goes out: a head, then the body in pieces. A chunked body sends each piece
// as one HTTP chunk (a real server flushes per line); otherwise a Content-Length is declared
// and the pieces follow one another.
struct Answer {
    int status = 200;
    QByteArray contentType;
    QList<QByteArray> pieces;
    bool chunked = true;
    // Nothing at all is sent before this has passed.
    std::chrono::milliseconds headDelay{0};
    // Between one piece and the next; the head goes out with the first piece.
    std::chrono::milliseconds pace{0};
    // When set, the connection is closed after this many pieces, the body unfinished.
    std::optional<int> breakAfter;
    // The pieces are the whole answer, head included, written as they are: for answers no
    // real server gives.
    bool raw = false;
    // The connection is closed once the last piece is out.
    bool closeAfterLast = false;
    // Goes out as soon as the head of the request is in, before its body, as a proxy may answer;
    // a break (breakAfter) then waits until the whole request is in, so that only the answer is
    // cut. The request is recorded from its head on.
    bool beforeRequestBody = false;
    // Sent after the usual headers, as given.
    QList<std::pair<QByteArray, QByteArray>> extraHeaders;
};

// What the server says of one of its models: /api/show describes it, and newer servers put its
// capabilities and context length in the model list too.
struct Description {
    QStringList capabilities{QStringLiteral("completion")};
    QByteArray family = "llama";
    QByteArray parameterSize = "7.6B";
    QByteArray quantization = "Q4_K_M";
    int contextLength = 131072;
};

// How a generated stream is written.
struct StreamStyle {
    QByteArray lineEnd = "\n";
    // When set, the stream ends with {"error":…} and no "done" line, as a model that fails
    // after it has started does.
    std::optional<QString> errorAtEnd;
};

// A model server on a loopback port that speaks the real wire format: the model list, its
// version ("0.12.6"), no model in memory, streamed generations as chunked NDJSON ending in a
// "done" line with metrics, the 404 error object of an unknown model, the single "load" object
// of an empty prompt. It runs on the event loop of
// the thread that made it, and records every request. Tests queue one-off answers to make it
// slow, break off, or send what a real server would not.
class ModelServer : public QObject {
    Q_OBJECT

public:
    explicit ModelServer(QObject *parent = nullptr);
    ~ModelServer() override;

    // Port 0 takes a free one.
    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    bool isListening() const { return _server.isListening(); }
    quint16 port() const;
    // "http://127.0.0.1:<port>", no trailing slash ("https://…" when speaking TLS).
    QString baseUrl() const;
    // Speaks TLS with this certificate and key on every connection accepted from now on.
    void useTls(const QSslConfiguration &configuration) { _server.tls = configuration; }

    // Every request must carry this Authorization header; the others get 401 with
    // `challenge` as their WWW-Authenticate header (none when it is empty).
    void requireAuthorization(const QByteArray &value, const QByteArray &challenge = {}) {
        _requiredAuthorization = value;
        _challenge = challenge;
    }
    // Requests for paths that begin with `prefix` need no Authorization header.
    void openWithoutAuthorization(const QByteArray &prefix) { _openPrefix = prefix; }

    // The models the list offers and the generation knows; others get the 404 answer.
    void setModels(const QStringList &names) { _models = names; }
    QStringList models() const { return _models; }
    // /api/show describes `model` so; other models get its 404 answer.
    void describe(const QString &model, const Description &description) {
        _descriptions.insert(model, description);
    }
    // The model list carries the capabilities of the described models, as newer servers' does.
    void setCapabilitiesInList(bool inList) { _capabilitiesInList = inList; }
    // Answers a generation for any model name, as the demo does.
    void setAcceptAnyModel(bool any) { _acceptAnyModel = any; }
    // The pieces of the answer to a prompt.
    void setReplyMaker(std::function<QStringList(const QString &prompt)> maker) {
        _replyMaker = std::move(maker);
    }
    // How generated streams go out: wait before the head, pace between pieces, line ends.
    void setStreamTiming(std::chrono::milliseconds headDelay, std::chrono::milliseconds pace) {
        _headDelay = headDelay;
        _pace = pace;
    }
    void setStreamStyle(StreamStyle style) { _style = std::move(style); }

    // The next request for `path` gets `answer` instead of the usual one; answers queue up.
    void enqueue(const QByteArray &path, Answer answer);

    const QList<RecordedRequest> &requests() const { return _requests; }
    QList<RecordedRequest> requestsFor(QByteArrayView path) const;

    // The real server's answers.
    // The entries of `listed` models carry their capabilities, as newer servers write them.
    static Answer tagsAnswer(const QStringList &names,
                             const QHash<QString, Description> &listed = {});
    static Answer showAnswer(const Description &description);
    static Answer jsonAnswer(int status, const QByteArray &body);
    static Answer errorAnswer(int status, const QString &message);
    static Answer streamAnswer(const QString &model, const QStringList &pieces,
                               const StreamStyle &style = {});
    static Answer loadAnswer(const QString &model);
    // A redirect to `location`.
    static Answer redirectAnswer(int status, const QByteArray &location);
    // One line of a stream, without its line end.
    static QByteArray pieceLine(const QString &model, const QString &response);
    static QByteArray doneLine(const QString &model, int evalCount);
    // A JSON string as the real server writes it (it escapes <, > and &).
    static QByteArray jsonString(const QString &text);
    // ["completion","vision"]
    static QByteArray capabilityList(const QStringList &capabilities);

Q_SIGNALS:
    void requestReceived(int index);
    // The client closed the connection while the answer to request `index` was going out.
    void answerAbandoned(int index);

private:
    struct Connection;

    void accept();
    void readFrom(Connection *connection);
    void dispatch(Connection *connection);
    Answer answerFor(const RecordedRequest &request);
    bool answersBeforeBody(const RecordedRequest &request) const;
    void sendNext(Connection *connection);
    void closed(Connection *connection);

    // Accepts plain connections, or TLS ones once a configuration is set.
    class Listener : public QTcpServer {
    public:
        std::optional<QSslConfiguration> tls;

    protected:
        void incomingConnection(qintptr descriptor) override;
    };

    Listener _server;
    QByteArray _requiredAuthorization;
    QByteArray _challenge;
    QByteArray _openPrefix;
    QList<Connection *> _connections;
    bool authorized(const RecordedRequest &request) const;
    QList<RecordedRequest> _requests;
    QHash<QByteArray, QQueue<Answer>> _queued;
    QStringList _models{QStringLiteral("loopback-small:latest"),
                        QStringLiteral("loopback-large:7b")};
    QHash<QString, Description> _descriptions;
    bool _capabilitiesInList = false;
    bool _acceptAnyModel = false;
    std::function<QStringList(const QString &)> _replyMaker;
    std::chrono::milliseconds _headDelay{0};
    std::chrono::milliseconds _pace{0};
    StreamStyle _style;
};

} // namespace loopback

Q_DECLARE_METATYPE(loopback::Answer)
