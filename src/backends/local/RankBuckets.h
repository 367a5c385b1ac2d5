#pragma once
// A leaderboard's rank without counting every row above it: the stores keep, per board season, how many
// values fall in each bucket of a fixed, order-keeping split of the 64-bit range (exact below 256, then
// 256 buckets per power of two: at most about 14,000 buckets). A rank is the sum of the buckets above
// the player's plus a count inside one bucket, which holds a 1/256 slice of its magnitude.
#include <cstdint>
#include <limits>

namespace Platform::RankBuckets {

constexpr int64_t kNegative = -1;  // every value below zero shares one bucket

constexpr int64_t Of(int64_t value) {
    if (value < 0) return kNegative;
    if (value < 256) return value;
    const int msb = 63 - __builtin_clzll(static_cast<uint64_t>(value));
    return (static_cast<int64_t>(msb - 7) << 8) | ((value >> (msb - 8)) & 0xFF);
}

// The smallest and largest value of a bucket.
constexpr int64_t Low(int64_t bucket) {
    if (bucket < 0) return std::numeric_limits<int64_t>::min();
    if (bucket < 256) return bucket;
    const int msb = static_cast<int>(bucket >> 8) + 7;
    return (int64_t{256} | (bucket & 0xFF)) << (msb - 8);
}
constexpr int64_t High(int64_t bucket) {
    if (bucket < 0) return -1;
    if (bucket < 256) return bucket;
    const int msb = static_cast<int>(bucket >> 8) + 7;
    return Low(bucket) + ((int64_t{1} << (msb - 8)) - 1);
}

static_assert(Of(255) == 255 && Of(256) == 256 && Of(511) == 511 && Of(512) == 512 && Of(513) == 512);
static_assert(Low(Of(1000000)) <= 1000000 && High(Of(1000000)) >= 1000000);
static_assert(High(Of(std::numeric_limits<int64_t>::max())) == std::numeric_limits<int64_t>::max());

}  // namespace Platform::RankBuckets
