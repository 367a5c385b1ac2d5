#pragma once
// Multicast callback slots owned by one object: Signal<> without arguments, Signal<T>, Signal<T1, T2>.
// A callback is connected at most once; dispatch calls the connected ones in connection order.
#include <algorithm>
#include <utility>
#include <vector>

#include "events/Delegate.h"

namespace Vantu::Framework::Events {

template <class... Args>
class Signal {
public:
    using Callback = Delegate<void(Args...)>;

    // Adds the callback unless an equal one is already connected.
    void Connect(Callback callback) {
        if (!callback) return;
        DropExpired();
        if (std::find(Listener.begin(), Listener.end(), callback) != Listener.end()) return;
        Listener.push_back(std::move(callback));
    }
    template <class T, class C>
    void Connect(T* target, void (C::*method)(Args...)) {
        Connect(Callback(target, method));
    }

    void Disconnect(const Callback& callback) {
        DropExpired();
        auto it = std::find(Listener.begin(), Listener.end(), callback);
        if (it != Listener.end()) Listener.erase(it);
    }
    template <class T, class C>
    void Disconnect(T* target, void (C::*method)(Args...)) {
        Disconnect(Callback(target, method));
    }

    // Calls the callbacks connected when the dispatch began; one that disconnects another during the
    // dispatch does not stop it being called this time.
    void Dispatch(Args... args) const {
        if (Listener.empty()) return;
        std::vector<Callback> snapshot = Listener;
        for (const auto& callback : snapshot) callback(args...);
    }

    int GetNumberOfConnectedActions() const {
        return static_cast<int>(
            std::count_if(Listener.begin(), Listener.end(), [](const Callback& c) { return !c.expired(); }));
    }
    void DisconnectAllListeners() { Listener.clear(); }

    std::vector<Callback> Listener;  // in connection order

private:
    // Callbacks of behaviours deleted while connected: they call nothing, and must not stand in the way
    // of a new object at the same address.
    void DropExpired() {
        std::erase_if(Listener, [](const Callback& c) { return c.expired(); });
    }
};

}  // namespace Vantu::Framework::Events
