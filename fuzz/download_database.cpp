// The download cache's database file, and cache names made from addresses (outside text: the
// catalogue and the content server decide them). A read database writes back to the same entries;
// a cache name is always one plain file name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/files/CacheFileNames.h"
#include "content/files/DownloadedAssetDatabase.h"

using Vantu::Utils::CacheFileNames;
using Vantu::Utils::DownloadedAssetDatabase;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    if (auto db = DownloadedAssetDatabase::FromText(text)) {
        // Both forms: the older JSON one and the journal the game writes now.
        for (const std::string& written : {Platform::Json::ToText(*db), db->ToIndexText()}) {
            auto again = DownloadedAssetDatabase::FromText(written);
            if (!again || again->assets.size() != db->assets.size()) __builtin_trap();
            for (auto& [key, item] : db->assets) {
                auto it = again->assets.find(key);
                if (it == again->assets.end() || it->second.localPath != item.localPath ||
                    it->second.localPathTileData != item.localPathTileData || it->second.url != item.url ||
                    it->second.dateCreated != item.dateCreated || it->second.version != item.version)
                    __builtin_trap();
            }
        }
    }
    for (bool hide : {false, true}) {
        std::string name = CacheFileNames::ForAddress(text, hide);
        if (name.empty() || name == "." || name == ".." || name.size() > 200) __builtin_trap();
        for (char c : name)
            if (c == '/' || c == '\\' || c == '\0') __builtin_trap();
    }
    return 0;
}
