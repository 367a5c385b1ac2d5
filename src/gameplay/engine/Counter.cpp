#include "gameplay/engine/Counter.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
// A tally stops at the ends of an int instead of wrapping: a song's huge long tiles must not turn the
// score negative.
int SaturatedSum(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}
}  // namespace

std::map<std::string, int, std::less<>>& Counter::Tallies() {
    static std::map<std::string, int, std::less<>> tallies;
    return tallies;
}

int Counter::Count(std::string_view key, int value) {
    auto& t = Tallies();
    auto it = t.find(key);
    if (it == t.end()) return t.emplace(std::string(key), value).first->second;
    it->second = SaturatedSum(it->second, value);
    return it->second;
}

int Counter::GetQuantity(std::string_view key) {
    auto& t = Tallies();
    auto it = t.find(key);
    return it == t.end() ? 0 : it->second;
}

void Counter::Remove(std::string_view key) {
    auto& t = Tallies();
    if (auto it = t.find(key); it != t.end()) t.erase(it);
}

void Counter::Clear() {
    Tallies().clear();
}
