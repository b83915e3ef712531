/*
 * Pins the random generator to its modular sequence and checks that the timer counts milliseconds
 * and accepts a replacement clock. Both keep process-wide state, so each test puts back the seed
 * or the real clock at its end.
 */
#include <gtest/gtest.h>
#include "core/kelRandomizer.h"
#include "core/kelTimer.h"

using namespace kel;
using kel::os::Randomizer;
using kel::os::Timer;

namespace {

u32 fixedClock()
{
    return 123456u;
}

} // namespace

TEST(Randomizer, SequenceFromTheSeed)
{
    const s32 saved = Randomizer::getStateForTesting();
    Randomizer::setStateForTesting(Randomizer::kInitialSeed);
    // Computed independently as 40692 * s mod 2147483399 in 64 bits.
    EXPECT_EQ(Randomizer::rand(), 632802407);
    EXPECT_EQ(Randomizer::rand(), 1669591634);
    EXPECT_EQ(Randomizer::rand(), 1237959964);
    Randomizer::setStateForTesting(saved);
}

TEST(Randomizer, MatchesTheModularProductAndStaysInRange)
{
    const s32 saved = Randomizer::getStateForTesting();
    // Kept in 64 bits because the product reaches about 8.7e13 before the modulus is taken.
    s64 expected = Randomizer::kInitialSeed;
    Randomizer::setStateForTesting(Randomizer::kInitialSeed);
    for (int i = 0; i < 100000; ++i) {
        expected = expected * 40692 % 2147483399;
        const s32 value = Randomizer::rand();
        ASSERT_EQ(value, expected);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 2147483398);
    }
    // One below the modulus, so the next value is 2147483399 - 40692 = 2147442707.
    Randomizer::setStateForTesting(2147483398); // the largest state
    EXPECT_EQ(Randomizer::rand(), static_cast<s32>(2147483398LL * 40692 % 2147483399));
    Randomizer::setStateForTesting(saved);
}

TEST(Timer, AdvancesInMillisecondsAndTakesATestClock)
{
    const u32 before = Timer::getRealTime();
    timespec pause{0, 30 * 1000000};
    nanosleep(&pause, nullptr);
    const u32 elapsed = Timer::getRealTime() - before;
    EXPECT_GE(elapsed, 29u);
    // Far above what a busy machine adds to the pause, and below the 30000 a clock
    // counting microseconds would show.
    EXPECT_LT(elapsed, 20000u);
    Timer::setClockForTesting(&fixedClock);
    EXPECT_EQ(Timer::getRealTime(), 123456u);
    // A null pointer takes the replacement away; the real reading is then expected to differ from
    // the fixed one.
    Timer::setClockForTesting(nullptr);
    EXPECT_NE(Timer::getRealTime(), 123456u);
}
