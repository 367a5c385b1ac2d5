// The start, first scene to landing screen, with the project's own content (file:// cdn/): the game
// seconds it takes (the start-up steps' own waits and polls set their floor) and the real time of the
// work on top. Headless frames are stepped, so the waits cost no real time and the real time measured
// is the work itself: the target is under 200 ms. Both a first launch (the player taps the guest
// button) and a launch that logs in by itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "desktop/HeadlessGame.h"
#include "platform/Log.h"
#include "platform/storage/FileWriter.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
    std::random_device r;
    fs::path p = fs::temp_directory_path() / ("muvra-bench-start-" + std::to_string(r()));
    fs::create_directories(p);
    return p;
}

void Start(benchmark::State& state, bool firstLaunch) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    const fs::path root = FreshFolder();
    double gameSeconds = 0, realMs = 0;
    int runs = 0;
    int round = 0;
    for (auto _ : state) {
        Backends::HeadlessGame::Options o;
        // A first launch each time in its own folder; a later launch in the folder a first one left.
        o.data = (root / (firstLaunch ? "first" + std::to_string(round++) : std::string("kept"))).string();
        if (!firstLaunch && !fs::exists(o.data)) {
            Backends::HeadlessGame first(o);
            std::string why;
            first.RunUntilScene("NewSplashScreen", 5);
            first.Run(0.5);
            first.Tap("guestButton", why);
            first.RunUntilScene("Landing", 60);
        }
        Backends::HeadlessGame game(o);
        // The saves land behind the frames, as in the window game: the time is the frames' own work.
        game.host().SetLandSavesEachFrame(false);
        const auto began = std::chrono::steady_clock::now();
        const double gameBegan = game.gameSeconds();
        if (firstLaunch) {
            std::string why;
            game.RunUntilScene("NewSplashScreen", 5);
            if (!game.Tap("guestButton", why)) {
                state.SkipWithError(why.c_str());
                break;
            }
        }
        if (!game.RunUntilScene("Landing", 60)) {
            state.SkipWithError("the landing screen did not open");
            break;
        }
        realMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        gameSeconds += game.gameSeconds() - gameBegan;
        ++runs;
    }
    if (runs > 0) {
        state.counters["game_s"] = gameSeconds / runs;
        state.counters["real_ms"] = realMs / runs;
    }
    Platform::FileWriter::Flush();  // before the folder goes
    std::error_code ec;
    fs::remove_all(root, ec);
}

void BM_FirstLaunchToLanding(benchmark::State& state) {
    Start(state, true);
}
void BM_LaterLaunchToLanding(benchmark::State& state) {
    Start(state, false);
}

BENCHMARK(BM_FirstLaunchToLanding)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaterLaunchToLanding)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
