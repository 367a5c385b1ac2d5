// Loading a 2,000-row, 3-language "LocalizationData.csv" and looking keys up in it.
#include <benchmark/benchmark.h>

#include <string>

#include <vector>

#include "core/localization/LocalizationManager.h"
#include "platform/Log.h"
#include "platform/ui/TextTable.h"

using Vantu::Utils::LocalizationManager;

namespace {

// Writes a heading line and then one line for each row, ended by CRLF. The English text is quoted
// because it contains a comma: row 7 is key_7,"Text 7, with a comma",Văn bản 7,テキスト7, which is
// four fields and not five.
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
        // The text has 2,001 lines; the heading is not counted as a row.
        if (rows.size() != 2000) state.SkipWithError("table did not load");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Table().size()));
}
BENCHMARK(BM_LoadLocalizationData2000Rows)->Unit(benchmark::kMillisecond);

void BM_GetTranslationLastRow(benchmark::State& state) {
    // GetTranslation takes no table, so it answers from what was loaded last; each lookup
    // benchmark loads its own first. Rows are numbered from 0, which makes key_1999 the last.
    LocalizationManager::LoadLocalizationData(Table());
    for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::GetTranslation("key_1999"));
}
BENCHMARK(BM_GetTranslationLastRow)->Unit(benchmark::kMicrosecond);

// Every row in turn, in a scattered order: no row is cheaper than another, and none stays in cache.
std::vector<std::string> ScatteredKeys(int rows) {
    std::vector<std::string> keys;
    // 1237 and 2000 have no common factor, so each of the 2,000 rows comes up exactly once: 0,
    // 1237, 474, 1711 and so on. A row count divisible by 1237 would repeat keys.
    for (int i = 0; i < rows; ++i) keys.push_back("key_" + std::to_string((i * 1237) % rows));
    return keys;
}

void BM_GetTranslationAnyRow(benchmark::State& state) {
    LocalizationManager::LoadLocalizationData(Table());
    // The keys are made beforehand, so building strings is not part of the lookup time.
    const auto keys = ScatteredKeys(2000);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LocalizationManager::GetTranslation(keys[i]));
        // Starts again at the first key after the last, as the run may need more lookups than
        // there are keys.
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_GetTranslationAnyRow)->Unit(benchmark::kMicrosecond);

// The UI toolkit's table of the same size, looked up the same way.
void BM_TextTableGetAnyRow(benchmark::State& state) {
    std::string csv = "KEY,English,Vietnamese,Japanese\r\n";
    for (int i = 0; i < 2000; ++i) {
        std::string n = std::to_string(i);
        csv += "key_" + n + ",\"Text " + n + ", with a comma\",Văn bản " + n + ",テキスト" + n + "\r\n";
    }
    Platform::TextTable table;
    if (!table.Load(csv)) state.SkipWithError("table did not load");
    // Picks the column by its heading, before the timing starts.
    table.SetLanguage("Vietnamese");
    const auto keys = ScatteredKeys(2000);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Get(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_TextTableGetAnyRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
