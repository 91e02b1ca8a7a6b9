#pragma once

#include "chatrecords.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The items of the message list, built lazily by the list: the welcome item while the
// conversation has no messages, the messages of the active conversation in order, and the
// streaming item while a reply is being generated.
class MessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the chat screen state")

public:
    enum Role {
        KindRole = Qt::UserRole + 1, /**< a Kind */
        IdRole,                      /**< the message's id */
        ContentRole,                 /**< the message text */
        IsUserRole,                  /**< true for the user's own messages */
        SpokenNameRole,              /**< what a screen reader announces: who wrote it, and the
                                          start of what it says */
    };
    Q_ENUM(Role)

    enum Kind {
        Message,
        Welcome,   /**< the welcome message, when there are no messages */
        Streaming, /**< the reply being generated */
    };
    Q_ENUM(Kind)

    using QAbstractListModel::QAbstractListModel;

    // The welcome message: never among the messages, never saved.
    static const ChatMessage &welcomeMessage();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The list was replaced: every row anew.
    void resetFrom(const QList<ChatMessage> &messages);
    // The list grew at its end: only the new rows are added.
    void appendFrom(const QList<ChatMessage> &messages);
    // A reply is being generated: the streaming item stands last.
    void setGenerating(bool generating);

Q_SIGNALS:
    // Around resetFrom(): the list keeps its scroll offset across the change of content.
    void aboutToBeReplaced();
    void replaced();

private:
    int welcomeRows() const { return _welcome ? 1 : 0; }

    QList<ChatMessage> _messages;
    bool _welcome = true;
    bool _generating = false;
};
