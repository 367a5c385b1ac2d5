/*
 * Points the game's storage and content settings at the requested folder and server, refreshes the
 * catalogue through the game manager, finds the song by its storeID and downloads it. The settings
 * and the folder lock are global and outlast the call, while the network services live only as
 * long as it does. Each stage depends on the one before, and the first failure ends the fetch.
 */
#include "SongSource.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "backends/curl/NetworkServices.h"
#include "backends/local/FlockDataFolderLock.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "content/files/AssetDownloader.h"
#include "core/game/GameManager.h"
#include "core/startup/GameDataRefresh.h"
#include "desktop/SongFetcher.h"
#include "platform/audio/AudioSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/Storage.h"

namespace MuvraSim {
using namespace Vantu::Keyfall;

// `record` and `tiles` are assigned only after the download has succeeded, so a failed fetch
// leaves the caller's values untouched.
bool FetchSong(Platform::HeadlessHost& host, const SongRequest& request, SongTileData& tiles,
               SongDataModel& record, std::string* error) {
    if (!request.dataDir.empty()) Platform::Storage::SetWritablePath(request.dataDir);
    // One game per data folder; the lock lasts as long as the program.
    static Platform::FlockDataFolderLock folderLock;
    // Claimed after the writable path is set, since the lock is taken on that folder, and before
    // anything is fetched into it.
    if (!folderLock.Claim(Platform::Storage::WritablePath(), error)) return false;
    Platform::ContentSettings::SetBaseUrl(request.contentUrl);
    Vantu::Utils::AssetDownloader::Reload();
    // The simulator answers reachability itself: its server is wherever --content says.
    Backends::NetworkServices network(host.world(), false);
    host.world().Service<Platform::AudioSystem>().SetLoader(std::make_shared<Platform::SndfileClipLoader>());
    // Short frames, so that the simulated clock hardly moves while the network answers.
    auto step = [&host] {
        // Each step moves the simulated clock by 2 ms and sleeps for 1 ms of real time: 500 steps
        // waiting on the network cost one simulated second.
        host.StepFrame(0.002);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };

    // The catalogue as the game has it: through the game manager's refreshes.
    if (!request.dataDir.empty()) Platform::PlayerPrefs::SetDirectory(request.dataDir);
    if (!GameDataRefresh::Run(step, error)) return false;
    const StoreDataModel& catalogue = *GameManager::Instance().StoreData();
    const SongDataModel* song = nullptr;
    // The loop does not stop at a match, so if two entries share a storeID the later one is used.
    // `song` points into the catalogue's own list.
    for (const SongDataModel& s : catalogue.listAllSongs)
        if (s.storeID == request.storeID) song = &s;
    if (!song) {
        if (error) *error = "no song " + request.storeID + " in the catalogue";
        return false;
    }
    // Progress is printed when the tens digit changes: after 19, a fraction of 0.25 prints
    // "download 25%", and nothing more follows until 30. As -1 / 10 is 0 in whole numbers, values
    // below 10 print nothing at the start.
    int shown = -1;
    SongFetcher::Song fetched;
    if (!SongFetcher::Fetch(host.world(), step, *song, fetched, error, [&shown](float p) {
            const int percent = int(p * 100);
            if (percent / 10 != shown / 10) std::printf("download %d%%\n", percent);
            shown = percent;
        }))
        return false;
    record = *song;
    tiles = std::move(fetched.tiles);
    if (fetched.builtIn)
        std::printf("song %s built in\n", song->storeID.c_str());
    else
        std::printf("song %s version %d, %zu tiles, audio %s\n", song->storeID.c_str(), song->version,
                    tiles.titledata.size(), fetched.clip ? "decoded" : "missing");
    return true;
}

}  // namespace MuvraSim
