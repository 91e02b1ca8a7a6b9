#pragma once

#include "appsetup.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <initializer_list>
#include <memory>

// The objects the chat screen's state holds under `names` (its properties of those names), as
// the initial properties of a component that takes them.
inline QVariantMap stateObjects(const QObject &state, std::initializer_list<const char *> names) {
    QVariantMap objects;
    for (const char *name : names)
        objects.insert(QString::fromLatin1(name), state.property(name));
    return objects;
}

// The objects a ChatArea takes.
inline QVariantMap chatAreaObjects(const QObject &state) {
    return stateObjects(state, {"messageModel", "scrollController", "conversations", "composer",
                                "generation", "copyActions", "settings"});
}

// A window offscreen holding one item made from QML text that imports the application's module.
struct QmlHarness {
    QmlHarness() {
        static bool setUp = false;
        if (!setUp) {
            setUpApplication(*qGuiApp);
            setUp = true;
        }
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1000, 800);
    }

    // Makes the item and shows it; fails (returns null) with the QML errors printed.
    QQuickItem *load(const QByteArray &qml, const QVariantMap &properties = {}) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Harness.qml")));
        QObject *object = component.createWithInitialProperties(properties);
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        item.reset(qobject_cast<QQuickItem *>(object));
        item->setParentItem(window.contentItem());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        return item.get();
    }

    // Lets the window lay out and draw one more frame.
    bool frame() {
        bool swapped = false;
        auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
        window.update();
        const bool ok = QTest::qWaitFor([&] { return swapped; }, 5000);
        QObject::disconnect(c);
        return ok;
    }

    // The first item of that name in the visual tree below the loaded item (delegates of views
    // and repeaters are not QObject children of them).
    QQuickItem *find(const char *objectName) const { return findIn(item.get(), objectName); }

    static QQuickItem *findIn(QQuickItem *in, const char *objectName) {
        if (!in)
            return nullptr;
        if (in->objectName() == QLatin1StringView(objectName))
            return in;
        for (QQuickItem *child : in->childItems())
            if (QQuickItem *found = findIn(child, objectName))
                return found;
        return nullptr;
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
};
