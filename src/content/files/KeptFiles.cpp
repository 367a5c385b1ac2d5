#include "content/files/KeptFiles.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Storage.h"

namespace Vantu::Utils {

static_assert(KeptFiles::IsListed(Platform::PlayerPrefs::FILE_NAME));
static_assert(KeptFiles::IsListed(Platform::DataFolderLock::FILE_NAME));

bool KeptFiles::IsKept(std::string_view fileName) {
    // Temporaries are removed at start: a cached file with such a name would vanish.
    if (fileName.find(Platform::Storage::TEMPORARY_MARK) != std::string_view::npos) return true;
    if (fileName.starts_with(Platform::PlayerPrefs::UNREADABLE_PREFIX)) return true;
    if (IsListed(fileName)) return true;
    for (const std::string& kept : Platform::Storage::KeptFileNames())
        if (kept == fileName) return true;
    return false;
}

}  // namespace Vantu::Utils
