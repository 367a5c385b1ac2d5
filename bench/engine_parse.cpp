// Reading a 5,000-tile document, the size of a long song's tile list.
#include <benchmark/benchmark.h>

#include "content/tiles/SaveBinarySongDataSystem.h"
#include "support/TileDocumentBuilder.h"

namespace {

std::string FiveThousandTiles() {
    MuvraTest::TileDocumentBuilder b("long-song", 3);
    for (int i = 0; i < 5000; ++i) {
        if (i % 7 == 3)
            b.Long(192);
        else if (i % 11 == 5)
            b.Dual().Dual(), ++i;
        else
            b.Normal();
    }
    return b.Text();
}

void BM_ParseTileDocument(benchmark::State& state) {
    const std::string text = FiveThousandTiles();
    for (auto _ : state) {
        auto doc = Vantu::Keyfall::SaveBinarySongDataSystem::ParseDocument(text);
        if (!doc || doc->titledata.size() < 5000) state.SkipWithError("the document did not read");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseTileDocument)->Unit(benchmark::kMillisecond);

void BM_WriteTileDocument(benchmark::State& state) {
    auto doc = *Vantu::Keyfall::SaveBinarySongDataSystem::ParseDocument(FiveThousandTiles());
    for (auto _ : state)
        benchmark::DoNotOptimize(Vantu::Keyfall::SaveBinarySongDataSystem::WriteDocument(doc));
}
BENCHMARK(BM_WriteTileDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
