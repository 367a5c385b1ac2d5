/*
 * Claims a data folder in a fixed order: create it, lock it, then clear leftover temporaries. The
 * cleanup must come after the lock, because only the holder may assume that no other game is still
 * writing there.
 */
#include "platform/storage/DataFolderLock.h"

#include <filesystem>

#include "platform/Log.h"
#include "platform/storage/Storage.h"

namespace Platform {

bool DataFolderLock::Claim(const std::string& folder, std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (why) *why = "cannot make the data folder " + folder + ": " + ec.message();
        return false;
    }
    if (!TryLock(folder, why)) return false;
    if (int removed = Storage::RemoveStaleTemporaries(folder))
        Log::Info("Removed " + std::to_string(removed) + " unfinished file(s) of earlier runs in " + folder);
    return true;
}

}  // namespace Platform
