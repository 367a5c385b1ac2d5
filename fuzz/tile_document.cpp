// Arbitrary bytes into the tile-data document reader: it must refuse or read them, never crash. What it
// reads must write out and read back to the same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Platform::Log::SetConsoleLevel(Platform::LogLevel::Error), true);
    (void)quiet;
    using Vantu::Keyfall::SaveBinarySongDataSystem;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = SaveBinarySongDataSystem::ParseDocument(text);
    if (!doc) return 0;
    const std::string written = SaveBinarySongDataSystem::WriteDocument(*doc);
    auto again = SaveBinarySongDataSystem::ParseDocument(written);
    if (!again || SaveBinarySongDataSystem::WriteDocument(*again) != written) std::abort();
    return 0;
}
