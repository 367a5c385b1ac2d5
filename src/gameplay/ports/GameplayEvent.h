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
        // Outside a raise the entry goes at once: an event seldom raised would otherwise keep the
        // removed listener of every board ever built, and what their calls hold.
        if (raising_ == 0) Sweep();
    }
    bool HasListeners() const {
        for (auto& l : listeners_)
            if (l.token != 0) return true;
        return false;
    }
    void Raise() {
        // Index loop: listeners added while raising are called from the next raise on.
        ++raising_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i)
            if (listeners_[i].token != 0) listeners_[i].call();
        // Entries are only taken out once no raise is walking them.
        if (--raising_ == 0) Sweep();
    }
    void Clear() { listeners_.clear(); }

private:
    void Sweep() {
        std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
    }
    struct Entry {
        int token;
        std::function<void()> call;
    };
    std::vector<Entry> listeners_;
    int lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace GameplayPorts
