#pragma once
// One song of the catalogue. Songs are known everywhere by storeID.
#include <cstdint>
#include <string>
#include <vector>

#include "content/tiles/SongItemType.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class SongDataModel {
public:
    int32_t ID = 0;
    std::string name;
    std::string author;
    std::string songURL;    // relative to the content server's "songs/"; empty for built-in songs
    std::string posterURL;  // poster key: file name without extension
    std::string storeID;
    int32_t version = 0;  // tile data and cached files are used only at this version
    int32_t pricePrimary = 0;
    int32_t starsToUnlock = 0;
    float maxBPM = 0;
    int32_t tickPerTile = 0;
    float speedModifier = 0;
    std::vector<float> speedPerStar;
    // Five factors: the start of a run, then from the third star and each of the three crowns.
    // Always five long in a new record so the catalogue reader can set them by position.
    std::vector<float> speedTable = std::vector<float>(5, 0.0f);
    std::string singerNames;
    std::string Actors;
    std::string Genre;
    std::string musicDirector;
    std::string lyricist;
    SongItemType type = SongItemType::Normal;
    int32_t TrywithAds = 0;

    MUVRA_RECORD(SongDataModel, ID, name, author, songURL, posterURL, storeID, version, pricePrimary,
                 starsToUnlock, maxBPM, tickPerTile, speedModifier, speedPerStar, speedTable, singerNames,
                 Actors, Genre, musicDirector, lyricist, type, TrywithAds)
};

}  // namespace Vantu::Keyfall
