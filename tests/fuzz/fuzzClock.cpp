// Linked into every fuzz target: the core timer reads a clock that moves one
// millisecond per reading instead of the machine's. Time-dependent steps (undo
// merging, caret blinking) still see time pass, but the same inputs take the
// same paths in every run, so a run with a fixed seed gives the same answer.
#include "core/kelTimer.h"

namespace {

kel::u32 steppingClock()
{
    static kel::u32 now = 0;
    return ++now;
}

const bool installed = (kel::os::Timer::setClockForTesting(&steppingClock), true);

} // namespace
