// Parsing a 10,000-song "store.csv" into the catalogue.
#include <benchmark/benchmark.h>

#include <string>

#include "content/catalogue/CSVReader.h"
#include "content/catalogue/StoreDataParser.h"

namespace {

// Writes one header and one row of 20 fields per song, ids from 1. Song 1 is in pack1, costs 1 % 7
// * 50 = 50 and needs 1 star; prices run from 0 to 300.
std::string MakeStore(int songs) {
    std::string csv =
        "ID,name,author,songURL,posterUrl,fileVersion,storeID,price,starsToUnlock,maxBPM,tickPerTile,"
        "speedModifier,baseSpeed,1crownSpeed,2crownSpeed,3crownSpeed,4crownSpeed,speedPerStar,type,"
        "TryWithAds\r\n";
    for (int i = 1; i <= songs; ++i) {
        std::string n = std::to_string(i);
        // The name is quoted, with a comma and doubled quotes inside, so the reader has to take
        // its slower quoted path. Splitting at each comma would give 21 fields instead of 20.
        csv += n + ",\"Song " + n + ", the \"\"long\"\" mix\",Composer " + n + ",pack" +
               std::to_string(i % 40) + "/song" + n + ".ogg,poster" + n + ",3,song" + n + "," +
               std::to_string(i % 7 * 50) + "," + std::to_string(i % 12) +
               ",128,48,1.25,1,1.1,1.2,1.3,1.45,0.1," + std::to_string(i % 4) + "," + std::to_string(i % 2) +
               "\r\n";
    }
    return csv;
}

// Built on the first call and kept until the process ends, so both benchmarks read the very same
// text.
const std::string& Store() {
    static const std::string csv = MakeStore(10000);
    return csv;
}

void BM_ReadStoreCsvRecords(benchmark::State& state) {
    for (auto _ : state) {
        // Summing the field counts uses each record, so the reading cannot be optimised away.
        size_t fields = 0;
        Vantu::Utils::CSVReader::LoadFromString(
            Store(), [&](int, std::vector<std::string>& line) { fields += line.size(); });
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Store().size()));
}
BENCHMARK(BM_ReadStoreCsvRecords)->Unit(benchmark::kMillisecond);

void BM_ParseStoreData10000Songs(benchmark::State& state) {
    for (auto _ : state) {
        // A new model for each pass keeps the songs of earlier passes from adding up, which the
        // check for exactly 10,000 relies on.
        Vantu::Keyfall::StoreDataModel store;
        auto result = Vantu::Keyfall::StoreDataParser::Parse(Store(), store);
        if (result != Vantu::Keyfall::StoreDataParser::Result::Parsed || store.listAllSongs.size() != 10000)
            state.SkipWithError("catalogue did not parse");
        benchmark::DoNotOptimize(store);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Store().size()));
}
BENCHMARK(BM_ParseStoreData10000Songs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
