#pragma once
// The download cache's index: what was fetched from where, for which content version, and where it
// lies. Plain downloads are keyed by their full address, song downloads by the song's storeID.
//
// Its file is a journal: a first line naming the format, then one line per change, "+" an entry set
// (key, address, file, tile file, version, date, tab-separated, tabs and line breaks escaped) or "-"
// an entry dropped. A finished download adds one line; the file is folded into one line per entry
// now and then. A line cut by a kill is skipped. The older form of the file (one JSON object) still
// reads, and is written again in this form.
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

    static constexpr std::string_view INDEX_HEADER = "muvra-cache-index 1\n";

    // What a read of the file found besides the entries.
    struct ReadReport {
        size_t changes = 0;  // journal lines read
        size_t skipped = 0;  // journal lines that did not read (a cut last one among them)
        bool older = false;  // the older JSON form
    };
    // The database file's text, in either form; nullopt when it is not a database.
    static std::optional<DownloadedAssetDatabase> FromText(std::string_view text,
                                                           std::string* error = nullptr,
                                                           ReadReport* report = nullptr);
    // The whole index in the journal form, one "+" line per entry.
    std::string ToIndexText() const;
    // One journal line: the entry set, or dropped.
    static std::string SetLine(const std::string& key, const DownloadedAssetItem& item);
    static std::string DropLine(const std::string& key);
};

}  // namespace Vantu::Utils
