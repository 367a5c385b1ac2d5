/*
 * Writes a diagnostic line to the platform log, prefixed with the component's object name.
 */
#include "core/game/UltilityExtensions.h"

#include <string>

#include "core/game/GameManager.h"
#include "platform/Log.h"

namespace Vantu::Utils {

void UltilityExtensions::Print(const Platform::Behaviour* component, std::string_view message) {
    auto* manager = Keyfall::GameManager::InstanceOrNull();
    // Only an existing manager can silence the line; before one exists it is printed.
    if (manager && !manager->printDebug) return;
    if (!component) {
        Platform::Log::Info(message);
        return;
    }
    Platform::Log::Info("[" + component->name() + "] " + std::string(message));
}

}  // namespace Vantu::Utils
