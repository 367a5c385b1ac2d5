/*
 * Collects the last tick and the tempo changes in one pass over the tracks, then sums the
 * stretches between changes, each at its own tempo.
 */
#include "SongLength.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace MuvraContent {

double PlayingSeconds(const Platform::MidiFile& file) {
    if (file.ticksPerQuarterNote <= 0) return 0;
    std::vector<std::pair<int64_t, double>> tempos;  // tick, seconds per quarter note from there on
    int64_t last = 0;
    for (const auto& track : file.tracks)
        for (const auto& e : track.events) {
            last = std::max(last, e.tick);
            if (e.IsTempo() && e.payload.size() == 3) {
                const int micros = (e.payload[0] << 16) | (e.payload[1] << 8) | e.payload[2];
                if (micros > 0) tempos.emplace_back(e.tick, micros / 1e6);
            }
        }
    // Tracks are read one after another, so their tempos need merging by tick; at equal ticks the
    // one read last wins, the earlier spanning zero ticks.
    std::stable_sort(tempos.begin(), tempos.end(), [](auto& a, auto& b) { return a.first < b.first; });
    double seconds = 0;
    int64_t at = 0;
    double perQuarter = 0.5;  // 120 beats a minute until a tempo says otherwise
    for (const auto& [tick, next] : tempos) {
        if (tick >= last) break;
        seconds += double(tick - at) / file.ticksPerQuarterNote * perQuarter;
        at = tick;
        perQuarter = next;
    }
    // With 480 ticks per quarter, a change to 1 s at tick 480 and the end at 960: 0.5 + 1 = 1.5 s.
    return seconds + double(last - at) / file.ticksPerQuarterNote * perQuarter;
}

}  // namespace MuvraContent
