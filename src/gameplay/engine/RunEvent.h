#pragma once
// A multicast notification of the run engine. Listeners are called in the order added; a token removes
// one. Raising allocates nothing; listeners added or removed during a raise take effect afterwards.
#include <functional>
#include <utility>
#include <vector>

namespace Vantu::Keyfall {

template <class... Args>
class RunEvent {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        (raising_ ? added_ : listeners_).push_back({++lastToken_, std::move(listener)});
        return lastToken_;
    }
    void Remove(int token) {
        for (auto* list : {&listeners_, &added_})
            for (auto& l : *list)
                if (l.first == token) l.first = 0;
        if (!raising_) Compact();
    }
    void Clear() {
        for (auto& l : listeners_) l.first = 0;
        added_.clear();
        if (!raising_) Compact();
    }
    bool HasListeners() const {
        for (auto& l : listeners_)
            if (l.first != 0) return true;
        return false;
    }
    void Raise(Args... args) {
        if (listeners_.empty()) return;
        raising_ = true;
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].first != 0) listeners_[i].second(args...);
        raising_ = false;
        Compact();
    }

private:
    void Compact() {
        std::erase_if(listeners_, [](const auto& l) { return l.first == 0; });
        for (auto& l : added_)
            if (l.first != 0) listeners_.push_back(std::move(l));
        added_.clear();
    }
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, Listener>> added_;
    int lastToken_ = 0;
    bool raising_ = false;
};

}  // namespace Vantu::Keyfall
