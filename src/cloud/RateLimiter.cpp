/*
 * Keeps one token bucket per client under a single mutex, refilled when that client next calls and
 * not by a timer; a rate of 0 or less lets everything through.
 */
#include "cloud/RateLimiter.h"

#include <algorithm>

namespace Cloud {

bool RateLimiter::Allow(const std::string& client, double now, double* retryAfter) {
    if (rate_ <= 0) return true;
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > 60) {
        // A bucket full again is the same as none.
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = it->second.tokens + (now - it->second.at) * rate_ >= burst_ ? buckets_.erase(it)
                                                                             : std::next(it);
        lastSweep_ = now;
    }
    auto [it, made] = buckets_.try_emplace(client, Bucket{burst_, now});
    Bucket& b = it->second;
    // A clock reading earlier than the last one counts as no time passed, so it takes no tokens
    // away.
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, now - b.at) * rate_);
    b.at = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    if (retryAfter) *retryAfter = (1 - b.tokens) / rate_;
    return false;
}

}  // namespace Cloud
