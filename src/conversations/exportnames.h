#pragma once

#include <QString>
#include <QUrl>

// The name a save dialog suggests for a conversation's Markdown: its title made safe for a file
// name on every system the app runs on, then ".md". Line breaks, tabs and the characters Windows
// forbids (<>:"/\|?*) become spaces, runs of spaces one; control and bidirectional formatting
// characters are removed (oneLineName); dots and spaces at either end go; the name is cut to
// kLongestFileStem code units (never inside a surrogate pair). A title left empty, or one that
// Windows reserves for a device (CON, NUL, COM1…), gives "conversation.md".
inline constexpr qsizetype kLongestFileStem = 80;
QString markdownFileName(const QString &title);

// What "Export all…" suggests.
inline QString exportAllFileName() {
    return QStringLiteral("conversations.json");
}

// The local path a save dialog's answer stands for. `chosen` is the dialog's selectedFile,
// `folder` its currentFolder when it was accepted, `defaultSuffix` its defaultSuffix (without
// the dot).
// - An absolute file URL is its path (a native dialog, or a path typed after Ctrl+L).
// - A URL without a scheme is a name typed in the dialog's name field. Qt 6.4's own (non-native)
//   dialog gives the folder's path, "/" and the typed text, parsed as a URL: a "#" or "?"
//   starts a fragment or query, and the suffix it adds may land in front of them; the typed text
//   is taken back from it. A typed full path ("/home/me/notes.md", "~/notes.md") is that path;
//   a typed relative name or path ("notes", "sub/notes.md", "../notes.md") is resolved against
//   the folder.
// - A name whose last part has no "." gets "." and the default suffix, as the dialog adds it.
// Empty when the answer names no file (an empty URL, or a folder: it ends in "/").
QString savePathFor(const QUrl &chosen, const QUrl &folder, const QString &defaultSuffix);
