#pragma once
// A process-wide registry of named signals: EventManager<> for signals without arguments,
// EventManager<T> for signals of one argument. Entries live for the whole process.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "events/Signal.h"

namespace Vantu::Framework::Events {

template <class... Args>
class EventManager {
public:
    using Action = Delegate<void(Args...)>;

    static void Subscribe(std::string_view eventName, Action action) {
        auto it = eventMap.find(eventName);
        if (it == eventMap.end()) it = eventMap.emplace(std::string(eventName), Signal<Args...>()).first;
        it->second.Connect(std::move(action));
    }

    // The name stays in the map when its last action goes: a later Subscribe finds it again.
    static void Unsubscribe(std::string_view eventName, const Action& action) {
        auto it = eventMap.find(eventName);
        if (it != eventMap.end()) it->second.Disconnect(action);
    }

    // Nothing happens for a name that was never subscribed.
    static void Dispatch(std::string_view eventName, Args... args) {
        auto it = eventMap.find(eventName);
        if (it != eventMap.end()) it->second.Dispatch(args...);
    }

    static inline std::map<std::string, Signal<Args...>, std::less<>> eventMap;
};

}  // namespace Vantu::Framework::Events
