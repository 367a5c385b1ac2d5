#pragma once
// The per-device identifier. A phone's host installs the system's value; on the desktop it is a random
// identifier made on first use and kept in the writable directory, so it stays the same across launches.
#include <functional>
#include <string>

namespace Vantu::Keyfall {

class DeviceIdentifier {
public:
    static constexpr const char* FILE_NAME = "device_id";

    static std::string Fetch();
    static void SetProvider(std::function<std::string()> provider);

    // 32 lower-case hex digits from the system's random source.
    static std::string MakeRandom();
};

}  // namespace Vantu::Keyfall
