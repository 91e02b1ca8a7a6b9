#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Stacks the pieces of a reply top to bottom, `spacing` apart; pieces of no height take no
// space. Placing is incremental: when a piece is added or changes height, only it and the pieces
// after it move, so a reply that grows at its end costs the same per frame however long it is.
// Pieces far outside the window (more than a window's height away) are hidden, which takes them
// out of the scene that is walked to draw each frame; they keep their place and size.
class ReplyColumn : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit ReplyColumn(QQuickItem *parent = nullptr);

    qreal spacing() const { return _spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    void pieceChanged();
    void placeFrom(QQuickItem *piece);
    void placeAll();
    void cull();

    qreal _spacing = 0;
    bool _placeAll = true;
    QList<QPointer<QQuickItem>> _toPlace; // added or resized since the last placing
    QList<QPointer<QQuickItem>> _shown;   // pieces that may be visible
    QMetaObject::Connection _frames;
};
