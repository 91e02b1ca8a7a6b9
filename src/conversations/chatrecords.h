#pragma once

#include "timestamp.h"

#include <QList>
#include <QString>

// One message of a conversation: what the user sent, or a reply or error text shown as a reply.
struct ChatMessage {
    QString id;
    QString content;
    bool isUser = false;

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};

// One saved conversation. A value: a change makes a new record with copyWith().
struct ChatSession {
    QString id;
    QString title;
    QList<ChatMessage> messages;
    Timestamp updatedAt;
    // The user named it: the title is no longer taken from the first question.
    bool renamed = false;

    ChatSession copyWith(QList<ChatMessage> newMessages, QString newTitle,
                         Timestamp newUpdatedAt) const;
};
