#pragma once
// The content's own sources: tools/catalogue.json (which songs the game offers, in list order, and how
// they unlock), the song sources they name (tools/songs/<storeID>.song) and the text table source.
#include <string>
#include <vector>

#include "content/tiles/SongDataModel.h"
#include "core/game/GameVersionModel.h"
#include "platform/Json.h"

namespace MuvraContent {

class CatalogueSong {
public:
    std::string storeID;
    int32_t ID = 0;
    bool builtIn = false;       // shipped with the game: no songURL
    int32_t type = 0;           // list badge: 0 none, 1 hot, 2 new, 3 popular
    int32_t starsToUnlock = 0;  // -1: only bought (diamonds) or won with crowns
    int32_t price = 0;
    int32_t tryWithAds = 0;
    float speedModifier = 1.0f;
    std::vector<float> speedTable;  // empty: the catalogue's table for the song's pace

    // Filled from the song's source.
    std::string title, composer;
    double beatsPerMinute = 0;
    int ticksPerTile = 0;
    double tilesPerSecond = 0;

    MUVRA_RECORD(CatalogueSong, storeID, ID, builtIn, type, starsToUnlock, price, tryWithAds, speedModifier,
                 speedTable)
};

class CatalogueSource {
public:
    Vantu::Keyfall::GameVersionModel versions;
    int32_t songVersion = 1;  // every song's fileVersion; muvra-content build --version must match
    std::string audioExtension = ".ogg";
    std::vector<float> speedTable{1.0f, 1.12f, 1.24f, 1.36f, 1.48f};
    std::vector<float> fastSpeedTable{1.0f, 1.08f, 1.16f, 1.24f, 1.32f};
    double fastTilesPerSecond = 2.5;  // songs at least this fast climb the gentler table
    std::vector<CatalogueSong> songs;

    MUVRA_RECORD(CatalogueSource, versions, songVersion, audioExtension, speedTable, fastSpeedTable,
                 fastTilesPerSecond, songs)

    // Reads the list and every song's source; false with the reason (an unknown song, an ID or storeID
    // used twice, a speed table that is not five long).
    static bool Load(const std::string& cataloguePath, const std::string& songsDir, CatalogueSource& out,
                     std::string* error);
    std::vector<Vantu::Keyfall::SongDataModel> StoreSongs() const;
    int BuiltInCount() const;
};

// "LocalizationData.csv" from its JSON source ({"languages": [...], "rows": [{"ID", one text per
// language}]}): the columns in the order of "languages" (texts of other languages a row holds are
// kept for later and left out), every text quoted, none missing; a text with a double quote or a backslash is
// refused, since the game's reader drops them.
bool BuildTextTable(const std::string& sourcePath, std::string& csv, std::string* error);

}  // namespace MuvraContent
