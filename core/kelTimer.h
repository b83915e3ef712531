#pragma once
// Millisecond clock for measuring short intervals. Callers only take
// differences of two readings, so the value wraps every ~49.7 days.
#include "core/kelTypes.h"

namespace kel {
namespace os {

class Timer {
public:
    using ClockFunction = u32 (*)();

    // Milliseconds from a monotonic clock (never jumps with the wall clock),
    // truncated to 32 bits; or the reading of the clock set for tests.
    static u32 getRealTime();

    // Replaces the clock, e.g. with a test clock; null restores the real one.
    static void setClockForTesting(ClockFunction clock);
};

} // namespace os
} // namespace kel
