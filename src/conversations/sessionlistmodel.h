#pragma once

#include "chatrecords.h"

#include <QAbstractListModel>
#include <QHash>

#include <QtQml/qqmlregistration.h>
#include <optional>

// The sidebar's rows: the conversations newest first, each with its preview and active mark.
// Refreshing moves, inserts and removes only the rows that changed, so the lazily built list
// keeps its delegates and its scroll position.
class SessionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the chat screen state")

public:
    enum Role {
        SessionIdRole = Qt::UserRole + 1, /**< the conversation's id */
        TitleRole,                        /**< the conversation's title */
        PreviewRole, /**< first line of the last message, or a prompt to start */
        ActiveRole,  /**< true for the active conversation */
    };
    Q_ENUM(Role)

    struct Row {
        QString sessionId;
        QString title;
        QString preview;
        bool active = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the conversations as the state holds them (creation order) and shows them sorted.
    void refreshFrom(const QList<ChatSession> &sessions, const QString &activeSessionId);
    // While a search stands: the ids of the conversations listed, each with the text its row
    // shows under the title (a null text: the usual preview). None: every conversation.
    using Matches = std::optional<QHash<QString, QString>>;
    void setMatches(Matches matches) { _matches = std::move(matches); }

    // The rows in display order: latest `updatedAt` first; of equal times the later-made first.
    static QList<Row> rowsFor(const QList<ChatSession> &sessions, const QString &activeSessionId,
                              const Matches &matches = std::nullopt);
    // What a row shows under the title: the start of the last message's first line, at most
    // previewLength characters (more than a row has room for).
    static constexpr qsizetype previewLength = 200;
    static QString previewOf(const ChatSession &session);

private:
    QList<Row> _rows;
    Matches _matches;
};
