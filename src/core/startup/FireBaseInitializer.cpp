/*
 * Asks the platform's service dependencies, once on Awake, to check and repair themselves, and
 * keeps the outcome in resolved_ and app_. These stay false and empty unless the answer is
 * Available, so a caller has to test resolved() before it relies on app().
 */
#include "core/startup/FireBaseInitializer.h"

#include <memory>

#include "platform/Log.h"
#include "platform/services/ServiceDependencies.h"

namespace Vantu::Keyfall {

void FireBaseInitializer::Awake() {
    auto* dependencies = Platform::ServiceDependencies::Current();
    if (!dependencies) {
        Platform::Log::Error("Could not resolve all mobile services dependencies: no mobile services");
        return;
    }
    // The answer comes on a later frame; this object may be gone by then.
    auto alive = std::make_shared<bool>(true);
    // The member is the lasting owner of the flag, so the handler's weak pointer expires when this
    // object goes.
    alive_ = alive;
    dependencies->CheckAndFixDependenciesAsync(
        [this, weak = std::weak_ptr<bool>(alive), dependencies](Platform::DependencyStatus status) {
            if (weak.expired()) return;
            if (status == Platform::DependencyStatus::Available) {
                app_ = dependencies->DefaultAppName();
                resolved_ = true;
                Platform::Log::Info("Mobile services dependencies resolved; app " + app_);
            } else {
                Platform::Log::Error(std::string("Could not resolve all mobile services dependencies: ") +
                                     Platform::DependencyStatusName(status));
            }
        });
}

}  // namespace Vantu::Keyfall
