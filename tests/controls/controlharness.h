#pragma once

#include <QPointF>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class ChatScreenState;
class QQuickItem;
class QQuickWindow;

// One region of the screen (a file of the controls area) in a window of its own, bound to a
// test's state, so a test can click, type and look at the real controls.
class ControlHarness {
public:
    ControlHarness();
    ~ControlHarness();

    // Loads qrc:/Lumora/controls/<file> with the given properties set and, for each object of
    // `state` (conversations, settings, composer, ...) that the control declares a property of
    // the same name for, that object; puts it into the window and waits until the window is shown
    // and active. Null on failure.
    QQuickItem *mount(const QString &file, ChatScreenState *state, QVariantMap properties = {});

    QQuickWindow *window() const { return _window.get(); }
    QQmlEngine &engine() { return _engine; }

private:
    QQmlEngine _engine;
    std::unique_ptr<QQuickWindow> _window;
};

// The first item under `root` (depth first) that `matches`.
QQuickItem *findItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches);
// Every item under `root` that `matches`, depth first.
QList<QQuickItem *> findItems(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches);
// A visible button (or other control) whose text is `text`.
QQuickItem *findButton(QQuickItem *root, const QString &text);
QQuickItem *findByObjectName(QQuickItem *root, const QString &name);
// The first item of that C++ class (or a subclass), or whose QML type name starts with
// `typeName`.
QQuickItem *findByType(QQuickItem *root, const char *typeName);
// True when the item and all its ancestors are visible.
bool isShown(const QQuickItem *item);
// The name a screen reader announces for the item.
QString accessibleName(QQuickItem *item);

// Types ASCII text key by key into the window's focus item; "\n" is the Enter key.
void typeKeys(QQuickWindow *window, const QString &text);
// A left click on the item's centre.
// Moves the nearest Flickable around `item` so that the item is in view (clicks do this first).
void scrollIntoView(QQuickItem *item);
void clickItem(QQuickItem *item);
// A left click at a point of the item's own coordinates.
void clickAt(QQuickItem *item, QPointF point);
