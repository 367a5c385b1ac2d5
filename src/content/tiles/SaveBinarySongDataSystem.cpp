#include "content/tiles/SaveBinarySongDataSystem.h"

namespace Vantu::Keyfall {

namespace {
std::string& WritableDir() {
    static std::string dir = ".";
    return dir;
}
std::string& ResourceDir() {
    static std::string dir = "assets";
    return dir;
}
}  // namespace

void SaveBinarySongDataSystem::SetWritableDirectory(std::string directory) { WritableDir() = std::move(directory); }
const std::string& SaveBinarySongDataSystem::WritableDirectory() { return WritableDir(); }
void SaveBinarySongDataSystem::SetResourceDirectory(std::string directory) { ResourceDir() = std::move(directory); }
const std::string& SaveBinarySongDataSystem::ResourceDirectory() { return ResourceDir(); }
std::string SaveBinarySongDataSystem::GetSavePath(std::string_view) { return {}; }
bool SaveBinarySongDataSystem::IsTileDataExist(std::string_view) { return false; }
bool SaveBinarySongDataSystem::SaveTileData(const SongTileData&, std::string_view) { return false; }
std::optional<SongTileData> SaveBinarySongDataSystem::LoadTileData(std::string_view) { return std::nullopt; }
std::optional<SongTileData> SaveBinarySongDataSystem::LoadTileDataFromResource(std::string_view) { return std::nullopt; }
std::vector<uint8_t> SaveBinarySongDataSystem::ReadFully(std::istream&) { return {}; }
bool SaveBinarySongDataSystem::DeleteTileData(std::string_view) { return true; }
std::optional<SongTileData> SaveBinarySongDataSystem::ParseDocument(std::string_view, std::string*) { return std::nullopt; }
std::string SaveBinarySongDataSystem::WriteDocument(const SongTileData&) { return {}; }

}  // namespace Vantu::Keyfall
