#pragma once
// Found resources the backends load: an image or an audio clip by its resource path and its file.
#include <filesystem>
#include <string>

namespace Platform {

struct ImageHandle {
    std::string path;  // as asked for, e.g. "posters/abc"
    std::filesystem::path file;
    bool valid() const { return !file.empty(); }
};

struct AudioClipHandle {
    std::string path;
    std::filesystem::path file;
    bool valid() const { return !file.empty(); }
};

}  // namespace Platform
