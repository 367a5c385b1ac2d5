#pragma once
// The mobile services' own check of what they need on the device (their libraries, an update of the
// store's services), run once at start. The answer comes on a later frame, as a device's would. Until
// a backend installs one, nothing answers.
#include <functional>
#include <memory>
#include <string>

namespace Platform {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

class ServiceDependencies {
public:
    virtual ~ServiceDependencies() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) = 0;
    // The name of the services' default application, once the dependencies are there.
    virtual std::string DefaultAppName() const = 0;

    static ServiceDependencies* Current();
    static void SetCurrent(ServiceDependencies* dependencies);
};

}  // namespace Platform
