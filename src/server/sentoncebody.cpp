#include "sentoncebody.h"

#include <QNetworkReply>

#include <algorithm>
#include <cstring>
#include <utility>

using namespace Qt::Literals::StringLiterals;

SentOnceBody::SentOnceBody(QByteArray bytes, QObject *parent)
    : QIODevice(parent)
    , _bytes(std::move(bytes)) {
    // Unbuffered: each read is at the position of the last seek and the reads since.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void SentOnceBody::watch(QNetworkReply *reply) {
    setParent(reply);
    // The head of a redirect or of a challenge for credentials is no answer: the request goes
    // out again after those, and must.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300)
            _answerBegun = true;
    });
}

bool SentOnceBody::seek(qint64 pos) {
    if (_answerBegun) {
        _cutShort = true;
        return false;
    }
    if (pos < 0 || pos > _bytes.size() || !QIODevice::seek(pos))
        return false;
    _at = pos;
    return true;
}

qint64 SentOnceBody::readData(char *data, qint64 maxSize) {
    const qint64 count = std::clamp<qint64>(_bytes.size() - _at, 0, maxSize);
    if (count > 0)
        std::memcpy(data, _bytes.constData() + _at, size_t(count));
    _at += count;
    return count;
}

qint64 SentOnceBody::writeData(const char *, qint64) {
    return -1;
}

QString connectionClosedText() {
    // Qt's own wording, in English as every reason that ends up in a saved reply.
    return u"Connection closed"_s;
}
