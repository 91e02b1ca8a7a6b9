#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// A screen reader reads the items of a view in the order they stand among their siblings, and a
// list view adds the items it builds at the end, wherever their rows are. This puts an item back
// between the items of its neighbouring rows. Items of a list do not overlap, so drawing them in
// another order changes nothing that is seen.
class ReadingOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `previous` and `next` are the items of the rows before and after the item's, or null.
    Q_INVOKABLE static void place(QQuickItem *item, QQuickItem *previous, QQuickItem *next);
};
