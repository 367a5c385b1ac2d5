#pragma once
// The download cache's index: what was fetched from where, for which content version, and where it
// lies. Plain downloads are keyed by their full address, song downloads by the song's storeID.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace Vantu::Utils {

struct DownloadedAssetItem {
    std::string url;                // for a song: the audio address
    std::string localPath;          // full path of the cached file (for a song: the audio)
    std::string localPathTileData;  // songs only
    int version = 0;
    std::string dateCreated;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"

    MUVRA_RECORD(DownloadedAssetItem, url, localPath, localPathTileData, version, dateCreated)
};

struct DownloadedAssetDatabase {
    std::map<std::string, DownloadedAssetItem> assets;

    MUVRA_RECORD(DownloadedAssetDatabase, assets)

    // The database file's text; nullopt when it is not a database.
    static std::optional<DownloadedAssetDatabase> FromText(std::string_view text,
                                                           std::string* error = nullptr);
};

}  // namespace Vantu::Utils
