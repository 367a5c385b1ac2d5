/*
 * Supplies the device identifier from the first source that has one: an installed provider, the
 * identifier kept in a file, or a new random one that is then saved for later calls. MakeRandom
 * and IsWellFormed must agree on the format, or each kept identifier would be rejected and
 * replaced.
 */
#include "core/game/DeviceIdentifier.h"

#include <random>

#include "content/files/FileUtilities.h"
#include "platform/Log.h"

namespace Vantu::Keyfall {

namespace {

// Being local to the function, the provider is constructed on first use, whatever the order of
// static initialisation.
std::function<std::string()>& Provider() {
    static std::function<std::string()> provider;
    return provider;
}

bool IsWellFormed(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

void DeviceIdentifier::SetProvider(std::function<std::string()> provider) {
    Provider() = std::move(provider);
}

std::string DeviceIdentifier::MakeRandom() {
    static const char* kHex = "0123456789abcdef";
    std::random_device source;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Four words of four bytes, two digits a byte, make 32 characters. The lowest byte goes
        // first: 0x12345678 becomes "78563412".
        uint32_t word = source();
        for (int j = 0; j < 4; ++j, word >>= 8) {
            id.push_back(kHex[(word >> 4) & 0xF]);
            id.push_back(kHex[word & 0xF]);
        }
    }
    return id;
}

std::string DeviceIdentifier::Fetch() {
    // A provider's answer is returned as it is, neither checked for format nor written to the
    // file.
    if (Provider()) return Provider()();
    if (auto kept = Utils::FileUtilities::LoadFileWithPassword(FILE_NAME, "")) {
        // A trailing line break would make the length 33 and fail the check.
        std::string id = *kept;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (IsWellFormed(id)) return id;
        Platform::Log::Warning("The kept device identifier is unreadable, making a new one");
    }
    std::string id = MakeRandom();
    if (Utils::FileUtilities::SaveFileWithPassword(id, FILE_NAME, "").empty())
        Platform::Log::Warning("Could not keep the device identifier; it lasts for this launch only");
    return id;
}

}  // namespace Vantu::Keyfall
