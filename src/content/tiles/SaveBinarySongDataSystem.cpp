#include "content/tiles/SaveBinarySongDataSystem.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Storage.h"

namespace Vantu::Keyfall {

namespace fs = std::filesystem;

namespace {
// Set only by tools and tests that keep documents elsewhere; otherwise the platform's roots hold.
std::string& WritableOverride() {
    static std::string dir;
    return dir;
}
std::string& ResourceOverride() {
    static std::string dir;
    return dir;
}

// No value of a tile document comes near a billion (seconds, ticks, tempo, ids). Larger numbers are
// refused rather than wrapped into an int or rounded into a float that no longer reads back the same.
// Walked without recursion: outside text may nest arbitrarily deep.
constexpr double LARGEST_NUMBER = 1e9;

bool NumbersInRange(const Platform::Json::Value& root) {
    std::vector<const Platform::Json::Value*> pending{&root};
    while (!pending.empty()) {
        const Platform::Json::Value* value = pending.back();
        pending.pop_back();
        if (value->is_number()) {
            double v = value->get<double>();
            if (!std::isfinite(v) || v < -LARGEST_NUMBER || v > LARGEST_NUMBER) return false;
        } else if (value->is_structured()) {
            for (const auto& item : *value) pending.push_back(&item);
        }
    }
    return true;
}

// Names come from the catalogue, i.e. from the server: only a plain file name may reach the disk, never a
// path that leads out of the directory.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool ReadWholeFile(const fs::path& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    std::vector<uint8_t> bytes = SaveBinarySongDataSystem::ReadFully(in);
    if (in.bad()) {
        error = "cannot read " + path.string();
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}
}  // namespace

void SaveBinarySongDataSystem::SetWritableDirectory(std::string directory) {
    WritableOverride() = std::move(directory);
}
std::string SaveBinarySongDataSystem::WritableDirectory() {
    return WritableOverride().empty() ? Platform::Storage::WritablePath() : WritableOverride();
}
void SaveBinarySongDataSystem::SetResourceDirectory(std::string directory) {
    ResourceOverride() = std::move(directory);
}
std::string SaveBinarySongDataSystem::ResourceDirectory() {
    return ResourceOverride().empty() ? Platform::Resources::root().string() : ResourceOverride();
}

std::string SaveBinarySongDataSystem::GetSavePath(std::string_view name) {
    std::string path = WritableDirectory();
    path += static_cast<char>(fs::path::preferred_separator);
    path += name;
    path += ".bytes";
    return path;
}

bool SaveBinarySongDataSystem::IsTileDataExist(std::string_view name) {
    if (!IsPlainName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(GetSavePath(name), ec);
}

bool SaveBinarySongDataSystem::SaveTileData(const SongTileData& saveGame, std::string_view name) {
    if (!IsPlainName(name)) {
        Platform::Log::Warning("not a tile data name: " + std::string(name));
        return false;
    }
    std::string error;
    if (!Platform::Storage::WriteFileAtomically(GetSavePath(name), WriteDocument(saveGame), &error)) {
        Platform::Log::Warning(error);
        return false;
    }
    return true;
}

std::optional<SongTileData> SaveBinarySongDataSystem::LoadTileData(std::string_view name) {
    if (!IsTileDataExist(name)) return std::nullopt;
    std::string text, error;
    if (!ReadWholeFile(GetSavePath(name), text, error)) {
        Platform::Log::Error(error);
        return std::nullopt;
    }
    auto data = ParseDocument(text, &error);
    if (!data) Platform::Log::Error(error);
    return data;
}

std::optional<SongTileData> SaveBinarySongDataSystem::LoadTileDataFromResource(std::string_view storeID) {
    std::optional<std::string> text;
    if (IsPlainName(storeID)) {
        const std::string path = "songs/" + std::string(storeID);
        if (ResourceOverride().empty()) {
            text = Platform::Resources::LoadText(path);
        } else {
            // A text resource is found by its name with or without one of the text extensions.
            std::error_code ec;
            for (const char* ext : {"", ".bytes", ".json", ".txt"}) {
                const fs::path candidate = fs::path(ResourceOverride()) / (path + ext);
                std::string read, error;
                if (fs::is_regular_file(candidate, ec) && ReadWholeFile(candidate, read, error)) {
                    text = std::move(read);
                    break;
                }
            }
        }
    }
    if (!text) {
        Platform::Log::Info("NULLLL: " + std::string(storeID));
        return std::nullopt;
    }
    std::string error;
    auto data = ParseDocument(*text, &error);
    if (!data) Platform::Log::Error("tile data resource songs/" + std::string(storeID) + ": " + error);
    return data;
}

std::vector<uint8_t> SaveBinarySongDataSystem::ReadFully(std::istream& input) {
    std::vector<uint8_t> all;
    std::vector<char> chunk(READ_CHUNK_SIZE);
    while (input) {
        input.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        std::streamsize got = input.gcount();
        if (got <= 0) break;
        all.insert(all.end(), chunk.begin(), chunk.begin() + got);
    }
    return all;
}

bool SaveBinarySongDataSystem::DeleteTileData(std::string_view name) {
    std::error_code ec;
    if (IsPlainName(name)) fs::remove(GetSavePath(name), ec);
    return true;
}

std::optional<SongTileData> SaveBinarySongDataSystem::ParseDocument(std::string_view text,
                                                                    std::string* error) {
    // Straight from the text, the numbers' limit held as it is read; a text that does not read so is
    // read again through a document, for the same verdict and a message that says where.
    SongTileData data;
    if (Platform::Json::ReadStream(text, data, {LARGEST_NUMBER})) return data;
    data = SongTileData{};
    auto value = Platform::Json::Parse(text, error);
    if (!value) return std::nullopt;
    if (!NumbersInRange(*value)) {
        if (error) *error = "a number of the tile data is out of range";
        return std::nullopt;
    }
    if (!Platform::Json::FromValue(*value, data, error)) return std::nullopt;
    return data;
}

std::string SaveBinarySongDataSystem::WriteDocument(const SongTileData& data) {
    return Platform::Json::ToText(data, -1, true);
}

}  // namespace Vantu::Keyfall
