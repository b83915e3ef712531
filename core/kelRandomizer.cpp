#include "core/kelRandomizer.h"

namespace kel {
namespace os {

namespace {

s32 state = Randomizer::kInitialSeed;

} // namespace

// Schrage's method: 40692 * s mod m without overflow, as
// m = 40692 * 52774 + 3791.
s32 Randomizer::rand()
{
    const s32 m = 2147483399;
    const s32 a = 40692;
    const s32 q = 52774;
    const s32 r = 3791;
    s32 next = a * (state % q) - r * (state / q);
    if (next < 0)
        next += m;
    state = next;
    return next;
}

s32 Randomizer::getStateForTesting()
{
    return state;
}

void Randomizer::setStateForTesting(s32 newState)
{
    state = newState;
}

} // namespace os
} // namespace kel
