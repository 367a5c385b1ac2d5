#pragma once
// Whether the game can keep the player's things: at start, a small file is written to the data folder
// and removed. A full storage and a folder that cannot be written are told apart, so the splash can
// say which one it is (nothing is written while either holds, so nothing is lost by waiting).
#include <string>

namespace Vantu::Keyfall {

enum class StorageProblem { None, Full, NotWritable };

class StorageCheck {
public:
    // Bytes the probe writes: room for the records a start writes.
    static constexpr size_t PROBE_BYTES = 64 * 1024;
    static constexpr const char* PROBE_FILE = "muvra.storage-check.tmp";

    // *detail gets the system's words for a problem.
    static StorageProblem Check(const std::string& folder, std::string* detail = nullptr);
    // The text-table key of the player's message for a problem.
    static const char* MessageKey(StorageProblem problem);
};

}  // namespace Vantu::Keyfall
