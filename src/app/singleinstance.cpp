#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kConnectWaitMs = 1000;
constexpr int kAnswerWaitMs = 2000;
const QByteArray kActivate = "activate\n";
const QByteArray kDone = "ok\n";

// Who runs this copy: the user id where there is one, else the login name.
QString userName() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}
} // namespace

SingleInstance::SingleInstance(QString settingsFolder, QObject *parent)
    : QObject(parent)
    , _name(serverName(settingsFolder)) {}

QString SingleInstance::serverName(const QString &settingsFolder) {
    const QString folder = QDir::cleanPath(QFileInfo(settingsFolder).absoluteFilePath());
    const QByteArray key = (userName() + u'\n' + folder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return u"lumora-chat-"_s + QString::fromLatin1(hash.left(24));
}

bool SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(_name);
    if (!socket.waitForConnected(kConnectWaitMs))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kConnectWaitMs))
        return false;
    // The running copy answers once it has taken the request.
    while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerWaitMs)) {
    }
    socket.disconnectFromServer();
    // A copy that answers late still runs: this launch must not start a second one.
    return true;
}

bool SingleInstance::claim() {
    if (askRunningCopy())
        return false;
    _server = new QLocalServer(this);
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server->listen(_name)) {
        // A socket left by a copy that ended without closing it, or one that just started.
        if (askRunningCopy())
            return false;
        QLocalServer::removeServer(_name);
        if (!_server->listen(_name))
            return true; // runs without the guard rather than not at all
    }
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = _server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kActivate.size())
                        socket->abort();
                    return;
                }
                if (socket->readLine() == kActivate)
                    Q_EMIT activationRequested();
                socket->write(kDone);
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}
