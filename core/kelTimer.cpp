/*
 * Reads a monotonic clock as 32-bit milliseconds, unless a replacement function is set, which then
 * answers instead. For example, 5 s and 250000000 ns give 5250.
 */
#include "core/kelTimer.h"

#include <ctime>

namespace kel {
namespace os {

namespace {

Timer::ClockFunction clockOverride = nullptr;

} // namespace

u32 Timer::getRealTime()
{
    if (clockOverride)
        return clockOverride();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const u64 ms = static_cast<u64>(now.tv_sec) * 1000u + static_cast<u64>(now.tv_nsec) / 1000000u;
    return static_cast<u32>(ms);
}

void Timer::setClockForTesting(ClockFunction clock)
{
    clockOverride = clock;
}

} // namespace os
} // namespace kel
