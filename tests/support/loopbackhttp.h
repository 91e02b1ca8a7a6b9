#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

// What the loopback servers share of HTTP/1.1.
namespace loopback {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// The standard reason phrase of a status line.
QByteArray reasonPhrase(int status);

// The value of the first header of that name, compared without regard to case; empty if none.
QByteArray headerValue(const HeaderList &headers, QByteArrayView name);

} // namespace loopback
