/*
 * Each function drives the live window or its state into one sidebar view and leaves it there,
 * with nothing undone afterwards. Two go through real key events, the third calls the conversation
 * list directly.
 */
#pragma once

// The sidebar's own states for the screenshots: a search with results, a rename in place, and
// the notice after a delete.
#include "chatscreenstate.h"
#include "controlharness.h"
#include "conversationlist.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace sidebarscenes {

inline void search(ChatScreenState &, QQuickWindow &window) {
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    typeKeys(&window, QStringLiteral("linear time"));
    QTest::qWait(300);
}

inline void rename(ChatScreenState &, QQuickWindow &window) {
    // A prefix match, because QML appends a generated suffix to the class name, as in
    // SessionRow_QMLTYPE_12.
    QList<QQuickItem *> rows = findItems(window.contentItem(), [](QQuickItem *item) {
        return QByteArray(item->metaObject()->className()).startsWith("SessionRow") &&
               isShown(item);
    });
    // Scene coordinates make rows comparable whatever their parents, so first() is the topmost
    // one.
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({}).y() < b->mapToScene({}).y();
    });
    if (rows.isEmpty())
        return;
    // Window key events go to the item with active focus, so this must precede F2.
    rows.first()->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_F2);
    typeKeys(&window, QStringLiteral("String tricks"));
}

inline void undoNotice(ChatScreenState &state, QQuickWindow &) {
    // Needs at least one session, since constFirst() requires a non-empty list.
    state.conversations()->deleteChat(state.conversations()->sessions().constFirst().id);
}

} // namespace sidebarscenes
