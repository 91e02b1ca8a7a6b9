#pragma once

#include <QByteArray>

// An uninitialised buffer of `size` bytes for a whole file or the text of all conversations.
// Where the system offers it, the buffer is backed by large pages: filling 20 MB then costs a few
// page faults instead of thousands.
QByteArray largeBuffer(qsizetype size);

// Called at the start of main(), before any thread but the first: the heaps of threads are then
// made usable whole when created, which preferLargePagesForThisThreadsHeap() needs. Called with
// false once the start-up's large allocations are made: memory freed later is given back to the
// system as usual.
void growHeapsInLargeSteps(bool large = true);

// Before the calling thread makes much at once (the history's records, or the screen built from
// them): where its heap can take them, the system is asked to back it with large pages, so that
// tens of MB cost a few page faults instead of thousands. Only between growHeapsInLargeSteps()
// and its end; a hint, nothing changes where it is not taken.
void preferLargePagesForThisThreadsHeap();
