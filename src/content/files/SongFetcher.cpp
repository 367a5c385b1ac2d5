/*
 * Turns the callback-driven downloads of the catalogue and of single songs into blocking calls.
 * Each request stores its answer in a shared state object, and Wait runs the caller's step
 * function until that state says finished, the step declines or the time is up. LoadCatalogue
 * needs the version record before the store file, whose version it supplies. Fetch takes a
 * built-in song from the resources and other songs through a temporary LevelLoader.
 */
#include "content/files/SongFetcher.h"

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
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/storage/ContentSettings.h"

namespace Vantu::Keyfall {
namespace {
using Utils::AssetDownloader;
using Utils::DownloadedFile;
using Utils::FileUtilities;

// The condition is tested before the clock and the step, so an answer that is already there
// succeeds without a single step. A step that returns false ends the wait at once, as a failure.
bool Wait(const SongFetcher::Step& step, const std::function<bool()>& done) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(SongFetcher::WAIT_SECONDS);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until || !step()) return false;
    }
    return true;
}

// Returns false so that a caller can record the reason and leave in one statement; error may be
// null.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// One text download: its text, or the downloader's message. Shared with the callbacks, which may
// still answer after a wait was given up.
struct Fetched {
    bool finished = false;
    std::optional<std::string> text;
    std::string error;
};
using FetchedPtr = std::shared_ptr<Fetched>;

// Holding the pointer by value keeps the record alive for a late answer. The whole record is
// replaced, so the message and finished are set together.
std::function<void(const std::string&)> OnError(FetchedPtr f) {
    return [f](const std::string& m) { *f = {true, std::nullopt, m}; };
}
std::function<void(const DownloadedFile&)> OnDone(FetchedPtr f) {
    return [f](const DownloadedFile& file) { *f = {true, file.text(), ""}; };
}

}  // namespace

bool SongFetcher::LoadCatalogue(const Step& step, StoreDataModel& catalogue, std::string* error) {
    const std::string base = Platform::ContentSettings::BaseUrl();
    auto& downloader = AssetDownloader::Instance();

    // A version record kept from an earlier call is used as it is, without asking the server; the
    // download below happens only when that file is missing or does not read.
    auto versions = FileUtilities::DeserializeObjectFromFile<GameVersionModel>(
        GameManager::GAME_VERSION_DATA_FILE, GameManager::ENCRYPTION_KEY);
    if (!versions) {
        auto got = std::make_shared<Fetched>();
        downloader.DownloadAsset(base + GameManager::VERSION_FILE_NAME, nullptr, OnError(got), OnDone(got),
                                 TIMEOUT);
        if (!Wait(step, [&] { return got->finished; })) return Fail(error, "version.txt: no answer");
        if (!got->text) return Fail(error, "version.txt: " + got->error);
        GameVersionModel record;
        std::string why;
        if (!Platform::Json::FromText(*got->text, record, &why)) return Fail(error, "version.txt: " + why);
        // Saved only after it parsed, so a broken answer is not kept and the next call asks again.
        FileUtilities::SerializeObjectToFile(record, GameManager::GAME_VERSION_DATA_FILE,
                                             GameManager::ENCRYPTION_KEY);
        versions = record;
    }

    auto store = std::make_shared<Fetched>();
    downloader.DownloadAndCacheAsset(base + GameManager::STORE_FILE_NAME, versions->store, nullptr,
                                     OnError(store), OnDone(store), true, TIMEOUT);
    if (!Wait(step, [&] { return store->finished; })) return Fail(error, "store.csv: no answer");
    if (!store->text) return Fail(error, "store.csv: " + store->error);
    std::string why;
    if (StoreDataParser::Parse(*store->text, catalogue, &why) != StoreDataParser::Result::Parsed)
        return Fail(error, "store.csv does not read" + (why.empty() ? std::string() : ": " + why));
    // Comes last because it merges into the parsed catalogue; a failed store download or parse
    // returns before it.
    LocalCatalogue::LoadAndMerge(catalogue);
    return true;
}

// Missing tile data leaves out untouched and returns false. The clip is not checked, so true
// speaks for the tiles only.
bool SongFetcher::LoadBuiltIn(Platform::World& world, const std::string& storeID, Song& out) {
    auto tiles = SaveBinarySongDataSystem::LoadTileDataFromResource(storeID);
    if (!tiles) return false;
    out.tiles = std::move(*tiles);
    out.clip = world.Service<Platform::AudioSystem>().LoadResourceClip("songs/wav/" + storeID);
    out.builtIn = true;
    return true;
}

bool SongFetcher::Fetch(Platform::World& world, const Step& step, const SongDataModel& record, Song& out,
                        std::string* error, const Progress& progress) {
    // An empty songURL marks a built-in song, for which no request is made.
    if (record.songURL.empty()) {
        if (!LoadBuiltIn(world, record.storeID, out))
            return Fail(error, record.storeID + " is built in but its tile data is missing");
        out.tiles.songDataModel = record;  // the catalogue's speeds, not the document's copy
        return true;
    }

    struct State {
        bool finished = false, parsed = false;
        std::string failure;
        std::shared_ptr<const SongTileData> tiles;
        Platform::AudioClipPtr clip;
    };
    auto state = std::make_shared<State>();
    auto& holder = world.CreateObject("LevelLoader");
    auto& loader = holder.AddComponent<LevelLoader>();
    loader.OnDownloadSongProgress.Connect(
        decltype(loader.OnDownloadSongProgress)::Callback::FromCallable([progress](float p) {
            if (progress) progress(p);
        }));
    // No listener is connected to OnSongParseError, so LevelLoader reports unreadable tile data
    // through this event too.
    loader.OnDownloadSongError.Connect(
        decltype(loader.OnDownloadSongError)::Callback::FromCallable([state](std::string m) {
            state->failure = std::move(m);
            state->finished = true;
        }));
    // Sets parsed and finished together, while the error handler sets finished alone; that tells
    // the two outcomes apart after the wait.
    loader.OnSongParsed.Connect(decltype(loader.OnSongParsed)::Callback::FromCallable(
        [state](bool, std::shared_ptr<LevelDataModel>, std::shared_ptr<const SongTileData> t,
                Platform::AudioClipPtr clip) {
            state->tiles = std::move(t);
            state->clip = std::move(clip);
            state->parsed = state->finished = true;
        }));
    // Must follow the connections: a refused address is reported inside this very call and would
    // otherwise be missed. The wait below then ends without a step.
    loader.DownLoadAndCacheSongData(record);
    const bool answered = Wait(step, [&] { return state->finished; });
    // Destroyed whether or not an answer came. LevelLoader ties its download callbacks to its own
    // lifetime, so an answer after a timeout no longer reaches this state. Neither holder nor
    // loader may be used from here on.
    world.Destroy(&holder);
    if (!answered) return Fail(error, record.storeID + ": no answer");
    if (!state->parsed) return Fail(error, record.storeID + ": " + state->failure);
    // The tile data is shared as const, so it is copied before the catalogue's record replaces the
    // document's own. A failed fetch has returned by now, leaving out unchanged.
    out.tiles = *state->tiles;
    out.clip = state->clip;
    out.tiles.songDataModel = record;
    out.builtIn = false;
    return true;
}

}  // namespace Vantu::Keyfall
