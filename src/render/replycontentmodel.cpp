/*
 * Splits a reply's Markdown into rows of text and code and reports each change to the views. A
 * finished text and a growing one both go through read(), which takes the code blocks the fence
 * scanner has closed and then cuts the text after the last one into runs. Each offset counts from
 * the start of the reply, so callers pass the whole text so far and not just the new part. After
 * each closed block, the open text's start, its first row and the chunker move on together, since
 * the later steps rely on all three agreeing.
 */
#include "replycontentmodel.h"

namespace {
constexpr qsizetype sampleLength = 32;
}

int ReplyContentModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_pieces.size());
}

QVariant ReplyContentModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Piece &p = _pieces.at(index.row());
    switch (role) {
    case IsCodeRole:
        return p.isCode;
    case BodyRole:
        // A finished reply's pieces hold offsets only, so the body is cut out of the stored text
        // on request; a followed reply's piece carries its own copy.
        return _finished ? _finishedText.sliced(p.bodyStart, p.bodyEnd - p.bodyStart) : p.body;
    case LanguageRole:
        return p.language;
    case HasLanguageRole:
        return p.hasLanguage;
    // The body's shape, read where it stands: a view of a finished reply costs no copy.
    case LengthRole:
        return _finished ? p.bodyEnd - p.bodyStart : p.body.size();
    case LineBreaksRole:
        return (_finished ? QStringView(_finishedText).sliced(p.bodyStart, p.bodyEnd - p.bodyStart)
                          : QStringView(p.body))
            .count(u'\n');
    default:
        return {};
    }
}

QHash<int, QByteArray> ReplyContentModel::roleNames() const {
    return {{IsCodeRole, "isCode"},     {BodyRole, "body"},
            {LanguageRole, "language"}, {HasLanguageRole, "hasLanguage"},
            {LengthRole, "length"},     {LineBreaksRole, "lineBreaks"}};
}

void ReplyContentModel::setText(const QString &text) {
    if (text == _finishedText && (!_pieces.isEmpty() || text.isEmpty()))
        return;
    _finishedText = text;
    beginResetModel();
    // Between beginResetModel() and endResetModel() no row signals may go out, so the helpers
    // check this flag before they announce an insertion, removal or change.
    _resetting = true;
    startOver();
    // Set after startOver(), which clears it, and before read(), which depends on it: keptBody()
    // then copies nothing and showOpenCode() declines, so a fence that never closes stays part of
    // the text.
    _finished = true;
    read(text);
    // No more text will come, so the runs after the last code block are worked out again from that
    // text as a whole.
    closeOpenText(text, text.size());
    _resetting = false;
    endResetModel();
    Q_EMIT textChanged();
}

void ReplyContentModel::follow(QStringView text) {
    if (_finished || _startOver || !continuesFollowedText(text)) {
        _startOver = false;
        beginResetModel();
        _resetting = true;
        startOver();
        read(text);
        _resetting = false;
        endResetModel();
    } else {
        read(text);
    }
    // Comes last because startOver() clears these samples, and the next call compares its text
    // with them.
    rememberFollowed(text);
}

// Compares only the two ends of what was read. After 100 characters, a new text must match the
// head at 0 and the 32-character tail at 68. Before anything was read the samples are empty and
// match, so a first text arrives as inserted rows without a reset.
bool ReplyContentModel::continuesFollowedText(QStringView text) const {
    if (text.size() < _followedLength)
        return false;
    return text.startsWith(_followedHead) &&
           text.sliced(_followedLength - _followedTail.size()).startsWith(_followedTail);
}

void ReplyContentModel::rememberFollowed(QStringView text) {
    _followedLength = text.size();
    _followedHead = text.first(std::min(sampleLength, text.size())).toString();
    _followedTail = text.last(std::min(sampleLength, text.size())).toString();
}

QString ReplyContentModel::keptBody(QStringView text, qsizetype from, qsizetype to) const {
    // The view belongs to the caller and is not kept between calls, so a followed piece needs its
    // own copy.
    return _finished ? QString() : text.sliced(from, to - from).toString();
}

void ReplyContentModel::startOver() {
    _finished = false;
    _pieces.clear();
    _fences.reset();
    _chunker = MarkdownChunker();
    _openTextStart = _openRunStart = 0;
    _openTextFirstRow = 0;
    _followedLength = 0;
    _followedHead.clear();
    _followedTail.clear();
}

void ReplyContentModel::setOpenCodeAsBlock(bool asBlock) {
    if (_openCodeAsBlock == asBlock)
        return;
    _openCodeAsBlock = asBlock;
    // Rows already shown stay as they are; the next follow() rebuilds them under the new setting.
    _startOver = true;
    Q_EMIT openCodeAsBlockChanged();
}

void ReplyContentModel::setCodeBody(int row, QStringView text, qsizetype bodyEnd, qsizetype end) {
    Piece &p = _pieces[row];
    if (p.bodyEnd == bodyEnd && p.end == end)
        return;
    p.bodyEnd = bodyEnd;
    p.end = end;
    p.body = keptBody(text, p.bodyStart, bodyEnd);
    if (!_resetting)
        Q_EMIT dataChanged(index(row), index(row), {BodyRole, LengthRole, LineBreaksRole});
}

bool ReplyContentModel::showOpenCode(QStringView text) {
    const qsizetype start = _fences.openBlockStart();
    if (!_openCodeAsBlock || _finished || start < 0)
        return false;
    const int last = static_cast<int>(_pieces.size()) - 1;
    // A block is recognised by where it starts, so each further call only lengthens its row and
    // the delegate made for it can stay.
    if (last >= 0 && _pieces[last].open && _pieces[last].start == start) {
        setCodeBody(last, text, text.size(), text.size());
        return true;
    }
    // Opened since the last call: the text before it is finished.
    closeOpenText(text, start);
    const qsizetype bodyStart = _fences.openBodyStart();
    // Skips the three fence characters and the line break before the body. With "```cpp" at 10 the
    // body starts at 17, so 3 characters are taken from 13.
    const QStringView tag = trimmedReplyText(text.sliced(start + 3, bodyStart - 1 - (start + 3)));
    Piece piece{true,           start,         text.size(),
                bodyStart,      text.size(),   keptBody(text, bodyStart, text.size()),
                tag.toString(), !tag.isEmpty()};
    piece.open = true;
    appendPiece(std::move(piece));
    return true;
}

void ReplyContentModel::read(QStringView text) {
    QList<FenceScanner::Block> closed;
    _fences.scan(text, closed);
    for (const auto &b : closed) {
        const int last = static_cast<int>(_pieces.size()) - 1;
        if (last >= 0 && _pieces[last].open && _pieces[last].start == b.start) {
            // The block shown while open closes: it keeps its piece.
            _pieces[last].open = false;
            setCodeBody(last, text, b.bodyEnd, b.end);
            _openTextStart = _openRunStart = b.end;
            _openTextFirstRow = static_cast<int>(_pieces.size());
            _chunker = MarkdownChunker(b.end);
            continue;
        }
        // While the fence was open its text may have been shown as Markdown, so the text rows are
        // cut back to the fence before the code row is appended.
        closeOpenText(text, b.start);
        const QStringView tag =
            trimmedReplyText(text.sliced(b.tagStart(), b.tagEnd - b.tagStart()));
        appendPiece({true, b.start, b.end, b.bodyStart(), b.bodyEnd,
                     keptBody(text, b.bodyStart(), b.bodyEnd), tag.toString(), !tag.isEmpty()});
        _openTextStart = _openRunStart = b.end;
        _openTextFirstRow = static_cast<int>(_pieces.size());
        _chunker = MarkdownChunker(b.end);
    }
    // With a block open at the end, the text stops at its fence and there is no open run to
    // extend.
    if (showOpenCode(text))
        return;
    QList<qsizetype> runStarts;
    _chunker.advance(text, runStarts);
    // Each start ends the run before it. With the open run at 40, a new start at 60 and 75
    // characters in all, the row becomes 40 to 60 and a new one covers 60 to 75.
    for (qsizetype start : runStarts) {
        setOpenRun(text, start); // the run before it is finished
        _openRunStart = start;
    }
    setOpenRun(text, text.size());
}

void ReplyContentModel::closeOpenText(QStringView text, qsizetype end) {
    QList<Range> wanted;
    const QStringView open = text.sliced(_openTextStart, end - _openTextStart);
    if (!isBlankReplyText(open)) {
        qsizetype from = _openTextStart;
        QList<qsizetype> cuts = markdownRunStarts(open);
        cuts.append(open.size());
        for (qsizetype cut : cuts) {
            // Cuts count from the start of the open text. With that at 100 and 50 characters long,
            // a cut at 20 gives 100 to 120 and 120 to 150; blank ranges get no row.
            const qsizetype to = _openTextStart + cut;
            if (!isBlankReplyText(text.sliced(from, to - from)))
                wanted.append({from, to});
            from = to;
        }
    }
    showOpenText(text, wanted);
}

void ReplyContentModel::showOpenText(QStringView text, const QList<Range> &wanted) {
    int row = _openTextFirstRow;
    for (const Range &r : wanted) {
        // A row with the same start is kept and at most gets a new end, so views need not rebuild
        // it.
        if (row < _pieces.size() && !_pieces[row].isCode && _pieces[row].start == r.start) {
            Piece &p = _pieces[row];
            if (p.end != r.end) {
                p.end = p.bodyEnd = r.end;
                p.body = keptBody(text, r.start, r.end);
                if (!_resetting)
                    Q_EMIT dataChanged(index(row), index(row), {BodyRole});
            }
            ++row;
            continue;
        }
        // From the first mismatch on, the old rows go, which also makes the appended piece land at
        // `row`.
        removePiecesFrom(row);
        appendPiece(
            {false, r.start, r.end, r.start, r.end, keptBody(text, r.start, r.end), {}, false});
        ++row;
    }
    removePiecesFrom(row);
}

void ReplyContentModel::setOpenRun(QStringView text, qsizetype end) {
    // Only the open run changes: the last piece, when it is that run.
    const int last = static_cast<int>(_pieces.size()) - 1;
    // The row check keeps a piece from before the open text from being taken for the open run.
    const bool shown = last >= _openTextFirstRow && _pieces[last].start == _openRunStart;
    const QStringView run = text.sliced(_openRunStart, end - _openRunStart);
    if (isBlankReplyText(run)) {
        if (shown)
            removePiecesFrom(last);
        return;
    }
    if (!shown) {
        appendPiece({false,
                     _openRunStart,
                     end,
                     _openRunStart,
                     end,
                     keptBody(text, _openRunStart, end),
                     {},
                     false});
        return;
    }
    Piece &p = _pieces[last];
    if (p.end == end)
        return;
    p.end = p.bodyEnd = end;
    p.body = keptBody(text, _openRunStart, end);
    if (!_resetting)
        Q_EMIT dataChanged(index(last), index(last), {BodyRole});
}

void ReplyContentModel::appendPiece(Piece piece) {
    // Rows are only ever added at the end, and the view must be told the position before the list
    // changes.
    const int row = static_cast<int>(_pieces.size());
    if (!_resetting)
        beginInsertRows({}, row, row);
    _pieces.append(std::move(piece));
    if (!_resetting)
        endInsertRows();
}

void ReplyContentModel::removePiecesFrom(int row) {
    const int count = static_cast<int>(_pieces.size());
    // Nothing to remove, and a removal announced with its last row before its first would be
    // invalid.
    if (row >= count)
        return;
    if (!_resetting)
        beginRemoveRows({}, row, count - 1);
    _pieces.remove(row, count - row);
    if (!_resetting)
        endRemoveRows();
}
