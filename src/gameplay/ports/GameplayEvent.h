#pragma once
// A static, argument-less notification of the board (a tile was judged, the board was reset).
// Listeners are removed by the token Add gave them; a listener may remove itself while being called.
#include <functional>
#include <utility>
#include <vector>

namespace GameplayPorts {

class GameplayEvent {
public:
    int Add(std::function<void()> listener) {
        listeners_.push_back({++lastToken_, std::move(listener)});
        return lastToken_;
    }
    void Remove(int token) {
        for (auto& l : listeners_)
            if (l.token == token) l.token = 0;
    }
    bool HasListeners() const {
        for (auto& l : listeners_)
            if (l.token != 0) return true;
        return false;
    }
    void Raise() {
        // Index loop: listeners added while raising are called from the next raise on.
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i)
            if (listeners_[i].token != 0) listeners_[i].call();
        std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
    }
    void Clear() { listeners_.clear(); }

private:
    struct Entry {
        int token;
        std::function<void()> call;
    };
    std::vector<Entry> listeners_;
    int lastToken_ = 0;
};

}  // namespace GameplayPorts
