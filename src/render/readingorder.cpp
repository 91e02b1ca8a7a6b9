/*
 * Restacks an item beside one neighbour, the next row's if possible.
 */
#include "readingorder.h"

#include <QQuickItem>

void ReadingOrder::place(QQuickItem *item, QQuickItem *previous, QQuickItem *next) {
    if (!item)
        return;
    // Stacking works only between siblings, so both parents must match.
    if (next && next != item && next->parentItem() == item->parentItem())
        item->stackBefore(next);
    else if (previous && previous != item && previous->parentItem() == item->parentItem())
        item->stackAfter(previous);
}
