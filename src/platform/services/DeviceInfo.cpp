#include "platform/services/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace Platform {
namespace {

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

DeviceInfo::DeviceInfo(World&) {
    utsname u{};
    if (uname(&u) == 0) {
        name = u.nodename;
        model = u.machine;
        operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.version;
        operatingSystemFamily = u.sysname;
    }
    // The system's machine identifier stays the same from one run of the game to the next.
    uniqueIdentifier = FirstLine("/etc/machine-id");
    if (uniqueIdentifier.empty()) uniqueIdentifier = std::to_string(gethostid());
    appVersion = "0.1.0";
}

}  // namespace Platform
