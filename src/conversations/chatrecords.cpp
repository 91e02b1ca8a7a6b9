#include "chatrecords.h"

ChatSession ChatSession::copyWith(QList<ChatMessage> newMessages, QString newTitle,
                                  Timestamp newUpdatedAt) const {
    return ChatSession{id, std::move(newTitle), std::move(newMessages), newUpdatedAt, renamed};
}
