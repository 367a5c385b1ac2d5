#pragma once
// The player's own songs: a small "store.csv"-style table in the writable directory ("mysongs/store.csv"),
// the songs' audio and tile data beside it in "mysongs/". Merging puts them in front of the server's
// catalogue (the last entries of the list carry the crown prices, so they must stay last), free and
// unlocked, with an absolute file address so that the level loader fetches them from the device.
#include <string>
#include <vector>

#include "content/catalogue/StoreDataModel.h"

namespace Vantu::Keyfall {

class LocalCatalogue {
public:
    static constexpr const char* FOLDER = "mysongs";
    static constexpr const char* TABLE_FILE = "mysongs/store.csv";
    // Own songs get IDs from here on, far above any the server hands out.
    static constexpr int32_t FIRST_LOCAL_ID = 100000;

    // `server` gains the songs of `local` in front, each with its songURL made absolute by prefixing
    // `localFolderUrl` (which ends in "/"). A local song whose storeID or ID the server already uses is
    // left out: the server's record stays. The hot and new lists are rebuilt from the merged list; the
    // catalogue's version is left alone. Returns how many local songs were added.
    static int Merge(StoreDataModel& server, const StoreDataModel& local, const std::string& localFolderUrl);

    // Reads the table from the writable directory and merges it; nothing happens without one.
    static int LoadAndMerge(StoreDataModel& server);

    // The next free ID of the local table.
    static int32_t NextId(const StoreDataModel& local);

    static bool IsAbsoluteUrl(const std::string& url) { return url.find("://") != std::string::npos; }
};

}  // namespace Vantu::Keyfall
