#include "boundedbody.h"

void boundReadBuffer(QNetworkReply *reply) {
    reply->setReadBufferSize(kReadBufferBytes);
    // The network layer hands a size to the connection only once that has begun (a POST's
    // begins later than the call after post()) and ignores a size equal to the one set: so the
    // size is given again, a byte apart, with each head, when the connection stands.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        reply->setReadBufferSize(reply->readBufferSize() == kReadBufferBytes ? kReadBufferBytes - 1
                                                                             : kReadBufferBytes);
    });
}

BoundedBody::BoundedBody(QNetworkReply *reply, qint64 cap, qint64 refusalCap) {
    boundReadBuffer(reply);
    const auto take = [reply, cap, refusalCap, taken = _taken] {
        if (taken->overCap || !reply->isOpen())
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const qint64 most = status.isValid() && status.toInt() != 200 ? refusalCap : cap;
        // One byte past the cap tells a body that is too long from one that fits exactly.
        taken->bytes.append(reply->read(most + 1 - taken->bytes.size()));
        if (taken->bytes.size() > most) {
            taken->overCap = true;
            taken->bytes.clear();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // A redirect followed on the same reply: the body belongs to the head before it.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [taken = _taken] { taken->bytes.clear(); });
    // The last bytes may come with the end; a body that came before this reader is taken too.
    QObject::connect(reply, &QNetworkReply::finished, reply, take);
    take();
}

const QByteArray &BoundedBody::bytes() const {
    return _taken->bytes;
}

bool BoundedBody::overCap() const {
    return _taken->overCap;
}
