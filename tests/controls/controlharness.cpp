/*
 * Mounts one QML control in a real window and gives tests the means to find items in it, read
 * them, type and click. mount creates the control, fills in its properties and waits until the
 * window is active; the finders then walk the visual tree below the root they are given. Clicks
 * end up in clickAt, which scrolls the item into view before it works out where in the window to
 * press.
 */
#include "controlharness.h"

#include "chatscreenstate.h"

#include <QAccessible>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

ControlHarness::ControlHarness()
    : _window(std::make_unique<QQuickWindow>()) {
    _engine.addImportPath(u"qrc:/"_s);
    _window->resize(1000, 700);
}

// The window takes its items down with it, as a window loaded from QML does; the engine that
// made them goes last.
ControlHarness::~ControlHarness() = default;

// The window owns the returned item, so the caller does not delete it. The properties are a copy,
// so the objects added below do not reach the caller's map.
QQuickItem *ControlHarness::mount(const QString &file, ChatScreenState *state,
                                  QVariantMap properties) {
    QQmlComponent component(&_engine, QUrl(u"qrc:/Lumora/controls/"_s + file));
    // Creation is split in two: initial properties, required ones among them, can only be set
    // between beginCreate and completeCreate.
    QObject *object = component.beginCreate(_engine.rootContext());
    if (object) {
        // Each object of the state (a property of ChatScreenState) goes to the control under its
        // own name, when the control declares a property of that name and the test set none.
        const QMetaObject &objects = ChatScreenState::staticMetaObject;
        // Starting at propertyOffset leaves out what ChatScreenState inherits, such as objectName.
        for (int i = objects.propertyOffset(); i < objects.propertyCount(); ++i) {
            const QMetaProperty held = objects.property(i);
            const QString name = QString::fromLatin1(held.name());
            if (properties.contains(name) || object->metaObject()->indexOfProperty(held.name()) < 0)
                continue;
            // Without a state the control gets a null object rather than nothing, so a required
            // property still counts as set.
            properties.insert(name, state ? held.read(state)
                                          : QVariant::fromValue(static_cast<QObject *>(nullptr)));
        }
        component.setInitialProperties(object, properties);
        component.completeCreate();
        // Some errors, such as a required property nobody set, only show up once creation is
        // completed.
        if (component.isError()) {
            delete object;
            object = nullptr;
        }
    }
    auto *item = qobject_cast<QQuickItem *>(object);
    // Also reached when the file's root is not a visual item: the cast gives null while the object
    // exists, so it is deleted here.
    if (!item) {
        qWarning().noquote() << component.errorString();
        delete object;
        return nullptr;
    }
    // The two parents do different jobs: the QObject parent owns the item, the parent item puts it
    // into the scene.
    item->setParent(_window->contentItem());
    item->setParentItem(_window->contentItem());
    _window->show();
    _window->requestActivate();
    // Null here does not mean the item is gone: it stays in the window, which frees it later.
    if (!QTest::qWaitForWindowActive(_window.get()))
        return nullptr;
    return item;
}

// The whole tree is searched before the first match is taken, so `matches` runs on every item
// below the root.
QQuickItem *findItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches) {
    const auto all = findItems(root, matches);
    return all.isEmpty() ? nullptr : all.constFirst();
}

// The root itself is not tested. A parent comes before its own descendants, and children are the
// visual ones, not the QObject ones.
QList<QQuickItem *> findItems(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches) {
    QList<QQuickItem *> found;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (matches(child))
                found.append(child);
            walk(child);
        }
    };
    walk(root);
    return found;
}

// A null item counts as shown, since there is nothing to check.
bool isShown(const QQuickItem *item) {
    for (; item; item = item->parentItem()) {
        if (!item->isVisible())
            return false;
    }
    return true;
}

// Asking for a QQuickControl leaves out the plain text item inside a button, which carries the
// same text.
QQuickItem *findButton(QQuickItem *root, const QString &text) {
    return findItem(root, [&](QQuickItem *item) {
        return item->inherits("QQuickControl") && item->property("text").toString() == text &&
               isShown(item);
    });
}

QQuickItem *findByObjectName(QQuickItem *root, const QString &name) {
    return findItem(root, [&](QQuickItem *item) { return item->objectName() == name; });
}

QQuickItem *findByType(QQuickItem *root, const char *typeName) {
    return findItem(root, [&](QQuickItem *item) {
        // A type written in QML gets a class name with a generated suffix, hence the comparison by
        // prefix. A short name therefore also matches longer ones that begin with it.
        return item->inherits(typeName) ||
               QByteArray(item->metaObject()->className()).startsWith(typeName);
    });
}

QString accessibleName(QQuickItem *item) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

void typeKeys(QQuickWindow *window, const QString &text) {
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::keyClick(window, c.toLatin1());
    }
}

void scrollIntoView(QQuickItem *item) {
    // As a user scrolls to a control below the fold before clicking it: the nearest Flickable
    // around it is moved, as little as needed.
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        auto *content = up->property("contentItem").value<QQuickItem *>();
        if (!content)
            return;
        // Measured in the content's own coordinates, so the value does not depend on how far the
        // view is scrolled now.
        const qreal top = item->mapToItem(content, QPointF()).y();
        const qreal y = up->property("contentY").toReal();
        const qreal height = up->height();
        const qreal maxY = std::max(0.0, up->property("contentHeight").toReal() - height);
        // The 8 pixels leave a gap to the edge. With a view 400 high at contentY 0 and an item 30
        // high at 500, the new contentY is 500 + 30 - 400 + 8 = 138, if maxY allows it.
        if (top < y)
            up->setProperty("contentY", std::max(0.0, top - 8));
        else if (top + item->height() > y + height)
            up->setProperty("contentY", std::min(maxY, top + item->height() - height + 8));
        return;
    }
}

void clickItem(QQuickItem *item) {
    clickAt(item, item ? QPointF(item->width() / 2, item->height() / 2) : QPointF());
}

void clickAt(QQuickItem *item, QPointF point) {
    if (!item) {
        // qFail records the failure but does not leave the test function, so the caller goes on
        // after this return.
        QTest::qFail("no item to click", __FILE__, __LINE__);
        return;
    }
    scrollIntoView(item);
    // The point is mapped after scrolling, since scrolling moves the item within the window.
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, item->mapToScene(point).toPoint());
}
