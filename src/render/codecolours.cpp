#include "codecolours.h"

#include "premiumtheme.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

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
}

void CodeColours::setTarget(QQuickItem *target) {
    if (_target == target)
        return;
    _target = target;
    _slots.clear();
    _takeOff.clear();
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
    for (auto it = _slots.begin(); it != _slots.end();) {
        if (it->piece.to > same) {
            if (it->shown)
                _takeOff.append({it->piece.from, std::min(it->piece.to, same)});
            it = _slots.erase(it);
        } else {
            ++it;
        }
    }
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

QTextDocument *CodeColours::document() const {
    if (!_target)
        return nullptr;
    auto *quickDocument = _target->property("textDocument").value<QQuickTextDocument *>();
    return quickDocument ? quickDocument->textDocument() : nullptr;
}

void CodeColours::componentComplete() {
    QQuickItem::componentComplete();
    polish();
}

void CodeColours::itemChange(ItemChange change, const ItemChangeData &data) {
    if (change == ItemSceneChange) {
        disconnect(_frames);
        // Scrolled: pieces coming near get their colours, those far away lose them.
        if (data.window)
            _frames = connect(data.window, &QQuickWindow::afterAnimating, this, [this] {
                if (!_target || (_slots.isEmpty() && _takeOff.isEmpty()))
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

void CodeColours::takeAllOff() {
    for (const Slot &slot : std::as_const(_slots))
        if (slot.shown)
            _takeOff.append({slot.piece.from, slot.piece.to});
    _slots.clear();
}

void CodeColours::changed(bool startsOver) {
    if (startsOver) {
        // Colours of other code: taken off as the new ones go on (or off at once when off).
        _acceptFrom = _version + 1;
        takeAllOff();
        _cuts.clear();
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

bool CodeColours::inWindow(Range &seen, Range &near, Range &kept) const {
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
    const auto at = [&](qreal y) {
        const int line = std::clamp(int(y / lineHeight), 0, lines - 1);
        return qsizetype(doc->findBlockByNumber(line).position());
    };
    const auto range = [&](qreal above, qreal below) {
        const qreal from = top - above * height;
        const qreal to = top + (1 + below) * height;
        if (to < 0 || from > _target->height())
            return Range{-1, -1}; // nowhere near
        return Range{at(from), at(to + lineHeight) + 1};
    };
    seen = range(0, 0);
    near = range(1, 1);
    kept = range(3, 3);
    return true;
}

void CodeColours::updatePolish() {
    if (!isComponentComplete())
        return;
    if (_active) {
        showCode();
        if (!_asked && _target)
            ask();
    }
    Range seen, near, kept;
    const bool placed = inWindow(seen, near, kept);
    const auto meets = [](const CodeColourThread::Piece &p, const Range &r) {
        return p.to > r.from && p.from < r.to;
    };
    const auto wanted = [&](const Slot &s, const Range &r) {
        return (!s.shown || s.stale) && meets(s.piece, r);
    };

    // In this frame's share: pieces in view, then near it, then colours to take off.
    QElapsedTimer spent;
    spent.start();
    const auto left = [&] { return spent.elapsed() < applyBudgetMs; };
    bool more = false;
    if (placed) {
        for (const Range &r : {seen, near}) {
            for (Slot &slot : _slots) {
                if (!wanted(slot, r))
                    continue;
                if (!left()) {
                    more = true;
                    break;
                }
                put(slot.piece.from, slot.piece.to, slot.piece.spans);
                slot.shown = true;
                slot.stale = false;
            }
        }
    }
    while (!_takeOff.isEmpty() && left()) {
        const Range r = _takeOff.takeLast();
        put(r.from, r.to, {});
    }
    more = more || !_takeOff.isEmpty();
    for (Slot &slot : _slots) {
        if (!slot.shown || (placed && meets(slot.piece, kept)))
            continue;
        if (!left()) {
            more = true;
            break;
        }
        put(slot.piece.from, slot.piece.to, {});
        slot.shown = false;
    }
    if (more)
        QMetaObject::invokeMethod(this, &QQuickItem::polish, Qt::QueuedConnection);
    bool nearDone = placed;
    for (const Slot &slot : std::as_const(_slots))
        nearDone = nearDone && !wanted(slot, near);
    setColoured(_active && _asked && nearDone && allReceived());
}

bool CodeColours::allReceived() const {
    qsizetype covered = 0;
    for (const Slot &slot : _slots) {
        if (slot.piece.from != covered)
            return false;
        covered = slot.piece.to;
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
    const auto it = _slots.constFind(piece.from);
    if (it != _slots.cend() && it->shown && piece.to < it->piece.to)
        _takeOff.append({piece.to, it->piece.to});
    _slots.insert(piece.from, {piece, false, false});
    polish();
}

void CodeColours::put(qsizetype from, qsizetype until, const QList<CodeSpan> &spans) {
    QTextDocument *doc = document();
    if (!doc)
        return;
    const qsizetype length = doc->characterCount() - 1; // without the document's last separator
    const qsizetype to = std::min(until, length);
    if (from >= to)
        return;
    qsizetype next = 0;
    // Only the lines whose colours change are laid out again, in runs.
    qsizetype dirtyFrom = -1;
    qsizetype dirtyTo = -1;
    const auto layOutDirty = [&] {
        if (dirtyFrom >= 0)
            doc->markContentsDirty(int(dirtyFrom), int(dirtyTo - dirtyFrom));
        dirtyFrom = -1;
    };
    for (QTextBlock block = doc->findBlock(int(from)); block.isValid() && block.position() < to;
         block = block.next()) {
        const qsizetype start = block.position();
        const qsizetype end = start + block.length();
        if (block.length() > longestColouredLine) {
            layOutDirty();
            continue;
        }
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
        // A line coloured as it was (the lines before the new ones of growing code) stays.
        if (ranges == block.layout()->formats())
            continue;
        block.layout()->setFormats(ranges);
        // The TextEdit draws the line anew.
        Q_EMIT doc->documentLayout()->updateBlock(block);
        if (dirtyFrom < 0)
            dirtyFrom = start;
        dirtyTo = end;
    }
    layOutDirty();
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
    bool any = false;
    for (Slot &slot : _slots) {
        slot.stale = slot.shown;
        any = any || slot.shown;
    }
    if (any) {
        setColoured(false);
        polish();
    }
}

void CodeColours::setColoured(bool coloured) {
    if (_coloured == coloured)
        return;
    _coloured = coloured;
    Q_EMIT colouredChanged();
}

QList<CodeSpan> CodeColours::colouredSpans() const {
    QList<CodeSpan> spans;
    for (const Slot &slot : _slots)
        spans.append(slot.piece.spans);
    return spans;
}

bool CodeColours::shownAt(qsizetype position) const {
    auto it = _slots.upperBound(position);
    if (it == _slots.cbegin())
        return false;
    --it;
    return it->shown && position < it->piece.to;
}
