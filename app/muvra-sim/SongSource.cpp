#include "SongSource.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "backends/curl/CurlWebClient.h"
#include "backends/sdl/audio/SndfileClipLoader.h"
#include "content/catalogue/LocalCatalogue.h"
#include "content/catalogue/StoreDataParser.h"
#include "content/files/AssetDownloader.h"
#include "content/files/FileUtilities.h"
#include "content/files/LevelLoader.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameManager.h"
#include "core/game/GameVersionModel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/WebClient.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/Storage.h"

namespace MuvraSim {
namespace {
using namespace Vantu::Keyfall;
using Vantu::Utils::AssetDownloader;
using Vantu::Utils::DownloadedFile;
using Vantu::Utils::FileUtilities;

constexpr float TIMEOUT = 15.0f;

bool Pump(Platform::HeadlessHost& host, Backends::CurlWebClient& client, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        client.Poll(2);
        host.StepFrame(0.002);
    }
    return true;
}

// The outcome of one download: its text, or the downloader's message.
struct Fetched {
    bool finished = false;
    std::optional<std::string> text;
    std::string error;
};

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

bool FetchSong(Platform::HeadlessHost& host, const SongRequest& request, SongTileData& tiles, SongDataModel& record,
               std::string* error) {
    if (!request.dataDir.empty()) Platform::Storage::SetWritablePath(request.dataDir);
    Platform::ContentSettings::SetBaseUrl(request.contentUrl);
    AssetDownloader::Reload();
    Backends::CurlWebClient client;
    Platform::WebClient::SetCurrent(&client);
    host.world().Service<Platform::AudioSystem>().SetLoader(std::make_shared<Platform::SndfileClipLoader>());
    struct Restore {
        ~Restore() { Platform::WebClient::SetCurrent(nullptr); }
    } restore;
    const std::string base = Platform::ContentSettings::BaseUrl();
    auto& downloader = AssetDownloader::Instance();

    // The version record: the one kept from an earlier run, else the server's.
    auto versions = FileUtilities::DeserializeObjectFromFile<GameVersionModel>(
        GameManager::GAME_VERSION_DATA_FILE, GameManager::ENCRYPTION_KEY);
    if (!versions) {
        Fetched got;
        downloader.DownloadAsset(
            base + "version.txt", nullptr, [&](const std::string& m) { got = {true, std::nullopt, m}; },
            [&](const DownloadedFile& f) { got = {true, f.text(), ""}; }, TIMEOUT);
        if (!Pump(host, client, [&] { return got.finished; })) return Fail(error, "version.txt: no answer");
        if (!got.text) return Fail(error, "version.txt: " + got.error);
        GameVersionModel record;
        if (!Platform::Json::FromText(*got.text, record, error)) return Fail(error, "version.txt: " + *error);
        FileUtilities::SerializeObjectToFile(record, GameManager::GAME_VERSION_DATA_FILE, GameManager::ENCRYPTION_KEY);
        versions = record;
    }

    // The catalogue at the record's version: cached, so the same version is never fetched twice.
    Fetched store;
    downloader.DownloadAndCacheAsset(
        base + "store.csv", versions->store, nullptr, [&](const std::string& m) { store = {true, std::nullopt, m}; },
        [&](const DownloadedFile& f) { store = {true, f.text(), ""}; }, true, TIMEOUT);
    if (!Pump(host, client, [&] { return store.finished; })) return Fail(error, "store.csv: no answer");
    if (!store.text) return Fail(error, "store.csv: " + store.error);
    StoreDataModel catalogue;
    std::string why;
    if (StoreDataParser::Parse(*store.text, catalogue, &why) != StoreDataParser::Result::Parsed)
        return Fail(error, "store.csv does not read" + (why.empty() ? std::string() : ": " + why));
    LocalCatalogue::LoadAndMerge(catalogue);

    const SongDataModel* song = nullptr;
    for (const SongDataModel& s : catalogue.listAllSongs)
        if (s.storeID == request.storeID) song = &s;
    if (!song) return Fail(error, "no song " + request.storeID + " in the catalogue");
    record = *song;

    if (song->songURL.empty()) {
        auto builtIn = SaveBinarySongDataSystem::LoadTileDataFromResource(song->storeID);
        if (!builtIn) return Fail(error, song->storeID + " is built in but its tile data is missing");
        std::printf("song %s built in\n", song->storeID.c_str());
        tiles = std::move(*builtIn);
        return true;
    }

    auto& loader = host.world().CreateObject("LevelLoader").AddComponent<LevelLoader>();
    bool finished = false, parsed = false, audio = false;
    std::string failure;
    int shown = -1;
    loader.OnDownloadSongProgress.Connect(decltype(loader.OnDownloadSongProgress)::Callback::FromCallable([&](float p) {
        const int percent = int(p * 100);
        if (percent / 10 != shown / 10) std::printf("download %d%%\n", percent);
        shown = percent;
    }));
    loader.OnDownloadSongError.Connect(decltype(loader.OnDownloadSongError)::Callback::FromCallable([&](std::string m) {
        failure = std::move(m);
        finished = true;
    }));
    loader.OnSongParsed.Connect(decltype(loader.OnSongParsed)::Callback::FromCallable([&](bool, std::shared_ptr<LevelDataModel>, std::shared_ptr<const SongTileData> t,
                                    Platform::AudioClipPtr clip) {
        tiles = *t;
        audio = clip != nullptr;
        parsed = finished = true;
    }));
    loader.DownLoadAndCacheSongData(*song);
    if (!Pump(host, client, [&] { return finished; })) return Fail(error, song->storeID + ": no answer");
    if (!parsed) return Fail(error, song->storeID + ": " + failure);
    std::printf("song %s version %d, %zu tiles, audio %s\n", song->storeID.c_str(), song->version,
                tiles.titledata.size(), audio ? "decoded" : "missing");
    return true;
}

}  // namespace MuvraSim
