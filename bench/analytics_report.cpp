// What one analytics report costs the frame's thread as the local analytics files grow: the run-end
// report (song_over, star_in and crown_in, each to the sinks it goes to) after 0 up to 100,000 earlier
// reports. The writers append behind the frame and rotate the files at their limit, so the cost stays
// flat and the files bounded: the counters show the reports refused and the bytes on disk.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backends/headless/HeadlessHost.h"
#include "backends/local/LocalEngineAnalytics.h"
#include "backends/local/LocalMobileAnalytics.h"
#include "backends/local/LocalPlayerEventLog.h"
#include "platform/Log.h"
#include "reporting/analytics/AnalyticsHelper.h"
#include "support/TempDirectory.h"

namespace {

using Vantu::Utils::AnalyticsHelper;

struct Sinks {
    explicit Sinks(Platform::World& world) : backend(world, dir.path()) {}
    void Flush() {
        engine.Flush();
        backend.Flush();
        mobile.Flush();
    }
    double Bytes() const {
        std::uintmax_t total = 0;
        std::error_code ec;
        for (auto& entry : std::filesystem::directory_iterator(dir.path(), ec)) total += entry.file_size(ec);
        return static_cast<double>(total);
    }
    MuvraTest::TempDirectory dir;
    Platform::LocalEngineAnalytics engine{dir.path()};
    Platform::LocalPlayerEventLog backend;
    Platform::LocalMobileAnalytics mobile{dir.path()};
};

// Between batches the writers catch up and a frame passes (which answers the backend's events), as
// between the reports of real play; only the reports themselves are timed.
constexpr int BATCH = 100;

void RunEndReport(benchmark::State& state) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);  // the backend's " Success" lines
    Platform::HeadlessHost host;
    Sinks sinks(host.world());
    auto& helper = AnalyticsHelper::Instance();
    helper.SetServices(&sinks.engine, &sinks.backend, &sinks.mobile);
    int refused = 0;
    const int tap = Platform::Log::AddTap([&refused](Platform::LogLevel level, std::string_view) {
        refused += level == Platform::LogLevel::Error;
    });

    const auto earlier = state.range(0);
    for (int64_t i = 0; i < earlier; ++i) {
        helper.LogSongFinished("Canon", 150, 2, 1, 100, 20, 300);
        if (i % BATCH == BATCH - 1) {
            sinks.Flush();
            host.Step();
        }
    }
    sinks.Flush();
    host.Step();

    int64_t reports = 0;
    for (auto _ : state) {
        helper.LogSongFinished("Canon", 150, 2, 1, 100, 20, 300);
        if (++reports % BATCH == 0) {
            state.PauseTiming();
            sinks.Flush();
            host.Step();
            state.ResumeTiming();
        }
    }
    sinks.Flush();
    host.Step();
    state.SetItemsProcessed(reports);
    state.counters["refused"] = refused;
    state.counters["files_kB"] = sinks.Bytes() / 1024;
    Platform::Log::RemoveTap(tap);
    helper.SetServices(nullptr, nullptr, nullptr);
}
BENCHMARK(RunEndReport)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
