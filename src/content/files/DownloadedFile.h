#pragma once
// What a finished download hands over: the body (from the network or the cache) and where it came
// from. Images and audio clips are made from the bytes by the caller.
#include <cstdint>
#include <string>
#include <vector>

namespace Vantu::Utils {

struct DownloadedFile {
    std::string url;
    std::string localPath;  // the cached copy, when there is one
    std::vector<uint8_t> bytes;
    long statusCode = 0;  // 0 for a cache hit and for file://
    bool fromCache = false;

    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace Vantu::Utils
