/*
 * Turns the conversations into sorted, optionally filtered rows and edits the shown rows step by
 * step until they equal that result. refreshFrom() asks rowsFor() for the target list, which takes
 * each preview from the search matches or from previewOf(), and then reports each insert, move,
 * change and removal to the view. setMatches() only stores the filter, so it shows at the next
 * refreshFrom().
 */
#include "sessionlistmodel.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

int SessionListModel::rowCount(const QModelIndex &parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = _rows.at(index.row());
    switch (role) {
    case SessionIdRole:
        return row.sessionId;
    case TitleRole:
        return row.title;
    case PreviewRole:
        return row.preview;
    case ActiveRole:
        return row.active;
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionListModel::roleNames() const {
    return {{SessionIdRole, "sessionId"},
            {TitleRole, "title"},
            {PreviewRole, "preview"},
            {ActiveRole, "active"}};
}

QString SessionListModel::previewOf(const ChatSession &session) {
    if (session.messages.isEmpty())
        return tr("Start chatting");
    const QString &content = session.messages.constLast().content;
    // Only the start of the first line: a reply may be megabytes long without a line break,
    // and the row lays out all it is given to elide it.
    const auto stop = content.cbegin() + std::min(content.size(), previewLength + 1);
    const auto end = std::find_if(content.cbegin(), stop, [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
    // The scan looks at most one unit past the limit, hence the clamp: a break at index 5 gives 5,
    // while 500 units without a break stop at 201 and give 200. A message that starts with a break
    // gives an empty preview.
    qsizetype length = std::min<qsizetype>(end - content.cbegin(), previewLength);
    // A cut between the two halves of a surrogate pair would leave a broken character, so 200
    // becomes 199. Content kept whole is not cut and needs no check.
    if (length > 0 && length < content.size() && content.at(length - 1).isHighSurrogate())
        --length;
    return content.left(length);
}

QList<SessionListModel::Row> SessionListModel::rowsFor(const QList<ChatSession> &sessions,
                                                       const QString &activeSessionId,
                                                       const Matches &matches) {
    QList<qsizetype> order;
    order.reserve(sessions.size());
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (!matches || matches->contains(sessions.at(i).id))
            order.append(i);
    }
    // Indexes are sorted rather than records, which also settles ties: times 5, 9, 5 give the
    // order 1, 2, 0. No two indexes compare equal, so an unstable sort still gives one fixed
    // order.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const auto byTime = sessions.at(a).updatedAt <=> sessions.at(b).updatedAt;
        return byTime != 0 ? byTime > 0 : a > b;
    });
    QList<Row> rows;
    rows.reserve(order.size());
    for (const qsizetype i : order) {
        const ChatSession &s = sessions.at(i);
        QString preview = matches ? matches->value(s.id) : QString();
        // Null, not empty, selects the usual preview: an empty text from the search is shown as it
        // is.
        rows.append(Row{s.id, s.title, preview.isNull() ? previewOf(s) : std::move(preview),
                        s.id == activeSessionId});
    }
    return rows;
}

void SessionListModel::refreshFrom(const QList<ChatSession> &sessions,
                                   const QString &activeSessionId) {
    const QList<Row> target = rowsFor(sessions, activeSessionId, _matches);
    // The last row of an insert is inclusive, so an empty target must not come in here.
    if (_rows.isEmpty() && !target.isEmpty()) {
        // The restore: every row at once.
        beginInsertRows({}, 0, static_cast<int>(target.size() - 1));
        _rows = target;
        endInsertRows();
        return;
    }
    // Walk the target order; each row is found further down (moved up), or is new (inserted).
    // Ids may repeat (two conversations made in the same millisecond): the first match serves.
    for (qsizetype i = 0; i < target.size(); ++i) {
        const Row &want = target.at(i);
        qsizetype found = -1;
        // Rows before `i` already equal the target. Starting at `i` leaves them alone and gives
        // each of two equal ids its own row.
        for (qsizetype j = i; j < _rows.size(); ++j) {
            if (_rows.at(j).sessionId == want.sessionId) {
                found = j;
                break;
            }
        }
        const int row = static_cast<int>(i);
        if (found < 0) {
            beginInsertRows({}, row, row);
            _rows.insert(i, want);
            endInsertRows();
            continue;
        }
        if (found != i) {
            // The row only ever moves up, so the destination is simply its final index; a move
            // down would have to name the row after it.
            beginMoveRows({}, static_cast<int>(found), static_cast<int>(found), {}, row);
            _rows.move(found, i);
            endMoveRows();
        }
        // The id matches by now, but the title, preview or active mark may differ. Rows that are
        // equal send no signal.
        if (!(_rows.at(i) == want)) {
            _rows[i] = want;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
    // Rows not in the target have been pushed past its end. With A, B, C shown and C, A wanted, C
    // moves up to give C, A, B, A is found in place, and B is removed here.
    if (_rows.size() > target.size()) {
        beginRemoveRows({}, static_cast<int>(target.size()), static_cast<int>(_rows.size() - 1));
        _rows.resize(target.size());
        endRemoveRows();
    }
}
