/*
 * Gets the song catalogue and single songs by starting asynchronous work and then blocking in
 * Wait, which runs the caller's step until an answer arrives, time runs out or the step declines.
 * LoadCatalogue goes through the game manager and its kept records. Fetch takes a song without a
 * URL from the built-in resources and otherwise runs a temporary LevelLoader in the World.
 * Callbacks write into shared state that outlives an abandoned wait, and failures come back as
 * false with a reason.
 */
#include "desktop/SongFetcher.h"

#include <chrono>
#include <memory>
#include <optional>

#include "content/catalogue/LocalCatalogue.h"
#include "content/catalogue/StoreDataParser.h"
#include "content/files/AssetDownloader.h"
#include "content/files/FileUtilities.h"
#include "content/files/LevelLoader.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameManager.h"
#include "core/game/GameVersionModel.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/storage/ContentSettings.h"

namespace Vantu::Keyfall {
namespace {

// The condition is tested before the deadline, so an answer that arrives during the last step
// still counts, and one already there needs no step at all. False means either that time ran out
// or that step returned false.
bool Wait(const SongFetcher::Step& step, const std::function<bool()>& done) {
    // A steady clock keeps the limit unaffected by changes to the system time.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(SongFetcher::WAIT_SECONDS);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until || !step()) return false;
    }
    return true;
}

// Lets a caller report and return in one statement; a null error just drops the reason.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// One answer of the game manager's refreshes. Shared with the callbacks, which may still answer after
// a wait was given up.
struct Answer {
    // Finished with an empty error means success; the error callbacks below set both fields at
    // once.
    bool finished = false;
    std::string error;
};

}  // namespace

bool SongFetcher::LoadCatalogue(const Step& step, StoreDataModel& catalogue, std::string* error) {
    // The start-up's own steps: the kept records, then the version file (fetched at every start), then
    // the catalogue when its version changed, falling back to the kept catalogue.
    auto& manager = GameManager::Instance();
    // Each record is read from the device only when the manager does not hold it yet, so a
    // repeated call keeps what is loaded.
    if (!manager.configs) manager.LoadGameConfigDataFromLocal();
    if (!manager.versionsData) manager.LoadLocalGameVersions();
    if (!manager.storeData) manager.LoadStoreDataFromLocal();

    auto versions = std::make_shared<Answer>();
    manager.RefreshGameVersionsData([versions] { versions->finished = true; },
                                    [versions](const std::string& m) {
                                        *versions = {true, m};
                                    });
    // Only silence ends the load here. A reported version error also finishes the wait, and its
    // text is kept in case no catalogue turns up.
    if (!Wait(step, [&] { return versions->finished; })) return Fail(error, "version.txt: no answer");

    auto store = std::make_shared<Answer>();
    // The bool is ignored: either value means that the refresh has ended.
    manager.RefreshStoreData([store](bool) { store->finished = true; },
                             [store](const std::string& m) {
                                 *store = {true, m};
                             });
    if (!Wait(step, [&] { return store->finished; })) return Fail(error, "store.csv: no answer");
    if (!store->error.empty()) {
        Platform::Log::Warning("Error downloading store data " + store->error);
        manager.LoadStoreDataFromLocal();
    }
    if (!manager.storeData || manager.storeData->listAllSongs.empty()) {
        // The store's error wins over the version's. With an empty store error and a version error
        // of "timeout" the reason is "timeout"; with both empty it is "no catalogue".
        std::string why = !store->error.empty() ? store->error : versions->error;
        return Fail(error, why.empty() ? std::string("no catalogue") : why);
    }
    catalogue = *manager.storeData;
    return true;
}

bool SongFetcher::LoadBuiltIn(Platform::World& world, const std::string& storeID, Song& out) {
    // Tiles are checked before out is touched, so a missing document leaves the caller's song as
    // it was.
    auto tiles = SaveBinarySongDataSystem::LoadTileDataFromResource(storeID);
    if (!tiles) return false;
    out.tiles = std::move(*tiles);
    out.clip = world.Service<Platform::AudioSystem>().LoadResourceClip("songs/wav/" + storeID);
    out.builtIn = true;
    return true;
}

bool SongFetcher::Fetch(Platform::World& world, const Step& step, const SongDataModel& record, Song& out,
                        std::string* error, const Progress& progress) {
    // An empty URL marks a built-in song: it loads at once, without calling step or progress.
    if (record.songURL.empty()) {
        if (!LoadBuiltIn(world, record.storeID, out))
            return Fail(error, record.storeID + " is built in but its tile data is missing");
        out.tiles.songDataModel = record;  // the catalogue's speeds, not the document's copy
        return true;
    }

    // Held by shared_ptr in the callbacks, so a late answer never writes to a dead stack frame.
    // Finished ends the wait, while parsed tells success from failure.
    struct State {
        bool finished = false, parsed = false;
        std::string failure;
        std::shared_ptr<const SongTileData> tiles;
        Platform::AudioClipPtr clip;
    };
    auto state = std::make_shared<State>();
    auto& holder = world.CreateObject("LevelLoader");
    auto& loader = holder.AddComponent<LevelLoader>();
    // The handlers are connected before the download starts, so an answer given during that very
    // call is not missed.
    loader.OnDownloadSongProgress.Connect(
        decltype(loader.OnDownloadSongProgress)::Callback::FromCallable([progress](float p) {
            if (progress) progress(p);
        }));
    loader.OnDownloadSongError.Connect(
        decltype(loader.OnDownloadSongError)::Callback::FromCallable([state](std::string m) {
            state->failure = std::move(m);
            state->finished = true;
        }));
    loader.OnSongParsed.Connect(decltype(loader.OnSongParsed)::Callback::FromCallable(
        [state](bool, std::shared_ptr<LevelDataModel>, std::shared_ptr<const SongTileData> t,
                Platform::AudioClipPtr clip) {
            state->tiles = std::move(t);
            state->clip = std::move(clip);
            state->parsed = state->finished = true;
        }));
    loader.DownLoadAndCacheSongData(record);
    const bool answered = Wait(step, [&] { return state->finished; });
    // The loader's object goes whatever the outcome; the tiles and clip live on through the
    // pointers in state.
    world.Destroy(&holder);
    if (!answered) return Fail(error, record.storeID + ": no answer");
    if (!state->parsed) return Fail(error, record.storeID + ": " + state->failure);
    // A song without its music is an error the player sees, never a silent run.
    if (!state->clip) return Fail(error, record.storeID + ": the song has no music");
    // The parsed tiles are shared and const, so out gets its own copy, whose song record can then
    // be replaced by the catalogue's. Out is first written here, after every check has passed.
    out.tiles = *state->tiles;
    out.clip = state->clip;
    out.tiles.songDataModel = record;
    out.builtIn = false;
    return true;
}

}  // namespace Vantu::Keyfall
