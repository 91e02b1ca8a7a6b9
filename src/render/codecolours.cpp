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
    _onScreen.clear();
    changed(true);
    Q_EMIT targetChanged();
}

namespace {
qsizetype commonStart(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}
} // namespace

void CodeColours::setCode(const QString &code) {
    if (_code == code)
        return;
    const qsizetype same = commonStart(_code, code);
    _code = code;
    // Colours of the code before the change stand; the rest comes again.
    _cuts.append({_version, same});
    if (_cuts.size() > 64)
        _cuts.removeFirst();
    _waiting.removeIf([same](const auto &piece) { return piece.to > same; });
    _onScreen.removeIf([same](const auto &entry) { return entry.value().to > same; });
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

void CodeColours::changed(bool startsOver) {
    if (startsOver) {
        // Colours of other code: taken off as the new ones go on (or at once when off).
        _acceptFrom = _version + 1;
        _waiting.clear();
        for (const auto &piece : std::as_const(_onScreen))
            _waiting.append({_version, piece.from, piece.to, {}});
        _onScreen.clear();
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

void CodeColours::updatePolish() {
    if (!isComponentComplete())
        return;
    if (_active) {
        showCode();
        if (!_asked && _target) {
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
    }
    seenFirst();
    // As many pieces as fit in this frame's share; the rest in the next frames.
    QElapsedTimer spent;
    spent.start();
    qsizetype done = 0;
    while (done < _waiting.size() && (done == 0 || spent.elapsed() < applyBudgetMs))
        apply(_waiting.at(done++));
    _waiting.remove(0, done);
    if (!_waiting.isEmpty())
        QMetaObject::invokeMethod(this, &QQuickItem::polish, Qt::QueuedConnection);
    else
        setColoured(_active && _asked && !_onScreen.isEmpty() &&
                    std::prev(_onScreen.cend())->to >= _code.size());
}

void CodeColours::seenFirst() {
    if (_waiting.size() < 2 || !_target || !_target->window())
        return;
    // The part of the text inside the window, in characters.
    const qreal top = _target->mapFromScene(QPointF(0, 0)).y();
    const qreal bottom = top + _target->window()->height();
    if (bottom < 0 || top > _target->height())
        return;
    int first = 0;
    int last = 0;
    QMetaObject::invokeMethod(_target, "positionAt", Q_RETURN_ARG(int, first), Q_ARG(qreal, 0),
                              Q_ARG(qreal, std::max<qreal>(top, 0)));
    QMetaObject::invokeMethod(_target, "positionAt", Q_RETURN_ARG(int, last), Q_ARG(qreal, 0),
                              Q_ARG(qreal, std::min(bottom, _target->height())));
    std::stable_partition(_waiting.begin(), _waiting.end(), [&](const auto &piece) {
        return piece.to > first && piece.from <= last;
    });
}

void CodeColours::received(const CodeColourThread::Piece &piece) {
    if (piece.version < _acceptFrom || !_active)
        return;
    // Code that changed since it was asked for: only the piece before the change fits.
    for (const auto &[version, same] : std::as_const(_cuts))
        if (version >= piece.version && piece.to > same)
            return;
    _waiting.append(piece);
    polish();
}

void CodeColours::apply(const CodeColourThread::Piece &piece) {
    QTextDocument *doc = document();
    if (!doc)
        return;
    const qsizetype length = doc->characterCount() - 1; // without the document's last separator
    const qsizetype to = std::min(piece.to, length);
    if (piece.from >= to)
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
    for (QTextBlock block = doc->findBlock(int(piece.from));
         block.isValid() && block.position() < to; block = block.next()) {
        const qsizetype start = block.position();
        const qsizetype end = start + block.length();
        if (block.length() > longestColouredLine) {
            layOutDirty();
            continue;
        }
        while (next < piece.spans.size() &&
               piece.spans[next].start + piece.spans[next].length <= start)
            ++next;
        QList<QTextLayout::FormatRange> ranges;
        for (qsizetype i = next; i < piece.spans.size() && piece.spans[i].start < end; ++i) {
            const CodeSpan &span = piece.spans[i];
            const qsizetype from = std::max(span.start, start);
            const qsizetype until = std::min(span.start + span.length, end);
            if (until > from)
                ranges.append({int(from - start), int(until - from), _formats[int(span.style)]});
        }
        if (ranges.isEmpty() && block.layout()->formats().isEmpty())
            continue;
        block.layout()->setFormats(ranges);
        // The TextEdit draws the line anew.
        Q_EMIT doc->documentLayout()->updateBlock(block);
        if (dirtyFrom < 0)
            dirtyFrom = start;
        dirtyTo = end;
    }
    layOutDirty();
    if (piece.spans.isEmpty() && piece.version < _acceptFrom)
        return; // colours taken off
    _onScreen.insert(piece.from, piece);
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
    if (_onScreen.isEmpty())
        return;
    for (const auto &piece : std::as_const(_onScreen))
        _waiting.append(piece);
    setColoured(false);
    polish();
}

void CodeColours::setColoured(bool coloured) {
    if (_coloured == coloured)
        return;
    _coloured = coloured;
    Q_EMIT colouredChanged();
}

QList<CodeSpan> CodeColours::shownSpans() const {
    QList<CodeSpan> spans;
    for (const auto &piece : _onScreen)
        spans.append(piece.spans);
    return spans;
}
