/*
 * Parses the cache index from JSON into a local record, so a failed parse yields nullopt and never
 * a half-filled database.
 */
#include "content/files/DownloadedAssetDatabase.h"

namespace Vantu::Utils {

std::optional<DownloadedAssetDatabase> DownloadedAssetDatabase::FromText(std::string_view text,
                                                                         std::string* error) {
    DownloadedAssetDatabase db;
    if (!Platform::Json::FromText(text, db, error)) return std::nullopt;
    return db;
}

}  // namespace Vantu::Utils
