#pragma once

#include <QString>
#include <QStringList>

// The demo server's answer to any prompt, in the pieces it streams: prose, a list, a table and
// code in two languages, so a newcomer sees everything a reply can hold.
QStringList demoReplyPieces(const QString &prompt);

// Text cut into pieces the size of a model's tokens: a word with the space or line break after it.
QStringList tokenPieces(const QString &text);
