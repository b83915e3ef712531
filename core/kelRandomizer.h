#pragma once
// Deterministic random sequence (Lehmer generator, multiplier 40692, modulus
// 2147483399). It starts from the same seed in every run and is never
// reseeded, so element ids repeat from run to run. Single-threaded use only.
#include "core/kelTypes.h"

namespace kel {
namespace os {

class Randomizer {
public:
    static const s32 kInitialSeed = 0x0F0F0F0F;

    // The next value, 1 ... 2147483398.
    static s32 rand();

    // For tests that need a known position in the sequence; the program
    // itself never calls these.
    static s32 getStateForTesting();
    static void setStateForTesting(s32 state);
};

} // namespace os
} // namespace kel
