#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Settings;
class StateStore;

// Where the window opens: a size, and a position unless the window system is to choose one.
struct WindowPlacement {
    QSize size;
    std::optional<QPoint> position;

    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

// The window as it was left, on the screens there are now (`screens`, the space each leaves to
// windows). Its position is kept only while a screen still holds enough of its top edge to be
// taken hold of; its size fits that screen, or the first one when the position is not kept. No
// saved geometry (an empty one): `fallbackSize`, placed by the window system.
WindowPlacement placeWindow(const QRect &saved, const QList<QRect> &screens,
                            const QSize &fallbackSize);

// The window as the user left it, kept beside the preference store in window.ini: its size and
// position as they were when it was last neither maximized nor minimized, whether it was
// maximized, and whether the sidebar was folded. Read once the window is made and before it is
// shown; written when it closes.
class WindowMemory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chat screen")

public:
    WindowMemory(Settings *settings, StateStore *store, QObject *parent = nullptr);

    // window.ini in the store's folder.
    QString path() const;
    Q_INVOKABLE void restore(QWindow *window);
    Q_INVOKABLE void save();

private:
    void noteGeometry();

    QPointer<Settings> _settings;
    QPointer<StateStore> _store;
    QPointer<QWindow> _window;
    // The last geometry the window had in its normal state.
    QRect _normal;
};
