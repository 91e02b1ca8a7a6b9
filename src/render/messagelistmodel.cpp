#include "messagelistmodel.h"

int MessageListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_messages.size());
}

QVariant MessageListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatMessage &m = _messages.at(index.row());
    switch (role) {
    case IdRole:
        return m.id;
    case ContentRole:
        return m.content;
    case IsUserRole:
        return m.isUser;
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageListModel::roleNames() const {
    return {{IdRole, "messageId"}, {ContentRole, "content"}, {IsUserRole, "isUser"}};
}

void MessageListModel::resetFrom(const QList<ChatMessage> &messages) {
    beginResetModel();
    _messages = messages;
    endResetModel();
}

void MessageListModel::appendFrom(const QList<ChatMessage> &messages) {
    const auto first = _messages.size();
    if (messages.size() <= first) {
        resetFrom(messages);
        return;
    }
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(messages.size() - 1));
    _messages.append(messages.mid(first));
    endInsertRows();
}
