#pragma once

#include "chatrecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// The saved form of all conversations: one compact JSON array, members in a fixed order.
QByteArray sessionsToJson(const QList<ChatSession> &sessions);
// One conversation's element of that array.
QByteArray sessionToJson(const ChatSession &session);

// Strict reading: any element, key or value not of the saved form fails the whole array.
// Unknown keys are ignored.
std::optional<QList<ChatSession>> sessionsFromJson(QByteArrayView json);
