/*
 * Reads the window's geometry, its maximized state and the sidebar's fold from an ini file and
 * writes them back. restore() passes the saved rectangle through placeWindow(), which fits it to
 * the present screens, and then listens to the window's moves and resizes so that _normal follows
 * it while it is in no special state. save() writes _normal, and does nothing until restore() has
 * supplied a window.
 */
#include "windowmemory.h"

#include "settings.h"
#include "statestore.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kGeometry = u"geometry"_s;
const QString kMaximized = u"maximized"_s;
const QString kSidebarFolded = u"sidebar_folded"_s;

// How much of the window's top edge a screen must hold for the position to be kept: enough to
// take hold of it and drag it.
constexpr int kGrabWidth = 100;
constexpr int kGrabHeight = 24;
} // namespace

WindowPlacement placeWindow(const QRect &saved, const QList<QRect> &screens,
                            const QSize &fallbackSize) {
    if (saved.isEmpty())
        return {fallbackSize, std::nullopt};
    const QRect topEdge(saved.topLeft(),
                        QSize(saved.width(), std::min(saved.height(), kGrabHeight)));
    for (const QRect &screen : screens) {
        const QRect held = topEdge.intersected(screen);
        // A window narrower than the grab width needs its whole width on the screen. An 800 wide
        // window saved at x 1900, on a screen spanning 0 to 1920, has only 20 of the 100 needed,
        // so its position is dropped.
        if (held.width() >= std::min(saved.width(), kGrabWidth) &&
            held.height() >= topEdge.height())
            return {saved.size().boundedTo(screen.size()), saved.topLeft()};
    }
    const QSize size =
        screens.isEmpty() ? saved.size() : saved.size().boundedTo(screens.constFirst().size());
    return {size, std::nullopt};
}

WindowMemory::WindowMemory(Settings *settings, StateStore *store, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _store(store) {}

QString WindowMemory::path() const {
    // Without a store the path is relative to the working directory.
    const QString folder = _store ? QFileInfo(_store->preferencePath()).absolutePath() : QString();
    return QDir(folder).filePath(u"window.ini"_s);
}

void WindowMemory::restore(QWindow *window) {
    if (!window)
        return;
    _window = window;
    const QSettings ini(path(), QSettings::IniFormat);
    if (_settings && ini.contains(kSidebarFolded))
        _settings->setSidebarCollapsed(ini.value(kSidebarFolded).toBool());
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const WindowPlacement place =
        placeWindow(ini.value(kGeometry).toRect(), screens, window->size());
    if (place.size != window->size())
        window->resize(place.size);
    if (place.position)
        window->setPosition(*place.position);
    // Noted before maximizing, so that a window that stays maximized until it closes still saves a
    // normal size to go back to.
    _normal = window->geometry();
    if (ini.value(kMaximized).toBool())
        window->setWindowStates(Qt::WindowMaximized);
    for (auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, this, &WindowMemory::noteGeometry);
}

void WindowMemory::noteGeometry() {
    if (_window && _window->windowStates() == Qt::WindowNoState)
        _normal = _window->geometry();
}

void WindowMemory::save() {
    if (!_window)
        return;
    noteGeometry();
    QSettings ini(path(), QSettings::IniFormat);
    ini.setValue(kGeometry, _normal);
    // Tested as a flag, because a minimized window can be maximized as well.
    ini.setValue(kMaximized, bool(_window->windowStates() & Qt::WindowMaximized));
    if (_settings)
        ini.setValue(kSidebarFolded, _settings->sidebarCollapsed());
    ini.sync();
}
