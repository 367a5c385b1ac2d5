#pragma once
// Requests per client over a rate: each client (an address, or a player) has a bucket of `burst`
// requests that refills at `perSecond`; a request finding it empty is refused (answered 429). Buckets
// of clients gone quiet are dropped now and then, so the table stays small. Safe from any thread.
#include <mutex>
#include <string>
#include <unordered_map>

namespace Cloud {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}
    // True when the client may go on; false when over its rate (and the seconds until it may).
    bool Allow(const std::string& client, double now, double* retryAfter = nullptr);

private:
    struct Bucket {
        double tokens;
        double at;
    };
    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    double lastSweep_ = 0;
};

}  // namespace Cloud
