#pragma once

class QQmlApplicationEngine;

// Says once, on the "lumora.app" debug channel, that the window has drawn its first frame. The
// channel is silent unless switched on (QT_LOGGING_RULES="lumora.app.debug=true"); the check of
// an installed package watches for this line.
void reportFirstFrame(const QQmlApplicationEngine &engine);
