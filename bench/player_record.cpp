// The player's record with 1,000 songs' best results: its JSON text, the save of the "player" file, its
// upload into the embedded cloud's database, and a whole login (device login, the record's load and the
// cloud copy settled) until the profile is ready.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "backends/headless/HeadlessHost.h"
#include "backends/local/LocalCloudBackend.h"
#include "backends/local/SqliteCloudStore.h"
#include "core/game/DeviceIdentifier.h"
#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/services/PlatformServices.h"
#include "core/services/PlayfabManager.h"
#include "events/MessageBus.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/storage/Storage.h"

namespace {

using Vantu::Keyfall::ProfileHelper;
using Vantu::Keyfall::UserDataModel;

// Starts from the game's own new-player data and appends entries by index, so the scores, stars
// and crowns are the same on each call. With 1,000 songs the scores run from 1000 to 7993, stars
// cycle 0 to 3, crowns 0 to 2, and every fifth song is also bought, 200 in all.
UserDataModel RecordOfSongs(int songs) {
    UserDataModel record = ProfileHelper::PrepareNewUserData();
    for (int i = 0; i < songs; ++i) {
        Vantu::Keyfall::ScoreItemModel s;
        s.itemName = "song_" + std::to_string(i);
        s.highestScore = 1000 + i * 7;
        s.highestStar = i % 4;
        s.highestCrown = i % 3;
        record.listHighscore.push_back(s);
        if (i % 5 == 0) record.listBoughtSongs.push_back(s.itemName);
    }
    return record;
}

// The process id keeps two runs at the same time apart, and `name` keeps the benchmarks of one run
// apart. The folder is emptied first because a benchmark function can be entered more than once
// per process. The caller deletes it when done.
std::filesystem::path Scratch(const char* name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("muvra-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_RecordText(benchmark::State& state) {
    UserDataModel record = RecordOfSongs(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Platform::Json::ToText(record);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecordText)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The text is made inside the timed loop, so the figure is serialising plus writing; set it
// against BM_RecordText to see the file's share.
void BM_SaveRecordFile(benchmark::State& state) {
    auto dir = Scratch("save");
    UserDataModel record = RecordOfSongs(static_cast<int>(state.range(0)));
    const std::string file = (dir / "player").string();
    for (auto _ : state) {
        // The record changes each round, so no save repeats the record of the round before.
        ++record.dataVersion;
        Platform::Storage::WriteFileAtomically(file, Platform::Json::ToText(record));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveRecordFile)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_UploadRecord(benchmark::State& state) {
    auto dir = Scratch("upload");
    std::string error;
    auto store = Platform::SqliteCloudStore::Open(dir, &error);
    Platform::CloudBackend::LoginResult login;
    // Logging in once, untimed, yields the player id under which every upload below is stored.
    store->LoginWithDevice("bench-device", true, login, error);
    UserDataModel record = RecordOfSongs(static_cast<int>(state.range(0)));
    std::map<std::string, int64_t> versions;
    for (auto _ : state) {
        ++record.dataVersion;
        if (!store->UpdateUserData(login.playerId,
                                   {{"profile", {Platform::Json::ToText(record), std::nullopt}}}, versions,
                                   error))
            state.SkipWithError(error.c_str());
    }
    // The store is let go before its folder is deleted, so the database is not removed from under
    // it.
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UploadRecord)->Arg(1000)->Unit(benchmark::kMicrosecond);

// From nothing to a ready profile: a fresh World (a launch), the device login, the cloud's keys, the
// "player" file and the cloud copy of "profile" read and settled.
void BM_LoginToReadyProfile(benchmark::State& state) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    auto dir = Scratch("login");
    // Storage and preferences are process-wide settings; pointing them into the scratch folder
    // keeps the run off the real player's files.
    Platform::Storage::SetWritablePath((dir / "data").string());
    Platform::PlayerPrefs::SetDirectory(dir / "prefs");
    // This must be the same id the store is seeded with below, or the timed login would reach
    // another player without the prepared record.
    Vantu::Keyfall::DeviceIdentifier::SetProvider(
        [] { return std::string("0123456789abcdef0123456789abcdef"); });
    const UserDataModel record = RecordOfSongs(static_cast<int>(state.range(0)));
    {
        // The cloud and the device already hold this player's record.
        std::string error;
        // The inner block closes this store before the loop's backend opens the same "cloud"
        // folder.
        auto store = Platform::SqliteCloudStore::Open(dir / "cloud", &error);
        Platform::CloudBackend::LoginResult login;
        store->LoginWithDevice("0123456789abcdef0123456789abcdef", true, login, error);
        std::map<std::string, int64_t> versions;
        store->UpdateUserData(login.playerId, {{"profile", {Platform::Json::ToText(record), std::nullopt}}},
                              versions, error);
        Platform::Storage::WriteFileAtomically((dir / "data" / "player").string(),
                                               Platform::Json::ToText(record));
        // The text table is on the device already: the launch does not go to the network for it.
        Platform::Storage::WriteFileAtomically((dir / "data" / "LocalizationData.csv").string(), "key,en\n");
    }
    int frames = 0;
    for (auto _ : state) {
        // Declared before the backend, which is built on its world, so that the backend is
        // destroyed first at the end of the round. Setup and teardown both count in the time.
        Platform::HeadlessHost host;
        Platform::LocalCloudBackend backend(host.world(), dir / "cloud");
        Platform::CloudBackend::SetCurrent(&backend);
        Vantu::Utils::MessageBus::Instance().Initialize();
        auto& services = host.world()
                             .CreateObject("PlatformServices")
                             .AddComponent<Vantu::Framework::PlatformServices::PlatformServices>();
        auto& profile = ProfileHelper::Instance();
        profile.Initialize({});
        bool ready = false;
        // The profile is loaded only from the login's callback, and the inner callback ends the
        // wait. Both refer to locals of this round and run while the host is stepped.
        services.LoginWithAuthService([&](bool) { profile.InitializeUserData([&](bool) { ready = true; }); });
        frames = 0;
        // The limit of 100 frames turns a login that never finishes into a reported error instead
        // of an endless loop.
        while (!ready && frames < 100) {
            host.Step();
            ++frames;
        }
        if (!ready) state.SkipWithError("the profile did not become ready");
        benchmark::DoNotOptimize(profile.CurrentDiamond());
        // The backend is a local of this round, so the global pointer is cleared before it goes
        // out of scope.
        Platform::CloudBackend::SetCurrent(nullptr);
    }
    // The count restarts each round, so this reports the last login, not a sum.
    state.counters["frames"] = frames;
    Vantu::Keyfall::DeviceIdentifier::SetProvider(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoginToReadyProfile)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
