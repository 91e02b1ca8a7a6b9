#include "replycolumn.h"

#include <QQuickWindow>

#include <algorithm>

ReplyColumn::ReplyColumn(QQuickItem *parent)
    : QQuickItem(parent) {}

void ReplyColumn::setSpacing(qreal spacing) {
    if (qFuzzyCompare(_spacing, spacing))
        return;
    _spacing = spacing;
    placeAll();
    Q_EMIT spacingChanged();
}

void ReplyColumn::itemChange(ItemChange change, const ItemChangeData &data) {
    switch (change) {
    case ItemChildAddedChange:
        connect(data.item, &QQuickItem::heightChanged, this, &ReplyColumn::pieceChanged);
        _shown.append(data.item);
        placeFrom(data.item);
        break;
    case ItemChildRemovedChange:
        disconnect(data.item, nullptr, this, nullptr);
        placeAll();
        break;
    case ItemSceneChange:
        disconnect(_frames);
        if (data.window)
            // Placing and scrolling move the pieces against the window: the hidden ones are chosen
            // again each frame, after polishing, once the frame's positions are final.
            _frames = connect(data.window, &QQuickWindow::afterAnimating, this, &ReplyColumn::cull);
        break;
    default:
        break;
    }
    QQuickItem::itemChange(change, data);
}

void ReplyColumn::componentComplete() {
    QQuickItem::componentComplete();
    // A view that makes this item measures it at once: the pieces it was made with are placed
    // now, not at the next polish.
    updatePolish();
}

void ReplyColumn::pieceChanged() {
    if (auto *piece = qobject_cast<QQuickItem *>(sender()))
        placeFrom(piece);
}

void ReplyColumn::placeFrom(QQuickItem *piece) {
    _toPlace.append(piece);
    polish();
}

void ReplyColumn::placeAll() {
    _placeAll = true;
    polish();
}

void ReplyColumn::updatePolish() {
    const QList<QQuickItem *> pieces = childItems();
    // The first piece to move. Pieces are added and grow at the end, so each is looked for from
    // there.
    qsizetype first = pieces.size();
    if (_placeAll) {
        first = 0;
    } else {
        for (const QPointer<QQuickItem> &piece : std::as_const(_toPlace))
            if (piece)
                first = std::min(first, pieces.lastIndexOf(piece.get()));
    }
    _placeAll = false;
    _toPlace.clear();
    if (first < 0)
        first = 0;

    // Where the piece before `first` ends.
    qreal y = 0;
    bool any = false;
    for (qsizetype i = first - 1; i >= 0; --i)
        if (pieces.at(i)->height() > 0) {
            y = pieces.at(i)->y() + pieces.at(i)->height();
            any = true;
            break;
        }
    for (qsizetype i = first; i < pieces.size(); ++i) {
        QQuickItem *piece = pieces.at(i);
        if (piece->height() <= 0) {
            piece->setPosition({0, y}); // keeps the pieces in order of position
            continue;
        }
        if (any)
            y += _spacing;
        piece->setPosition({0, y});
        y += piece->height();
        any = true;
    }
    setImplicitHeight(y);
}

void ReplyColumn::cull() {
    QQuickWindow *shownIn = window();
    if (!shownIn || !isVisible())
        return;
    const qreal reach = shownIn->height();
    const QRectF near = mapRectFromScene(QRectF(0, -reach, shownIn->width(), 3 * reach));
    auto isNear = [&](const QQuickItem *piece) {
        return piece->y() + piece->height() >= near.top() && piece->y() <= near.bottom();
    };

    // Hide the shown pieces that went far away.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < _shown.size(); ++i) {
        QQuickItem *piece = _shown.at(i);
        if (!piece || piece->parentItem() != this)
            continue;
        if (isNear(piece))
            _shown[kept++] = piece;
        else
            piece->setVisible(false);
    }
    _shown.resize(kept);

    // Show the pieces near the window: they are in order of position, so the first one is found
    // by halving.
    const QList<QQuickItem *> pieces = childItems();
    auto from = std::partition_point(pieces.begin(), pieces.end(), [&](const QQuickItem *p) {
        return p->y() + p->height() < near.top();
    });
    for (auto it = from; it != pieces.end() && (*it)->y() <= near.bottom(); ++it) {
        if (!(*it)->isVisible() && (*it)->height() > 0) {
            (*it)->setVisible(true);
            _shown.append(*it);
        }
    }
}
