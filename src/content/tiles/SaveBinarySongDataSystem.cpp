#include "content/tiles/SaveBinarySongDataSystem.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/Log.h"

namespace Vantu::Keyfall {

namespace fs = std::filesystem;

namespace {
std::string& WritableDir() {
    static std::string dir = ".";
    return dir;
}
std::string& ResourceDir() {
    static std::string dir = "assets";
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
    WritableDir() = std::move(directory);
}
const std::string& SaveBinarySongDataSystem::WritableDirectory() {
    return WritableDir();
}
void SaveBinarySongDataSystem::SetResourceDirectory(std::string directory) {
    ResourceDir() = std::move(directory);
}
const std::string& SaveBinarySongDataSystem::ResourceDirectory() {
    return ResourceDir();
}

std::string SaveBinarySongDataSystem::GetSavePath(std::string_view name) {
    std::string path = WritableDir();
    path += static_cast<char>(fs::path::preferred_separator);
    path += name;
    path += ".bytes";
    return path;
}

bool SaveBinarySongDataSystem::IsTileDataExist(std::string_view name) {
    if (name.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(GetSavePath(name), ec);
}

bool SaveBinarySongDataSystem::SaveTileData(const SongTileData& saveGame, std::string_view name) {
    const std::string path = GetSavePath(name);
    const std::string temp = path + ".tmp";
    const std::string text = WriteDocument(saveGame);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Platform::Log::Warning("cannot create " + temp);
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            Platform::Log::Warning("cannot write " + temp);
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        Platform::Log::Warning(ec.message());
        fs::remove(temp, ec);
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
    // A text resource is found by its name with or without one of the text extensions.
    const fs::path base = fs::path(ResourceDir()) / "songs" / std::string(storeID);
    std::error_code ec;
    for (const char* ext : {"", ".bytes", ".json", ".txt"}) {
        fs::path candidate = base;
        candidate += ext;
        if (storeID.empty() || !fs::is_regular_file(candidate, ec)) continue;
        std::string text, error;
        if (!ReadWholeFile(candidate, text, error)) break;
        auto data = ParseDocument(text, &error);
        if (!data) Platform::Log::Error("tile data resource songs/" + std::string(storeID) + ": " + error);
        return data;
    }
    Platform::Log::Info("NULLLL: " + std::string(storeID));
    return std::nullopt;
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
    fs::remove(GetSavePath(name), ec);
    return true;
}

std::optional<SongTileData> SaveBinarySongDataSystem::ParseDocument(std::string_view text,
                                                                    std::string* error) {
    auto value = Platform::Json::Parse(text, error);
    if (!value) return std::nullopt;
    if (!NumbersInRange(*value)) {
        if (error) *error = "a number of the tile data is out of range";
        return std::nullopt;
    }
    SongTileData data;
    if (!Platform::Json::FromValue(*value, data, error)) return std::nullopt;
    return data;
}

std::string SaveBinarySongDataSystem::WriteDocument(const SongTileData& data) {
    return Platform::Json::ToText(data, -1, true);
}

}  // namespace Vantu::Keyfall
