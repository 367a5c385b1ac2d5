// The download cache's own costs per download: the cache name of an address, reading and writing the
// database file of a used cache from 1,000 to 64,000 entries (both must grow linearly), the game's
// whole read at start, and what one finished download costs the frame (target: 0.1 ms at 64,000).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/files/AssetDownloader.h"
#include "content/files/CacheFileNames.h"
#include "content/files/DownloadedAssetDatabase.h"
#include "content/files/FileUtilities.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Storage.h"

using Vantu::Utils::AssetDownloader;
using Vantu::Utils::CacheFileNames;
using Vantu::Utils::DownloadedAssetDatabase;

static void CacheNameOfAnAddress(benchmark::State& state) {
    // The address holds spaces and letters of more than one UTF-8 byte, so the name is made from
    // more than plain ASCII.
    std::string url = "http://127.0.0.1:8080/songs/nhac-tre/Đường Về Nhà - Bản Phối Mới.mp3";
    // Arg(0) gives false and Arg(1) gives true, so the two cases time both values of the flag on
    // the same address.
    bool hide = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(CacheFileNames::ForAddress(url, hide));
}
BENCHMARK(CacheNameOfAnAddress)->Arg(0)->Arg(1);

static DownloadedAssetDatabase Database(int entries) {
    DownloadedAssetDatabase db;
    for (int i = 0; i < entries; ++i) {
        // The number makes each key different, so the database holds exactly as many assets as
        // asked for; ReadDatabaseFile checks its result against that count.
        std::string key = "http://127.0.0.1:8080/posters/poster" + std::to_string(i) + ".png";
        db.assets[key] = {key, "/home/player/.local/share/muvra/poster" + std::to_string(i) + ".png", "", 3,
                          "2026-12-23T07:00:00Z"};
    }
    return db;
}

static void ReadDatabaseFile(benchmark::State& state) {
    std::string text = Platform::Json::ToText(Database(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto db = DownloadedAssetDatabase::FromText(text);
        // A failed read is caught before the size is looked at, and a database with too few or too
        // many entries counts as a failure too.
        if (!db || db->assets.size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("did not read");
        benchmark::DoNotOptimize(db);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // The entry count is the N against which Complexity(oN) fits the times of the four sizes.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadDatabaseFile)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

static void WriteDatabaseFile(benchmark::State& state) {
    // Built once, outside the loop, so that only the conversion to text is timed.
    auto db = Database(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Platform::Json::ToText(db));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WriteDatabaseFile)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The journal form the game writes now, read bare (no path checks).
static void ReadJournalFile(benchmark::State& state) {
    std::string text = Database(static_cast<int>(state.range(0))).ToIndexText();
    for (auto _ : state) {
        auto db = DownloadedAssetDatabase::FromText(text);
        if (!db || db->assets.size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("did not read");
        benchmark::DoNotOptimize(db);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadJournalFile)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

namespace {
// A writable folder of its own holding a used cache's database of `entries` entries.
struct UsedCache {
    explicit UsedCache(int entries) {
        folder = std::filesystem::temp_directory_path() / ("muvra-bench-cache-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Platform::Storage::SetWritablePath(folder.string());
        DownloadedAssetDatabase db;
        for (int i = 0; i < entries; ++i) {
            std::string key = "http://127.0.0.1:8080/posters/poster" + std::to_string(i) + ".png";
            db.assets[key] = {key, "poster" + std::to_string(i) + ".png", "", 3, "2026-12-23T07:00:00Z"};
        }
        std::ofstream(folder / AssetDownloader::DATABASE_FILE, std::ios::binary) << db.ToIndexText();
        AssetDownloader::Reload();
    }
    ~UsedCache() {
        Platform::FileWriter::Flush();
        AssetDownloader::Reload();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};
}  // namespace

// The game's read at start: the file, the entries, every path checked against the folder.
static void StartReadsTheDatabase(benchmark::State& state) {
    UsedCache cache(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A start begins with nothing in memory: the last round's entries go untimed.
        state.PauseTiming();
        AssetDownloader::Reload();
        state.ResumeTiming();
        AssetDownloader::Initialize();
        if (AssetDownloader::db.assets.size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("did not read");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StartReadsTheDatabase)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// What one finished poster download costs the frame in a cache of N entries: a free cache name found,
// the poster (30 KB) and the database's new line handed to the writer thread, the entry kept. The
// writer's own work runs beside it (landed, untimed, every 256 downloads).
static void FinishedDownloadOnTheFrame(benchmark::State& state) {
    UsedCache cache(static_cast<int>(state.range(0)));
    AssetDownloader::Initialize();
    const std::vector<uint8_t> poster(30 * 1024, 7);
    int n = 0;
    for (auto _ : state) {
        const std::string url = "http://127.0.0.1:8080/new/poster" + std::to_string(n) + ".png";
        const std::string path =
            AssetDownloader::CachePathFor(CacheFileNames::ForAddress(url, false), url, url);
        Vantu::Utils::FileUtilities::SaveFile(poster, path, true);
        AssetDownloader::Remember(url, {url, path, "", 3, "2026-12-23T07:00:00Z"});
        if (++n % 256 == 0) {
            state.PauseTiming();
            Platform::FileWriter::Flush();
            state.ResumeTiming();
        }
    }
    state.counters["entries"] = static_cast<double>(AssetDownloader::db.assets.size());
}
BENCHMARK(FinishedDownloadOnTheFrame)
    ->Arg(16000)
    ->Arg(64000)
    ->Iterations(4096)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
