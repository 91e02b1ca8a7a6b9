#pragma once

class QCoreApplication;

// The app's command line: --help, --version and --config-dir DIR.
//
// Answers --help and --version and ends the process, before the window system is touched, so
// both work where there is no display. Call it before the application object exists.
void answerInformationOptions(int argc, char *argv[]);

// Once the application object has taken its own options: a mistaken command line ends the process
// with a message; --config-dir becomes the settings folder of this run.
void applyCommandLine(const QCoreApplication &app);
