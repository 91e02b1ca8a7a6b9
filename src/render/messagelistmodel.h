#pragma once

#include "chatrecords.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The messages of the active conversation, one row each, for the lazily built message list.
class MessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the chat screen state")

public:
    enum Role {
        IdRole = Qt::UserRole + 1, /**< the message's id */
        ContentRole,               /**< the message text */
        IsUserRole,                /**< true for the user's own messages */
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The list was replaced: every row anew.
    void resetFrom(const QList<ChatMessage> &messages);
    // The list grew at its end: only the new rows are added.
    void appendFrom(const QList<ChatMessage> &messages);

private:
    QList<ChatMessage> _messages;
};
