#pragma once
// The shared diagnostic line: written only while the game manager's printDebug is on.
#include <string_view>

namespace Platform {
class Behaviour;
}

namespace Vantu::Utils {

class UltilityExtensions {
public:
    // "[<object name>] message" at information level; a null component prints the message alone.
    static void Print(const Platform::Behaviour* component, std::string_view message);
};

}  // namespace Vantu::Utils
