#include "codecolours.h"

#include "premiumtheme.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

qsizetype commonStart(QStringView a, QStringView b) {
    // Code that grows: one comparison of memory, no walk.
    if (b.startsWith(a))
        return a.size();
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// A TextEdit given a text longer than this builds the scene of only the lines in its viewport
// (Qt decides so when the text is set whole).
constexpr qsizetype largeText = 10000;

} // namespace

CodeColours::CodeColours(QQuickItem *parent)
    : QQuickItem(parent) {
    connect(PremiumTheme::instance(), &PremiumTheme::paletteChanged, this,
            &CodeColours::paletteChanged);
    paletteChanged();
}

CodeColours::~CodeColours() {
    if (_version > 0)
        CodeColourThread::instance()->forget(quintptr(this));
    dropPieces();
}

void CodeColours::setTarget(QQuickItem *target) {
    if (_target == target)
        return;
    dropPieces();
    if (_target)
        disconnect(_target, nullptr, this, nullptr);
    _target = target;
    drawOnlyWhatShows();
    // Text laid out anew (a new size of type): the pieces move with its lines.
    if (_target)
        connect(_target, &QQuickItem::heightChanged, this, &QQuickItem::polish);
    if (_active && _target)
        _shown = _target->property("text").toString();
    changed(true);
    Q_EMIT targetChanged();
}

void CodeColours::setCode(const QString &code) {
    if (_code == code)
        return;
    const qsizetype same = commonStart(_code, code);
    _code = code;
    // Colours of the code before the change stand; the rest comes again.
    _cuts.append({_version, same});
    if (_cuts.size() > 64)
        _cuts.removeFirst();
    // (The stretches are in order: from the one the change falls in to the end.)
    auto gone = _slots.upperBound(same);
    if (gone != _slots.begin() && std::prev(gone)->to > same)
        --gone;
    while (gone != _slots.end())
        gone = _slots.erase(gone);
    for (Piece &piece : _pieces)
        piece.dirty = piece.dirty || piece.to >= same;
    changed(false);
    Q_EMIT codeChanged();
}

void CodeColours::setTag(const QString &tag) {
    if (_tag == tag)
        return;
    _tag = tag;
    changed(true);
    Q_EMIT tagChanged();
}

void CodeColours::setActive(bool active) {
    if (_active == active)
        return;
    _active = active;
    if (_active && _target)
        _shown = _target->property("text").toString();
    changed(true);
    if (!_active)
        _shown.clear(); // the text follows `code` by its binding again
    Q_EMIT activeChanged();
}

void CodeColours::setPiece(QQmlComponent *piece) {
    if (_piece == piece)
        return;
    dropPieces();
    _piece = piece;
    polish();
    Q_EMIT pieceChanged();
}

QTextDocument *CodeColours::documentOf(QQuickItem *textEdit) {
    if (!textEdit)
        return nullptr;
    auto *quickDocument = textEdit->property("textDocument").value<QQuickTextDocument *>();
    return quickDocument ? quickDocument->textDocument() : nullptr;
}

QTextDocument *CodeColours::document() const {
    return documentOf(_target);
}

void CodeColours::componentComplete() {
    QQuickItem::componentComplete();
    drawOnlyWhatShows();
    polish();
}

void CodeColours::drawOnlyWhatShows() {
    // A long TextEdit builds only the lines in its viewport, but the view that clips the code (to
    // scroll it sideways) would be that viewport, as high as the whole code. It is not what the
    // code is seen through: the list or window around it is. So a block of thousands of lines
    // has only a screenful of them in the scene, and a change of a few lines does not make the
    // scene walk all the others. (Its clip stays; it only no longer counts as a viewport.)
    // Only that view: the list around it stays the viewport (and this runs more than once).
    if (!_target)
        return;
    for (QQuickItem *item = _target->parentItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickFlickable")) {
            item->setFlag(ItemIsViewport, false);
            return;
        }
    }
}

void CodeColours::itemChange(ItemChange change, const ItemChangeData &data) {
    if (change == ItemSceneChange) {
        disconnect(_frames);
        // Scrolled: pieces coming near are made and coloured, those far away dropped.
        if (data.window)
            _frames = connect(data.window, &QQuickWindow::afterAnimating, this, [this] {
                if (!_target || !_active)
                    return;
                const qreal y = _target->mapToScene(QPointF(0, 0)).y();
                if (y != _lastY) {
                    _lastY = y;
                    polish();
                }
            });
    }
    QQuickItem::itemChange(change, data);
}

void CodeColours::changed(bool startsOver) {
    if (startsOver) {
        // Colours of other code: those had so far go.
        _acceptFrom = _version + 1;
        _slots.clear();
        _cuts.clear();
        // The TextEdit draws the code until the new colours are ready to take over.
        dropPieces();
        setDrawn(false);
        if (_version > 0) // what the thread kept of the block no longer counts
            CodeColourThread::instance()->forget(quintptr(this));
        if (!_language.isEmpty()) {
            _language.clear();
            Q_EMIT languageChanged();
        }
    }
    if (_active)
        _asked = false;
    setColoured(false);
    polish();
}

void CodeColours::showCode() {
    QTextDocument *doc = document();
    if (!doc || _shown == _code)
        return;
    // Only what changed: code that grows has its new end added, and what was laid out stays.
    const qsizetype same = commonStart(_shown, _code);
    QTextCursor cursor(doc);
    cursor.setPosition(int(same));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(_code.sliced(same));
    _shown = _code;
    // As the TextEdit decides when given its text whole.
    const bool large = _code.size() > largeText;
    if (_target->flags().testFlag(ItemObservesViewport) != large)
        _target->setFlag(ItemObservesViewport, large);
}

void CodeColours::ask() {
    _asked = true;
    ++_version;
    QPointer<CodeColours> self(this);
    CodeColourThread::instance()->request(quintptr(this),
                                          {_code, _tag, _version, this,
                                           [self](const QString &language) {
                                               if (self && self->_language != language) {
                                                   self->_language = language;
                                                   Q_EMIT self->languageChanged();
                                               }
                                           },
                                           [self](const CodeColourThread::Piece &piece) {
                                               if (self)
                                                   self->received(piece);
                                           }});
}

bool CodeColours::inWindow(Lines &seen, Lines &near, Lines &kept) const {
    if (!_target || !_target->window() || _target->height() <= 0)
        return false;
    const QTextDocument *doc = document();
    if (!doc)
        return false;
    const qreal top = _target->mapFromScene(QPointF(0, 0)).y();
    const qreal height = _target->window()->height();
    // Code is never wrapped: every line is as high as the others, so a height is a line number
    // (a hit test would walk the lines).
    const int lines = doc->blockCount();
    const qreal lineHeight = _target->height() / std::max(1, lines);
    const auto range = [&](qreal around) {
        const qreal from = top - around * height;
        const qreal to = top + (1 + around) * height;
        if (to < 0 || from > _target->height())
            return Lines{}; // nowhere near
        return Lines{std::clamp(int(from / lineHeight), 0, lines),
                     std::clamp(int(to / lineHeight) + 1, 0, lines)};
    };
    seen = range(0);
    near = range(1);
    kept = range(3);
    return true;
}

CodeColours::Piece *CodeColours::makePiece(int index) {
    QTextDocument *doc = document();
    const int firstLine = index * linesPerPiece;
    const QTextBlock first = doc->findBlockByNumber(firstLine);
    if (!first.isValid() || !_piece->isReady())
        return nullptr;
    QObject *made = _piece->beginCreate(_piece->creationContext());
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        delete made;
        return nullptr;
    }
    item->setParent(this);
    item->setParentItem(_target->parentItem());
    item->setVisible(_drawn); // until the pieces take over, the TextEdit draws the code
    _piece->completeCreate();
    Piece &piece = _pieces[index];
    piece.item = item;
    piece.from = -1; // its text is set as the others' are kept up to date
    piece.dirty = true;
    return &piece;
}

namespace {

void drop(QQuickItem *item) {
    if (!item)
        return;
    item->setParentItem(nullptr);
    item->deleteLater();
}

} // namespace

void CodeColours::dropPieces() {
    for (const Piece &piece : std::as_const(_pieces))
        drop(piece.item);
    _pieces.clear();
}

bool CodeColours::placePieces(const Lines &seen, const Lines &near, const Lines &kept,
                              const QElapsedTimer &spent) {
    // Far from the window: dropped.
    for (auto it = _pieces.begin(); it != _pieces.end();) {
        const int first = it.key() * linesPerPiece;
        if (!it->item || first + linesPerPiece <= kept.from || first >= kept.to) {
            drop(it->item);
            it = _pieces.erase(it);
        } else {
            ++it;
        }
    }
    QTextDocument *doc = document();
    const int lines = doc->blockCount();
    bool all = true;
    const auto place = [&](const Lines &range, bool now) {
        if (range.to <= range.from)
            return;
        for (int index = range.from / linesPerPiece; index * linesPerPiece < range.to; ++index) {
            Piece *piece = nullptr;
            if (auto it = _pieces.find(index); it != _pieces.end()) {
                piece = &*it;
            } else if (now || spent.elapsed() < budgetMs()) {
                piece = makePiece(index);
            } else {
                all = false;
                continue;
            }
            if (!piece)
                continue;
            // Its text: its lines of the code as it is now (the last piece grows with the code).
            const QTextBlock first = doc->findBlockByNumber(index * linesPerPiece);
            const QTextBlock last =
                doc->findBlockByNumber(std::min((index + 1) * linesPerPiece, lines) - 1);
            const qsizetype from = first.position();
            const qsizetype to =
                std::min(qsizetype(last.position() + last.length() - 1), _code.size());
            if (piece->from != from || piece->to != to || piece->dirty) {
                const QStringView text = QStringView(_code).sliced(from, to - from);
                if (piece->item->property("text").toString() != text)
                    piece->item->setProperty("text", text.toString());
                piece->from = from;
                piece->to = to;
                piece->dirty = true;
            }
            // Over its lines of the TextEdit (which move when the text's size changes).
            piece->item->setPosition(
                _target->position() +
                QPointF(0, doc->documentLayout()->blockBoundingRect(first).top()));
        }
    };
    // Until the pieces draw the code, only those in view are made, a frame's share at a time;
    // after, each one coming into view is made at once, and those near it in the frame's share.
    place(seen, _drawn);
    if (_drawn)
        place(near, false);
    return all;
}

bool CodeColours::putColours(Piece &piece) {
    QTextDocument *doc = documentOf(piece.item);
    if (!doc)
        return false;
    // The spans of its code, and whether all of it has been coloured.
    QList<CodeSpan> spans;
    qsizetype covered = piece.from;
    auto it = _slots.upperBound(piece.from);
    if (it != _slots.begin())
        --it;
    for (; it != _slots.end() && it->from < piece.to; ++it) {
        if (it->to <= piece.from)
            continue;
        if (it->from <= covered)
            covered = std::max(covered, it->to);
        for (const CodeSpan &span : std::as_const(it->spans))
            if (span.start < piece.to && span.start + span.length > piece.from)
                spans.append(span);
    }
    qsizetype next = 0;
    qsizetype dirtyFrom = -1;
    qsizetype dirtyTo = -1;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.length() > longestColouredLine)
            continue;
        const qsizetype start = piece.from + block.position();
        const qsizetype end = start + block.length();
        while (next < spans.size() && spans[next].start + spans[next].length <= start)
            ++next;
        QList<QTextLayout::FormatRange> ranges;
        for (qsizetype i = next; i < spans.size() && spans[i].start < end; ++i) {
            const CodeSpan &span = spans[i];
            const qsizetype a = std::max(span.start, start);
            const qsizetype b = std::min(span.start + span.length, end);
            if (b > a)
                ranges.append({int(a - start), int(b - a), _formats[int(span.style)]});
        }
        // A line coloured as it was stays as it is.
        if (ranges == block.layout()->formats())
            continue;
        block.layout()->setFormats(ranges);
        Q_EMIT doc->documentLayout()->updateBlock(block);
        if (dirtyFrom < 0)
            dirtyFrom = block.position();
        dirtyTo = block.position() + block.length();
    }
    // Only the lines whose colours changed are laid out again.
    if (dirtyFrom >= 0)
        doc->markContentsDirty(int(dirtyFrom), int(dirtyTo - dirtyFrom));
    // Its first line is coloured (the rest of a piece still growing may come later).
    piece.colouredOnce = piece.colouredOnce || covered > piece.from || covered >= piece.to;
    return covered >= piece.to;
}

void CodeColours::updatePolish() {
    if (!isComponentComplete())
        return;
    if (_active) {
        showCode();
        if (!_asked && _target)
            ask();
    }
    if (!_active || !_piece || !_target) {
        dropPieces();
        setDrawn(false);
        return;
    }
    Lines seen, near, kept;
    if (!inWindow(seen, near, kept))
        return;
    if (!_drawn && !_language.isEmpty() && readyInView(seen)) {
        // The pieces take over from the TextEdit in one frame, with the colours of all those in
        // view already on: that frame only swaps what draws the code, nothing else.
        for (const Piece &piece : std::as_const(_pieces))
            piece.item->setVisible(true);
        setDrawn(true);
        QMetaObject::invokeMethod(this, &QQuickItem::polish, Qt::QueuedConnection);
        return;
    }
    // No pieces before the language is known (it comes before the first colours, which polish
    // again): code of none stays the TextEdit's.
    if (_language.isEmpty())
        return;
    // The pieces in view are there before the frame that shows them; in this frame's share,
    // those near it, and the colours of pieces in view, then of those near it.
    QElapsedTimer spent;
    spent.start();
    const bool made = placePieces(seen, near, kept, spent);
    bool nearDone = made && _drawn;
    bool more = !made;

    for (const Lines &range : {seen, near}) {
        for (auto it = _pieces.begin(); it != _pieces.end(); ++it) {
            const int first = it.key() * linesPerPiece;
            if (!it->dirty || first + linesPerPiece <= range.from || first >= range.to)
                continue;
            if (spent.elapsed() >= budgetMs()) {
                more = true;
                nearDone = false;
                break;
            }
            it->dirty = !putColours(*it);
            nearDone = nearDone && !it->dirty;
        }
    }
    // Ready: the pieces take over in the next frame.
    more = more || (!_drawn && readyInView(seen));
    if (more)
        QMetaObject::invokeMethod(this, &QQuickItem::polish, Qt::QueuedConnection);
    setColoured(_asked && nearDone && allReceived());
}

bool CodeColours::readyInView(const Lines &seen) const {
    for (int index = seen.from / linesPerPiece; index * linesPerPiece < seen.to; ++index) {
        const auto it = _pieces.constFind(index);
        if (it == _pieces.cend() || !it->item || !it->colouredOnce)
            return false;
    }
    return true;
}

bool CodeColours::allReceived() const {
    qsizetype covered = 0;
    for (const CodeColourThread::Piece &slot : _slots) {
        if (slot.from != covered)
            return false;
        covered = slot.to;
    }
    return covered >= _code.size() && !_code.isEmpty();
}

void CodeColours::received(const CodeColourThread::Piece &piece) {
    if (piece.version < _acceptFrom || !_active)
        return;
    // Code that changed since it was asked for: only the piece before the change fits.
    for (const auto &[version, same] : std::as_const(_cuts))
        if (version >= piece.version && piece.to > same)
            return;
    // A piece coloured again (the last one, as the code grew) replaces the one before.
    for (auto it = _slots.lowerBound(piece.from); it != _slots.end() && it->from < piece.to;)
        it = _slots.erase(it);
    _slots.insert(piece.from, piece);
    for (Piece &drawn : _pieces)
        if (drawn.to >= piece.from && drawn.from < piece.to)
            drawn.dirty = true;
    polish();
}

void CodeColours::paletteChanged() {
    const CodeScheme &scheme = CodeScheme::of(PremiumTheme::palette());
    _formats.clear();
    for (int style = 0; style < codeStyleCount; ++style) {
        QTextCharFormat format;
        if (style != int(CodeStyle::Plain))
            format.setForeground(QColor::fromRgba(scheme.colour(CodeStyle(style))));
        _formats.append(format);
    }
    if (_pieces.isEmpty())
        return;
    for (Piece &piece : _pieces)
        piece.dirty = true;
    setColoured(false);
    polish();
}

void CodeColours::setColoured(bool coloured) {
    if (_coloured == coloured)
        return;
    _coloured = coloured;
    Q_EMIT colouredChanged();
}

void CodeColours::setDrawn(bool drawn) {
    if (_drawn == drawn)
        return;
    _drawn = drawn;
    Q_EMIT drawnChanged();
}

QList<CodeSpan> CodeColours::colouredSpans() const {
    QList<CodeSpan> spans;
    for (const CodeColourThread::Piece &slot : _slots)
        spans.append(slot.spans);
    return spans;
}

bool CodeColours::shownAt(qsizetype position) const {
    for (const Piece &piece : _pieces)
        if (position >= piece.from && position < std::max(piece.to, piece.from + 1))
            return _drawn && !piece.dirty;
    return false;
}

QColor CodeColours::colourShownAt(qsizetype position) const {
    if (!_drawn)
        return {};
    for (const Piece &piece : _pieces) {
        if (position < piece.from || position >= piece.to)
            continue;
        const QTextDocument *doc = documentOf(piece.item);
        if (!doc)
            return {};
        const QTextBlock block = doc->findBlock(int(position - piece.from));
        const int at = int(position - piece.from - block.position());
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (at >= r.start && at < r.start + r.length &&
                r.format.hasProperty(QTextFormat::ForegroundBrush))
                return r.format.foreground().color();
        return {};
    }
    return {};
}
