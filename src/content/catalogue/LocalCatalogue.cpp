/*
 * Adds the device's own song table to a catalogue that is already loaded. LoadAndMerge finds,
 * reads and parses the file and hands the result to Merge, which drops clashing songs and rebuilds
 * the lists. A failure at any earlier step returns 0 and leaves the catalogue untouched.
 */
#include "content/catalogue/LocalCatalogue.h"

#include <algorithm>
#include <set>

#include "content/catalogue/StoreDataParser.h"
#include "content/files/FileUtilities.h"
#include "platform/Log.h"
#include "platform/storage/ContentSettings.h"

namespace Vantu::Keyfall {
using Utils::FileUtilities;

int LocalCatalogue::Merge(StoreDataModel& server, const StoreDataModel& local, const std::string& localFolderUrl) {
    std::set<std::string> storeIDs;
    std::set<int32_t> ids;
    for (const SongDataModel& s : server.listAllSongs) {
        storeIDs.insert(s.storeID);
        ids.insert(s.ID);
    }
    std::vector<SongDataModel> merged;
    merged.reserve(local.listAllSongs.size() + server.listAllSongs.size());
    for (SongDataModel song : local.listAllSongs) {
        // Each insert both tests and claims its value, so two local songs sharing a storeID or an
        // ID clash as well, and the earlier one stays.
        if (song.storeID.empty() || !storeIDs.insert(song.storeID).second || !ids.insert(song.ID).second) {
            Platform::Log::Warning("Own song " + song.storeID + " clashes with another song, left out");
            continue;
        }
        if (!IsAbsoluteUrl(song.songURL)) song.songURL = localFolderUrl + song.songURL;
        merged.push_back(std::move(song));
    }
    const int added = static_cast<int>(merged.size());
    if (added == 0) return 0;
    merged.insert(merged.end(), server.listAllSongs.begin(), server.listAllSongs.end());
    server.listAllSongs = std::move(merged);
    // These lists hold copies, so they are emptied first: appending would double the server's
    // entries.
    server.listHotSongs.clear();
    server.listNewSongs.clear();
    for (const SongDataModel& s : server.listAllSongs) {
        if (s.type == SongItemType::Hot) server.listHotSongs.push_back(s);
        if (s.type == SongItemType::New) server.listNewSongs.push_back(s);
    }
    return added;
}

int LocalCatalogue::LoadAndMerge(StoreDataModel& server) {
    const std::string path = FileUtilities::GetWritablePath(TABLE_FILE);
    if (!FileUtilities::IsFileExist(path, true)) return 0;
    auto bytes = FileUtilities::LoadFile(path, true);
    if (!bytes) return 0;
    StoreDataModel local;
    std::string error;
    auto result = StoreDataParser::Parse(std::string(bytes->begin(), bytes->end()), local, &error);
    // An empty text is no error here: `local` stays empty and Merge adds nothing.
    if (result == StoreDataParser::Result::Malformed) {
        Platform::Log::Error("Own songs table does not read: " + error);
        return 0;
    }
    return Merge(server, local, Platform::ContentSettings::FolderUrl(FileUtilities::GetWritablePath(FOLDER)));
}

int32_t LocalCatalogue::NextId(const StoreDataModel& local) {
    int32_t next = FIRST_LOCAL_ID;
    // Gaps are not filled: IDs 100000 and 100005 give 100006, an empty table gives 100000.
    for (const SongDataModel& s : local.listAllSongs) next = std::max(next, s.ID + 1);
    return next;
}

}  // namespace Vantu::Keyfall
