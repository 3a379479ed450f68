// Linked into every fuzz target: the game's log is off from before the first input. A target
// runs the game's loaders millions of times, and their log lines (one or more per refused
// input) would cost more than the inputs and fill the disk with text nobody reads.
#include "platform/sys/debug_output.h"

namespace {
const bool g_bLogWasOn = plat::SetDebugEcho(false);
}  // namespace
