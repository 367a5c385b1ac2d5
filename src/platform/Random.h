#pragma once
// The game's one source of randomness. Seedable, so a headless run with a seed repeats exactly.
#include <cstdint>
#include <random>

namespace Platform {

class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();
    static std::mt19937_64& Engine();
};

}  // namespace Platform
