#pragma once
// What the game may tell about the device it runs on (the support mail, analytics). A World reaches it
// as a World service (world.Service<DeviceInfo>()), filled from the machine when first asked; a backend
// or a test may set its fields.
#include <string>

namespace Platform {

class World;

class DeviceInfo {
public:
    explicit DeviceInfo(World&);

    std::string uniqueIdentifier;  // stable per machine
    std::string name;              // the machine's name
    std::string model;
    std::string operatingSystem;  // the full text: name, release and version
    std::string operatingSystemFamily;
    std::string appVersion;  // without the leading "v"
};

}  // namespace Platform
