/*
 * Draws every number from one shared Mersenne Twister, so each draw shifts what later callers get;
 * the same seed and order of calls repeat the results.
 */
#include "platform/Random.h"

namespace Platform {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x4d757672u);
    return engine;
}

void Random::InitState(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Plain modulo keeps the sequence identical across standard libraries (distributions are not portable).
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Range(5, 8) has a span of 3, so a draw of 10 gives 5 + 1 = 6.
    return minInclusive + static_cast<int>(Engine()() % span);
}

float Random::value() {
    // The top 24 bits fit a float exactly, so the largest result stays just below 1.
    return static_cast<float>((Engine()() >> 40) / static_cast<double>(1ull << 24));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace Platform
