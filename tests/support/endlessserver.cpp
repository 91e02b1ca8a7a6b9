/*
 * Starts the endless server's program and builds its base URL from the port it prints as its first
 * line.
 */
#include "endlessserver.h"

using namespace Qt::Literals::StringLiterals;

std::optional<QString> startEndlessServer(QProcess &process, int seconds) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(LUMORA_ENDLESS_SERVER),
                  {u"--seconds"_s, QString::number(seconds)});
    // The port line doubles as the sign that the server is listening.
    if (!process.waitForReadyRead(30000))
        return std::nullopt;
    const QByteArray port = process.readLine().trimmed();
    if (port.isEmpty())
        return std::nullopt;
    return u"http://127.0.0.1:"_s + QString::fromLatin1(port);
}
