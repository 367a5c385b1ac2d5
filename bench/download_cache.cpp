// The download cache's own costs per download: the cache name of an address, and reading and
// writing the database file of a used cache, from 1,000 to 64,000 entries: both must grow linearly.
#include <benchmark/benchmark.h>

#include "content/files/CacheFileNames.h"
#include "content/files/DownloadedAssetDatabase.h"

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

BENCHMARK_MAIN();
