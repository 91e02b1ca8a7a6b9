#pragma once

class QGuiApplication;

// The application's name, organisation, version and desktop file name: what the settings folder,
// --version and the desktop (which groups the window with its launcher by the desktop file name)
// go by. Needs no application object.
void setApplicationIdentity();

// What the application shell sets up before its screen is loaded: identity, icon, locale, fonts.
// Tests call it too, so they see the screen as users do.
void setUpApplication(QGuiApplication &app);
