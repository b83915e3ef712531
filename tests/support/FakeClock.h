#pragma once
// A clock that stands still until a test moves it: installed as the core
// timer's clock, it makes every time-dependent step (undo merging, caret
// blinking) repeatable without sleeping.
#include "core/kelTimer.h"

class FakeClock {
public:
    // The time the clock shows, in milliseconds.
    static kel::u32& now()
    {
        static kel::u32 value = 0;
        return value;
    }
    static kel::u32 read() { return now(); }

    // Sets the time and makes the core timer read this clock.
    static void install(kel::u32 start)
    {
        now() = start;
        kel::os::Timer::setClockForTesting(&FakeClock::read);
    }
    // From now on every reading moves the clock on by milliseconds first: work
    // that reads the clock as it goes (a long document read) sees time pass.
    // install() makes it stand still again.
    static void tickOnEveryRead(kel::u32 milliseconds)
    {
        tick() = milliseconds;
        kel::os::Timer::setClockForTesting(&FakeClock::readTicking);
    }
    static void uninstall() { kel::os::Timer::setClockForTesting(nullptr); }
    static void advance(kel::u32 milliseconds) { now() += milliseconds; }

private:
    static kel::u32& tick()
    {
        static kel::u32 value = 0;
        return value;
    }
    static kel::u32 readTicking() { return now() += tick(); }
};
