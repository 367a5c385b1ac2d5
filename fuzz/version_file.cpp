// "version.txt" from the content server, read as the version record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/game/GameVersionModel.h"

// Reads the text as a version record, writes it out and reads it back. Text that is refused ends
// the run quietly, but once a record was accepted, its own written form must be readable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    Vantu::Keyfall::GameVersionModel version;
    std::string error;
    if (Platform::Json::FromText(text, version, &error)) {
        Vantu::Keyfall::GameVersionModel again;
        if (!Platform::Json::FromText(Platform::Json::ToText(version), again)) __builtin_trap();
        // The second reading must give the same three fields.
        if (again.store != version.store || again.tid != version.tid ||
            again.codeVersion != version.codeVersion)
            __builtin_trap();
    }
    return 0;
}
