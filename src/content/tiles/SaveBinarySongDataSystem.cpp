#include "content/tiles/SaveBinarySongDataSystem.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "content/tiles/TileDataLimits.h"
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

bool NumberInRange(const Platform::Json::Value& value) {
    double v = value.get<double>();
    return std::isfinite(v) && v >= -LARGEST_NUMBER && v <= LARGEST_NUMBER;
}

bool NumbersInRange(const Platform::Json::Value& root) {
    std::vector<const Platform::Json::Value*> pending{&root};
    while (!pending.empty()) {
        const Platform::Json::Value* value = pending.back();
        pending.pop_back();
        if (value->is_number()) {
            if (!NumberInRange(*value)) return false;
        } else if (value->is_structured()) {
            for (const auto& item : *value) pending.push_back(&item);
        }
    }
    return true;
}

// Where the first number out of range is ("titledata[3].durationInTicks"): walked again only once a
// document is refused, so reading a good one builds no paths.
std::string PathOfNumberOutOfRange(const Platform::Json::Value& root) {
    std::vector<std::pair<const Platform::Json::Value*, std::string>> pending{{&root, ""}};
    while (!pending.empty()) {
        auto [value, path] = std::move(pending.back());
        pending.pop_back();
        if (value->is_number()) {
            if (!NumberInRange(*value)) return path;
        } else if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it)
                pending.emplace_back(&*it, path.empty() ? it.key() : path + "." + it.key());
        } else if (value->is_array()) {
            for (size_t i = 0; i < value->size(); ++i)
                pending.emplace_back(&(*value)[i], path + "[" + std::to_string(i) + "]");
        }
    }
    return "a number";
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
    // A prepared list is stored before anything fills its timing (and may hold no tile at all): it
    // is read as a record, and checked as a run's document only once its timing is filled in.
    auto data = Parse(text, &error, false);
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
    return Parse(text, error, true);
}

std::optional<SongTileData> SaveBinarySongDataSystem::LoadDocumentFile(const std::string& path,
                                                                       std::string* error) {
    std::string text, why;
    if (!ReadWholeFile(path, text, why)) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    auto data = ParseDocument(text, &why);
    if (!data && error) *error = path + " is not a tile-data document: " + why;
    return data;
}

std::optional<SongTileData> SaveBinarySongDataSystem::Parse(std::string_view text, std::string* error,
                                                            bool forARun) {
    // Straight from the text, the numbers' limit held as it is read; a text that does not read so is
    // read again through a document, for the same verdict and a message that says where. (No tile
    // read is a question for the document too: an absent or null list reads as an empty one.)
    SongTileData data;
    auto finish = [&]() -> std::optional<SongTileData> {
        if (!forARun) return std::move(data);
        // Documents written by earlier imports carry no speed factor in their copy of the song (the
        // field's default 0): they play at the song's natural pace rather than being refused or standing
        // still.
        if (data.songDataModel.speedModifier == 0.0f) data.songDataModel.speedModifier = 1.0f;
        if (auto problem = TileDataLimits::CheckDocument(data)) {
            if (error) *error = problem->Text();
            return std::nullopt;
        }
        return std::move(data);
    };
    if (Platform::Json::ReadStream(text, data, {LARGEST_NUMBER}) && !(forARun && data.titledata.empty()))
        return finish();
    data = SongTileData{};
    auto value = Platform::Json::Parse(text, error);
    if (!value) return std::nullopt;
    if (!NumbersInRange(*value)) {
        if (error) *error = PathOfNumberOutOfRange(*value) + ": out of range for a tile document";
        return std::nullopt;
    }
    // An absent or null tile list would read as an empty one: a document without tiles is no document.
    if (forARun && value->is_object()) {
        auto tiles = value->find("titledata");
        if (tiles == value->end() || !tiles->is_array()) {
            if (error)
                *error = tiles == value->end() ? "titledata: missing" : "titledata: not a list of tiles";
            return std::nullopt;
        }
    }
    if (!Platform::Json::FromValue(*value, data, error)) return std::nullopt;
    return finish();
}

std::string SaveBinarySongDataSystem::WriteDocument(const SongTileData& data) {
    return Platform::Json::ToText(data, -1, true);
}

}  // namespace Vantu::Keyfall
