/*
 * Collects each counted tap's signed distance to its nearest beat, in seconds, and proposes their
 * median in milliseconds.
 */
#include "meta/settings/OffsetCalibration.h"

#include <algorithm>
#include <cmath>

namespace Vantu::Keyfall {

void OffsetCalibration::Tap(double t) {
    // Taps during the lead-in are the player finding the beat.
    if (t < (LEAD_IN_BEATS - 0.5) * beat_) return;
    // With beats of 0.6 s, a tap at 3.05 s is nearest to beat 5 at 3.0 s and records +0.05.
    const double nearest = std::round(t / beat_) * beat_;
    offsets_.push_back(t - nearest);
}

std::optional<int> OffsetCalibration::ProposedOffsetMs() const {
    if (offsets_.empty()) return std::nullopt;
    std::vector<double> sorted = offsets_;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    return int(std::lround(median * 1000));
}

}  // namespace Vantu::Keyfall
