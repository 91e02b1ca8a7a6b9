/*
 * Logs a debug line when each root window swaps its first frame; the single-shot connection then
 * removes itself, so later frames cost nothing.
 */
#include "firstframe.h"

#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcApp, "lumora.app", QtInfoMsg)

void reportFirstFrame(const QQmlApplicationEngine &engine) {
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root))
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [window] { qCDebug(lcApp) << "first frame drawn:" << window->title(); },
                Qt::SingleShotConnection);
    }
}
