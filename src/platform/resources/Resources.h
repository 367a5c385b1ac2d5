#pragma once
// Built-in resources by path relative to the assets folder and without extension: "songs/abc" finds
// songs/abc.bytes, .json, .txt or .csv (in that order; a path with its extension is taken as it is).
// The folder is MUVRA_ASSETS when set, else the source tree's assets/; SetRoot changes it. Paths that
// would leave the folder (absolute, "..") find nothing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/ResourceHandle.h"

namespace Platform {

class Resources {
public:
    static const std::filesystem::path& root();
    static void SetRoot(std::filesystem::path root);
    // Back to MUVRA_ASSETS or the built-in default.
    static void ResetRoot();

    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
    static ImageHandle LoadImage(std::string_view path);          // .png, .jpg
    static AudioClipHandle LoadAudioClip(std::string_view path);  // .wav, .ogg, .mp3, .flac
    static bool Exists(std::string_view path);

    // The file a path names with one of the extensions, or nothing.
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        const std::vector<std::string_view>& extensions);
};

}  // namespace Platform
