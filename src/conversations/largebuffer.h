#pragma once

#include <QByteArray>

// An uninitialised buffer of `size` bytes for a whole file or the text of all conversations.
// Where the system offers it, the buffer is backed by large pages: filling 20 MB then costs a few
// page faults instead of thousands.
QByteArray largeBuffer(qsizetype size);
