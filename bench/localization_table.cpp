// Loading a 2,000-row, 3-language "LocalizationData.csv" and looking keys up in it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/localization/LocalizationManager.h"
#include "platform/Log.h"

using Vantu::Utils::LocalizationManager;

namespace {

std::string MakeTable(int rows) {
    std::string csv = "ID,english,vietnamese,japanese\r\n";
    for (int i = 0; i < rows; ++i) {
        std::string n = std::to_string(i);
        csv += "key_" + n + ",\"Text " + n + ", with a comma\",Văn bản " + n + ",テキスト" + n + "\r\n";
    }
    return csv;
}

const std::string& Table() {
    static const std::string csv = MakeTable(2000);
    return csv;
}

void BM_LoadLocalizationData2000Rows(benchmark::State& state) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    for (auto _ : state) {
        const auto& rows = LocalizationManager::LoadLocalizationData(Table());
        if (rows.size() != 2000) state.SkipWithError("table did not load");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Table().size()));
}
BENCHMARK(BM_LoadLocalizationData2000Rows)->Unit(benchmark::kMillisecond);

void BM_GetTranslationLastRow(benchmark::State& state) {
    LocalizationManager::LoadLocalizationData(Table());
    for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::GetTranslation("key_1999"));
}
BENCHMARK(BM_GetTranslationLastRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
