/*
 * Keeps the content server's base URL in one process-wide string, chosen on first use and
 * replaceable later. Each value stored there has gone through WithSlash, so a file name can be
 * appended directly.
 */
#include "platform/storage/ContentSettings.h"

#include <cstdlib>

namespace Platform {
namespace {
std::string WithSlash(std::string url) {
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

std::string& Base() {
    // The lambda runs once, on the first access; a later change to the environment has no effect.
    static std::string url = [] {
        const char* env = std::getenv("MUVRA_CONTENT_URL");
        if (env && *env) return WithSlash(env);
        return ContentSettings::FolderUrl(std::string(MUVRA_SOURCE_DIR) + "/cdn");
    }();
    return url;
}
}  // namespace

const std::string& ContentSettings::BaseUrl() {
    return Base();
}
void ContentSettings::SetBaseUrl(std::string url) {
    Base() = WithSlash(std::move(url));
}

std::string ContentSettings::FolderUrl(const std::string& folder) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : folder) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // The byte's high half comes first: a space, 0x20, becomes "%20". A UTF-8 letter is
            // encoded byte by byte.
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return WithSlash(url);
}

}  // namespace Platform
