#pragma once
// The store of tile-data documents: prepared lists in the writable directory ("<storeID>.bytes") and
// the built-in ones among the resources ("songs/<storeID>"). The content is always the JSON text of
// SongTileData, whatever the extension says.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/tiles/SongTileData.h"

namespace Vantu::Keyfall {

class SaveBinarySongDataSystem {
public:
    static constexpr size_t READ_CHUNK_SIZE = 153600;

    // Where documents are kept and where the built-in ones are: the platform's writable and resource
    // roots, unless a tool or test sets a folder of its own here (an empty text goes back to the roots).
    static void SetWritableDirectory(std::string directory);
    static std::string WritableDirectory();
    static void SetResourceDirectory(std::string directory);
    static std::string ResourceDirectory();

    static std::string GetSavePath(std::string_view name);
    static bool IsTileDataExist(std::string_view name);
    static bool SaveTileData(const SongTileData& saveGame, std::string_view name);
    // The prepared list stored on the device, read as a record: its timing is filled in later.
    static std::optional<SongTileData> LoadTileData(std::string_view name);
    static std::optional<SongTileData> LoadTileDataFromResource(std::string_view storeID);
    static std::vector<uint8_t> ReadFully(std::istream& input);
    static bool DeleteTileData(std::string_view name);

    // The reader of every document a run is played from (built in, downloaded, given to a program):
    // nullopt and the reason in *error when the text is not a tile-data document or its values cannot
    // give a run (TileDataLimits; the reason names the field).
    static std::optional<SongTileData> ParseDocument(std::string_view text, std::string* error = nullptr);
    // The document of the file at `path` (a program's --tiles), read as ParseDocument reads it:
    // nullopt and the reason in *error, "cannot read PATH" or "PATH is not a tile-data document: why".
    static std::optional<SongTileData> LoadDocumentFile(const std::string& path,
                                                        std::string* error = nullptr);
    // The document text: no indentation, every non-ASCII character as a \u escape.
    static std::string WriteDocument(const SongTileData& data);

private:
    static std::optional<SongTileData> Parse(std::string_view text, std::string* error, bool forARun);
};

}  // namespace Vantu::Keyfall
