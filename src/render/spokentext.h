#pragma once

#include <QString>
#include <QStringView>

// The words a screen reader announces for the pieces of a conversation. A name is short: a
// message's whole text stays readable through its text items; its name holds the start of it.
// Every function reads at most a fixed prefix of its input, so a name costs the same for a reply
// of a line and one of a megabyte.
namespace SpokenText {

// How many UTF-16 code units of text a name holds at most, the ellipsis aside.
inline constexpr qsizetype nameLength = 300;
// How much of a reply's Markdown its name is made from: room for the marks of a name's worth of
// text.
inline constexpr qsizetype replyReadLength = 2 * nameLength;

// Whether an assistive tool listens: names are only worth making then.
bool listening();

// Plain text cut to a name: runs of white space read as one space, trimmed, never half a
// character, an ellipsis where it was cut.
QString cut(QStringView text);

// A reply's Markdown as it reads: text without its marks (no link targets, no images loaded),
// each code block as "Code, <language>", cut to a name.
QString ofReply(QStringView markdown);

// The name of a message in the list: "You: <text>" or "Assistant: <text>".
QString ofMessage(QStringView content, bool isUser);

// The name of a code block: "Code, <language>", or "Code" without one.
QString ofCodeBlock(QStringView language);

} // namespace SpokenText
