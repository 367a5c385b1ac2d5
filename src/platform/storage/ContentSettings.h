#pragma once
// Where the content server lives. Every remote file is the base URL followed by its name
// ("version.txt", "store.csv", "songs/...", "posters/..."), so the base always ends in "/".
// Default: $MUVRA_CONTENT_URL, else the project's own cdn/ folder through file://, so the game runs
// whole on one machine; `muvra-content serve` serves the same folder over HTTP.
#include <string>

namespace Platform {

class ContentSettings {
public:
    static const std::string& BaseUrl();
    // A missing trailing "/" is added.
    static void SetBaseUrl(std::string url);
    // file:// URL of a local folder (percent-encoded, ends in "/").
    static std::string FolderUrl(const std::string& folder);
};

}  // namespace Platform
