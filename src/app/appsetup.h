#pragma once

class QGuiApplication;

// What the application shell sets up before its screen is loaded: identity, locale, fonts.
// Tests call it too, so they see the screen as users do.
void setUpApplication(QGuiApplication &app);
