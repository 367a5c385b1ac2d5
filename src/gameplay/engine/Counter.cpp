#include "gameplay/engine/Counter.h"

std::map<std::string, int, std::less<>>& Counter::Tallies() {
    static std::map<std::string, int, std::less<>> tallies;
    return tallies;
}

int Counter::Count(std::string_view key, int value) {
    auto& t = Tallies();
    auto it = t.find(key);
    if (it == t.end()) return t.emplace(std::string(key), value).first->second;
    it->second += value;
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
