#include "gameplay/engine/Counter.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/World.h"

namespace {
// A tally stops at the ends of an int instead of wrapping: a song's huge long tiles must not turn the
// score negative.
int SaturatedSum(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}
}  // namespace

int Counter::Tallies::Count(std::string_view key, int value) {
    auto it = tallies_.find(key);
    if (it == tallies_.end()) return tallies_.emplace(std::string(key), value).first->second;
    it->second = SaturatedSum(it->second, value);
    return it->second;
}

int Counter::Tallies::GetQuantity(std::string_view key) const {
    auto it = tallies_.find(key);
    return it == tallies_.end() ? 0 : it->second;
}

void Counter::Tallies::Remove(std::string_view key) {
    if (auto it = tallies_.find(key); it != tallies_.end()) tallies_.erase(it);
}

void Counter::Tallies::Clear() {
    tallies_.clear();
}

Counter::Tallies& Counter::Of(Platform::World& world) {
    return world.Service<Tallies>();
}

int Counter::Count(std::string_view key, int value) {
    return Of(Platform::World::Current()).Count(key, value);
}

int Counter::GetQuantity(std::string_view key) {
    return Of(Platform::World::Current()).GetQuantity(key);
}

void Counter::Remove(std::string_view key) {
    Of(Platform::World::Current()).Remove(key);
}

void Counter::Clear() {
    // Without a World there is nothing to clear (a test's set-up before its World exists).
    if (auto* world = Platform::World::CurrentOrNull()) Of(*world).Clear();
}
