#pragma once
// A multicast notification of the run engine. Listeners are kept in the order added; a token removes
// one. Adding or removing during a raise takes effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace Vantu::Keyfall {

template <class... Args>
class RunEvent {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        listeners_.push_back({++lastToken_, std::move(listener)});
        return lastToken_;
    }
    void Remove(int token) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == token) {
                listeners_.erase(it);
                return;
            }
    }
    void Clear() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }
    void Raise(Args... args) const {
        if (listeners_.empty()) return;
        auto copy = listeners_;
        for (auto& l : copy) l.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastToken_ = 0;
};

}  // namespace Vantu::Keyfall
