#pragma once

#include <QString>

// From launch to the screen's first frame, and to the first frame that shows the restored
// sidebar and the open conversation's messages: the application's start, in a fresh process.
struct LaunchTimes {
    double firstFrameMs = -1; // from process start
    double restoredMs = -1;   // the saved state restored and a conversation active
    double contentMs = -1;    // from process start
    bool ok = false;
};

// The child's side: starts the screen with the store of the settings folder in use, prints its
// times and returns its exit code. `conversations` is how many the store holds; with none (an
// empty home) the content is the new "Chat 1" in the sidebar.
int launchToContentChild(int conversations);
// Runs this program with `childFlag` `rounds` times, its settings in `configHome` when given;
// the median of each time.
LaunchTimes measureLaunchToContent(const char *childFlag, int rounds,
                                   const QString &configHome = {});
