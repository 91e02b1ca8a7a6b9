#include "replycolumn.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace {

// How long a frame may spend making pieces that are near the window but not in view.
constexpr qint64 kMakingBudgetMs = 6;
// Pieces of at least this many characters tell what making a character costs.
constexpr qsizetype kCostSample = 1024;
// Pieces are made within this many window heights of the window and destroyed beyond `kFar`.
constexpr qreal kNear = 1;
constexpr qreal kFar = 3;
// A reply of at most this many characters is made whole and at once, as it arrives: its
// pieces never wait for a frame, and a view placing it learns its real height at once.
constexpr qsizetype kMadeWhole = 64 * 1024;
// A code block's header and the padding around its code.
constexpr qreal kCodeChrome = 38 + 2 * 12;

} // namespace

ReplyColumn::ReplyColumn(QQuickItem *parent)
    : QQuickItem(parent) {
    measureFonts();
}

ReplyColumn::~ReplyColumn() {
    unmakeAll();
}

void ReplyColumn::setSpacing(qreal spacing) {
    if (qFuzzyCompare(_spacing, spacing))
        return;
    _spacing = spacing;
    placeFrom(0);
    Q_EMIT spacingChanged();
}

void ReplyColumn::setModel(QAbstractItemModel *model) {
    if (_model == model)
        return;
    for (const QMetaObject::Connection &c : std::as_const(_modelConnections))
        disconnect(c);
    _modelConnections.clear();
    _model = model;
    if (model) {
        _modelConnections = {
            connect(model, &QAbstractItemModel::modelReset, this, &ReplyColumn::reset),
            connect(model, &QAbstractItemModel::layoutChanged, this, &ReplyColumn::reset),
            connect(model, &QAbstractItemModel::rowsMoved, this, &ReplyColumn::reset),
            connect(model, &QAbstractItemModel::rowsInserted, this, &ReplyColumn::rowsInserted),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &ReplyColumn::rowsRemoved),
            connect(model, &QAbstractItemModel::dataChanged, this, &ReplyColumn::dataChanged),
            connect(model, &QObject::destroyed, this,
                    [this] {
                        // Gone before this column: nothing of it may be read any more.
                        _model = nullptr;
                        _modelConnections.clear();
                        reset();
                    }),
        };
    }
    reset();
    Q_EMIT modelChanged();
}

void ReplyColumn::setTextDelegate(QQmlComponent *delegate) {
    if (_textDelegate == delegate)
        return;
    _textDelegate = delegate;
    reset();
    Q_EMIT textDelegateChanged();
}

void ReplyColumn::setCodeDelegate(QQmlComponent *delegate) {
    if (_codeDelegate == delegate)
        return;
    _codeDelegate = delegate;
    reset();
    Q_EMIT codeDelegateChanged();
}

void ReplyColumn::setTextFont(const QFont &font) {
    if (_textFont == font)
        return;
    _textFont = font;
    measureFonts();
    estimateAll();
    Q_EMIT textFontChanged();
}

void ReplyColumn::setCodeFont(const QFont &font) {
    if (_codeFont == font)
        return;
    _codeFont = font;
    measureFonts();
    estimateAll();
    Q_EMIT codeFontChanged();
}

QQuickItem *ReplyColumn::pieceAt(int row) const {
    return row >= 0 && row < _slots.size() ? _slots.at(row).piece : nullptr;
}

// The model's rows -------------------------------------------------------------------------------

void ReplyColumn::reset() {
    unmakeAll();
    _slots.clear();
    _characters = 0;
    readRoles();
    if (_model) {
        _slots.resize(_model->rowCount());
        for (qsizetype row = 0; row < _slots.size(); ++row)
            readRow(int(row), _slots[row]);
    }
    estimateAll();
    makeWholeNow();
}

void ReplyColumn::readRoles() {
    _roles.clear();
    _isCodeRole = -1;
    if (!_model)
        return;
    const QHash<int, QByteArray> names = _model->roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        _roles.insert(it.value(), it.key());
    _isCodeRole = _roles.value("isCode", -1);
}

void ReplyColumn::rowsInserted(const QModelIndex &parent, int first, int last) {
    if (parent.isValid())
        return;
    if (_roles.isEmpty())
        readRoles(); // a model may learn its roles from its first rows
    const qsizetype count = last - first + 1;
    _slots.insert(first, count, Slot{});
    for (qsizetype &row : _made)
        if (row >= first)
            row += count;
    for (int row = first; row <= last; ++row) {
        readRow(row, _slots[row]);
        _slots[row].height = estimate(_slots[row]);
    }
    placeFrom(first);
    makeWholeNow();
}

void ReplyColumn::rowsRemoved(const QModelIndex &parent, int first, int last) {
    if (parent.isValid())
        return;
    for (int row = last; row >= first; --row) {
        if (_slots.at(row).piece)
            unmake(row);
        _characters -= _slots.at(row).characters;
    }
    const qsizetype count = last - first + 1;
    _slots.remove(first, count);
    for (qsizetype &row : _made)
        if (row > last)
            row -= count;
    placeFrom(first);
}

void ReplyColumn::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                              const QList<int> &roles) {
    if (topLeft.parent().isValid())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        Slot &slot = _slots[row];
        const bool wasCode = slot.isCode;
        readRow(row, slot);
        if (slot.piece && slot.isCode != wasCode)
            unmake(row); // made again from the other delegate when near
        if (!slot.piece) {
            slot.measured = false;
            setHeight(row, estimate(slot));
            continue;
        }
        // A made piece takes the new values; its own height follows.
        for (auto it = _roles.begin(); it != _roles.end(); ++it) {
            if (!roles.isEmpty() && !roles.contains(it.value()))
                continue;
            if (slot.piece->metaObject()->indexOfProperty(it.key().constData()) >= 0)
                slot.piece->setProperty(it.key().constData(),
                                        topLeft.siblingAtRow(row).data(it.value()));
        }
    }
    makeWholeNow();
}

void ReplyColumn::readRow(int row, Slot &slot) {
    const QModelIndex index = _model->index(row, 0);
    slot.isCode = _isCodeRole >= 0 && index.data(_isCodeRole).toBool();
    qsizetype characters = 0;
    if (const int lengthRole = _roles.value("length", -1); lengthRole >= 0) {
        // A model that tells the body's shape: no body is copied to learn it.
        characters = index.data(lengthRole).toLongLong();
        slot.lineBreaks = index.data(_roles.value("lineBreaks", -1)).toLongLong();
    } else {
        const int bodyRole = _roles.value("body", -1);
        const QString body = bodyRole >= 0 ? index.data(bodyRole).toString() : QString();
        characters = body.size();
        slot.lineBreaks = body.count(u'\n');
    }
    _characters += characters - slot.characters;
    slot.characters = characters;
}

bool ReplyColumn::madeWhole() const {
    return _characters <= kMadeWhole;
}

void ReplyColumn::makeWholeNow() {
    if (!isComponentComplete() || !madeWhole())
        return;
    for (qsizetype row = 0; row < _slots.size(); ++row)
        if (!_slots.at(row).piece)
            make(row);
}

void ReplyColumn::componentComplete() {
    QQuickItem::componentComplete();
    makeWholeNow();
    // A view that makes this item measures it at once: the pieces it was made with are placed
    // now, not at the next polish.
    place();
}

// Heights ----------------------------------------------------------------------------------------

qreal ReplyColumn::estimate(const Slot &slot) const {
    if (slot.characters == 0)
        return 0;
    if (slot.isCode)
        return kCodeChrome + _metrics.codeLineSpacing * qreal(slot.lineBreaks + 1);
    const qreal lineWidth = std::max(width(), _metrics.textCharacterWidth);
    // Wrapped lines, and half a line on average where a line ends early or a block ends.
    const qreal lines = std::ceil(qreal(slot.characters) * _metrics.textCharacterWidth / lineWidth +
                                  0.5 * qreal(slot.lineBreaks));
    return std::max<qreal>(1, lines) * _metrics.textLineSpacing;
}

void ReplyColumn::measureFonts() {
    const QFontMetricsF text(_textFont);
    _metrics = {text.averageCharWidth(), text.lineSpacing(),
                QFontMetricsF(_codeFont).lineSpacing()};
}

void ReplyColumn::estimateAll() {
    for (Slot &slot : _slots) {
        if (slot.piece)
            continue;
        slot.measured = false;
        slot.height = estimate(slot);
    }
    placeFrom(0);
}

void ReplyColumn::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        estimateAll(); // the pieces made lay themselves out again
}

void ReplyColumn::setHeight(qsizetype row, qreal height) {
    Slot &slot = _slots[row];
    if (qFuzzyCompare(slot.height + 1, height + 1))
        return;
    // A piece above the view that changes height would move what is seen: the view follows.
    // (A reply made whole has its real height from the start.)
    QQuickItem *view = madeWhole() ? nullptr : scrollingView();
    if (view) {
        const qreal viewTop = mapFromItem(view, QPointF(0, 0)).y();
        if (slot.y + slot.height <= viewTop && this->height() > viewTop)
            _shiftAbove += height - slot.height;
    }
    slot.height = height;
    placeFrom(row);
}

void ReplyColumn::pieceResized() {
    auto *piece = qobject_cast<QQuickItem *>(sender());
    for (qsizetype row : std::as_const(_made)) {
        if (_slots.at(row).piece == piece) {
            _slots[row].measured = true;
            setHeight(row, piece->height());
            return;
        }
    }
}

// Placing ----------------------------------------------------------------------------------------

void ReplyColumn::placeFrom(qsizetype row) {
    _placeFrom = std::min(_placeFrom, row);
    polish();
}

void ReplyColumn::place() {
    const qsizetype first = std::min(_placeFrom, _slots.size());
    _placeFrom = _slots.size();

    // Where the piece before `first` ends.
    qreal y = 0;
    bool any = false;
    for (qsizetype i = first - 1; i >= 0; --i) {
        if (_slots.at(i).height > 0) {
            y = _slots.at(i).y + _slots.at(i).height;
            any = true;
            break;
        }
    }
    for (qsizetype i = first; i < _slots.size(); ++i) {
        Slot &slot = _slots[i];
        if (slot.height > 0) {
            if (any)
                y += _spacing;
            any = true;
        }
        slot.y = y;
        if (slot.piece)
            slot.piece->setPosition({0, y});
        y += slot.height;
    }
    setImplicitHeight(y);

    // The view is moved by whole pixels (it rounds its position to them when it settles); the
    // rest is kept for the next shift, so that shifts do not add up to a creep.
    const qreal whole = std::round(_shiftAbove);
    if (whole != 0) {
        if (QQuickItem *view = scrollingView())
            view->setProperty("contentY", view->property("contentY").toReal() + whole);
        _shiftAbove -= whole;
    }
}

void ReplyColumn::updatePolish() {
    // Polished after the view that holds the column has placed it, in the same frame: the
    // pieces made now are drawn in their places at once.
    place();
    cull();
}

// Making and destroying pieces -------------------------------------------------------------------

void ReplyColumn::make(qsizetype row) {
    Slot &slot = _slots[row];
    QQmlComponent *component = slot.isCode ? _codeDelegate : _textDelegate;
    if (!component || !_model)
        return;
    QElapsedTimer making;
    making.start();
    QQmlContext *context = component->creationContext();
    QObject *object = component->beginCreate(context ? context : qmlContext(this));
    auto *piece = qobject_cast<QQuickItem *>(object);
    if (!piece) {
        if (object)
            component->completeCreate();
        delete object;
        return;
    }
    const QModelIndex index = _model->index(int(row), 0);
    QVariantMap values;
    for (auto it = _roles.begin(); it != _roles.end(); ++it)
        if (piece->metaObject()->indexOfProperty(it.key().constData()) >= 0)
            values.insert(QString::fromUtf8(it.key()), index.data(it.value()));
    component->setInitialProperties(piece, values);
    piece->setParent(this);
    piece->setParentItem(this);
    piece->setPosition({0, slot.y});
    component->completeCreate();

    slot.piece = piece;
    _made.append(row);
    connect(piece, &QQuickItem::heightChanged, this, &ReplyColumn::pieceResized);
    slot.measured = true;
    setHeight(row, piece->height());
    // What a character costs to make, for choosing which near pieces fit in a frame.
    if (slot.characters >= kCostSample)
        _msPerCharacter = 0.75 * _msPerCharacter +
                          0.25 * double(making.nsecsElapsed()) / 1e6 / double(slot.characters);
}

void ReplyColumn::unmake(qsizetype row) {
    Slot &slot = _slots[row];
    QQuickItem *piece = std::exchange(slot.piece, nullptr);
    _made.removeOne(row);
    if (!piece)
        return;
    disconnect(piece, nullptr, this, nullptr);
    piece->setVisible(false);
    piece->setParentItem(nullptr);
    piece->deleteLater();
}

void ReplyColumn::unmakeAll() {
    while (!_made.isEmpty())
        unmake(_made.constLast());
}

void ReplyColumn::itemChange(ItemChange change, const ItemChangeData &data) {
    if (change == ItemVisibleHasChanged && data.boolValue)
        polish();
    if (change == ItemSceneChange) {
        disconnect(_frames);
        if (data.window) {
            // The pieces to make and to destroy are chosen again each frame, once the frame's
            // positions are final.
            _frames = connect(data.window, &QQuickWindow::afterAnimating, this, &ReplyColumn::cull);
            data.window->update();
        }
    }
    QQuickItem::itemChange(change, data);
}

QQuickItem *ReplyColumn::scrollingView() const {
    for (QQuickItem *up = parentItem(); up; up = up->parentItem())
        if (up->inherits("QQuickFlickable"))
            return up;
    return nullptr;
}

void ReplyColumn::cull() {
    QQuickWindow *shownIn = window();
    if (!shownIn || !isVisible() || madeWhole())
        return;
    if (_placeFrom < _slots.size())
        place();

    // What is seen: the scrolling view's area, or else the window's.
    const QQuickItem *view = scrollingView();
    const QRectF seen = view ? mapRectFromItem(view, view->boundingRect())
                             : mapRectFromScene(QRectF(0, 0, shownIn->width(), shownIn->height()));
    const qreal reach = shownIn->height();
    const qreal nearTop = seen.top() - kNear * reach;
    const qreal nearBottom = seen.bottom() + kNear * reach;
    auto within = [](const Slot &slot, qreal top, qreal bottom) {
        return slot.y + slot.height >= top && slot.y <= bottom;
    };

    // Far pieces are destroyed; those between near and far are only hidden.
    for (qsizetype i = _made.size() - 1; i >= 0; --i) {
        const Slot &slot = _slots.at(_made.at(i));
        if (!within(slot, seen.top() - kFar * reach, seen.bottom() + kFar * reach))
            unmake(_made.at(i));
        else
            slot.piece->setVisible(within(slot, nearTop, nearBottom));
    }

    // Those in view are made at once.
    QElapsedTimer spent;
    spent.start();
    const auto firstSeen = std::partition_point(
        _slots.cbegin(), _slots.cend(), [&](const Slot &s) { return s.y + s.height < seen.top(); });
    bool madeAny = false;
    qsizetype row = firstSeen - _slots.cbegin();
    for (; row < _slots.size(); ++row) {
        if (_placeFrom < _slots.size())
            place(); // a piece made above moved the rest
        if (_slots.at(row).y > seen.bottom())
            break;
        if (!_slots.at(row).piece) {
            make(row);
            madeAny = true;
        }
    }
    // Then the near ones, nearest first, while the frame has time: one that would not fit waits
    // for a frame with nothing else to make.
    bool moreToMake = false;
    auto makeNear = [&](qsizetype near) {
        const Slot &slot = _slots.at(near);
        if (slot.piece)
            return true;
        const double costMs = double(slot.characters) * _msPerCharacter;
        if (madeAny && double(spent.elapsed()) + costMs > double(kMakingBudgetMs)) {
            moreToMake = true;
            return false;
        }
        make(near);
        madeAny = true;
        return true;
    };
    for (qsizetype below = row; below < _slots.size(); ++below) {
        if (_placeFrom < _slots.size())
            place();
        if (_slots.at(below).y > nearBottom || !makeNear(below))
            break;
    }
    for (qsizetype above = (firstSeen - _slots.cbegin()) - 1; above >= 0; --above) {
        if (_placeFrom < _slots.size())
            place();
        const Slot &slot = _slots.at(above);
        if (slot.y + slot.height < nearTop || !makeNear(above))
            break;
    }
    if (_placeFrom < _slots.size())
        place();
    if (moreToMake)
        shownIn->update();
}
