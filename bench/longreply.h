#pragma once

#include "benchscreen.h"

// A reply of `characters` streamed into the real screen as fast as pieces come, then finished
// (made a message, saved, shown) and scrolled through; prints its figures next to their targets.
// Returns false if the screen did not get there.
bool runLongReply(BenchScreen &screen, qsizetype characters);
