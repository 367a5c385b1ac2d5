#pragma once
// A song of the content server's catalogue, fetched the way the game fetches it: the version record
// and "store.csv" through the downloader's cache, the player's own songs merged in front, then the
// song's tile data and audio through the level loader (built-in songs from the resources). Everything
// is cached in the data directory, so a second fetch with the same directory asks the server nothing.
#include <string>

#include "backends/headless/HeadlessHost.h"
#include "content/tiles/SongTileData.h"

namespace MuvraSim {

struct SongRequest {
    std::string storeID;
    std::string contentUrl;  // the content server's base URL
    std::string dataDir;     // the writable directory; empty: the game's default
};

// The tile data and the song's catalogue record. Progress lines go to stdout ("download 42%"); false
// with a one-line reason in *error.
bool FetchSong(Platform::HeadlessHost& host, const SongRequest& request, Vantu::Keyfall::SongTileData& tiles,
               Vantu::Keyfall::SongDataModel& record, std::string* error);

}  // namespace MuvraSim
