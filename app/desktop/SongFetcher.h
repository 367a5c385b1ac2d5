#pragma once
// A song of the catalogue, got the way the game gets it, for the programs that play one song: the game
// manager's refreshes (the version file fetched at every start, "store.csv" fetched when the version
// file's store number changed, else the kept catalogue), the player's own songs merged in front, then a
// built-in song from the resources or a downloadable one through the level loader. Everything downloaded is
// cached in the writable directory, so a second fetch asks the server nothing. The host installs the network
// client, the audio clip loader and the directories first, and lends its frame loop through `Step`.
#include <functional>
#include <string>

#include "content/catalogue/StoreDataModel.h"
#include "content/tiles/SongTileData.h"
#include "platform/audio/AudioClip.h"

namespace Platform {
class World;
}

namespace Vantu::Keyfall {

class SongFetcher {
public:
    static constexpr float TIMEOUT = 15.0f;
    // How long one download may keep the host waiting, in wall time.
    static constexpr double WAIT_SECONDS = 60;

    // One frame of the host (it polls the network); false: stop waiting (the window was closed).
    using Step = std::function<bool()>;
    using Progress = std::function<void(float fraction)>;

    struct Song {
        SongTileData tiles;           // its songDataModel is the catalogue's record when there is one
        Platform::AudioClipPtr clip;  // null when the song has no audio
        bool builtIn = false;
    };

    // False with a one-line reason in *error.
    static bool LoadCatalogue(const Step& step, StoreDataModel& catalogue, std::string* error);
    // A song shipped with the game: its tile data from "songs/<storeID>" and its music from
    // "songs/wav/<storeID>". False when the tile data is not there.
    static bool LoadBuiltIn(Platform::World& world, const std::string& storeID, Song& out);
    // A record of the catalogue: from the resources when it has no file address, else downloaded; a
    // downloaded song whose music is missing or does not decode is an error.
    static bool Fetch(Platform::World& world, const Step& step, const SongDataModel& record, Song& out,
                      std::string* error, const Progress& progress = {});
};

}  // namespace Vantu::Keyfall
