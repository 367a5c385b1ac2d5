/*
 * Finds asset files under one root folder and loads them as text, bytes or handles. The loaders go
 * through Resolve, which rejects paths that could lead out of the root by their form and then
 * tries a list of extensions. The root is shared by all calls and set up on first use, so SetRoot
 * affects later lookups but not paths already returned.
 */
#include "platform/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Log.h"

#ifndef MUVRA_SOURCE_DIR
#define MUVRA_SOURCE_DIR "."
#endif

namespace Platform {
namespace fs = std::filesystem;
namespace {
// List order is search order: with both x.bytes and x.json present, x finds x.bytes.
const std::vector<std::string_view> kDataExtensions{".bytes", ".json", ".txt", ".csv"};
const std::vector<std::string_view> kImageExtensions{".png", ".jpg", ".jpeg"};
const std::vector<std::string_view> kAudioExtensions{".wav", ".ogg", ".mp3", ".flac"};

fs::path DefaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MUVRA_ASSETS"); env && *env) return env;
    return fs::path(MUVRA_SOURCE_DIR) / "assets";
}

fs::path& Root() {
    static fs::path root = DefaultRoot();
    return root;
}

// Only plain relative paths that stay inside the assets folder.
bool Safe(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

const fs::path& Resources::root() {
    return Root();
}
void Resources::SetRoot(fs::path root) {
    Root() = std::move(root);
}
void Resources::ResetRoot() {
    // Reads the environment again, so a change since the first use takes effect.
    Root() = DefaultRoot();
}

std::optional<fs::path> Resources::Resolve(std::string_view path,
                                           const std::vector<std::string_view>& extensions) {
    fs::path relative(path);
    if (!Safe(relative)) return std::nullopt;
    // The error_code overloads report a missing or unreachable file as false instead of throwing.
    std::error_code ec;
    fs::path exact = Root() / relative;
    // A dot in the name is no proof of an extension: if "song.v2" is not a file itself, the search
    // below goes on.
    if (relative.has_extension() && fs::is_regular_file(exact, ec)) return exact;
    for (std::string_view ext : extensions) {
        fs::path candidate = exact;
        // Appends rather than replaces, so "song.v2" becomes "song.v2.json".
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, kDataExtensions);
    if (!file) return std::nullopt;
    auto text = ReadWhole(*file);
    // A file that was not found gives nullopt silently; only one that was found but could not be
    // opened is logged.
    if (!text) Log::Warning("Resources: cannot read " + file->string());
    return text;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

ImageHandle Resources::LoadImage(std::string_view path) {
    auto file = Resolve(path, kImageExtensions);
    // The handle keeps the requested path even when nothing was found; the empty file makes
    // valid() false.
    return {std::string(path), file ? *file : fs::path{}};
}

AudioClipHandle Resources::LoadAudioClip(std::string_view path) {
    auto file = Resolve(path, kAudioExtensions);
    return {std::string(path), file ? *file : fs::path{}};
}

bool Resources::Exists(std::string_view path) {
    // Checks for a regular file without opening it, so a load can still fail afterwards.
    return Resolve(path, kDataExtensions) || Resolve(path, kImageExtensions) ||
           Resolve(path, kAudioExtensions);
}

}  // namespace Platform
