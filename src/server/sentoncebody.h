#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QNetworkReply;

// The body of a request, read from memory by the network layer. The network layer rewinds a
// body to send its request once more when the connection drops; that is right while no answer
// has come, but once the head of a successful answer is in, the connection dropped in the middle
// of the answer: the rewind is refused, which makes the network layer end the reply as failed
// instead of sending the question again (a second answer, computed again) or taking the part
// received for the whole.
//
// Not a QBuffer: the network layer reads a QBuffer's bytes directly and never asks it to rewind.
class SentOnceBody : public QIODevice {
    Q_OBJECT

public:
    explicit SentOnceBody(QByteArray bytes, QObject *parent = nullptr);

    // From now on a request made with this body is not sent again: the answer to it has begun.
    // Watches `reply` for the head of a successful answer, and is deleted with it.
    void watch(QNetworkReply *reply);
    // The network layer tried to send the request again after its answer had begun: the
    // connection dropped before the answer ended.
    bool answerCutShort() const { return _cutShort; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return _bytes.size(); }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray _bytes;
    qint64 _at = 0;
    bool _answerBegun = false;
    bool _cutShort = false;
};

// What the network layer calls a connection closed by the server, in its own words.
QString connectionClosedText();
