// Replays: what recording costs a frame (the journal's work on a busy frame: two touches and the frame
// itself, with the allocations counted), what a minute of play takes on disk for each kind of player,
// and how fast a replay plays back headless on the bare board (minutes of play per second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "gameplay/replay/ReplayCheck.h"
#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "platform/Log.h"
#include "support/AllocationCounter.h"
#include "support/ReplayBoard.h"
#include "support/ShippedSongs.h"

namespace {
using namespace Vantu::Keyfall;
namespace fs = std::filesystem;

const fs::path KEPT = fs::path(MUVRA_SOURCE_DIR) / "tests" / "replay" / "recorded";

ReplayHeader Header() {
    ReplayHeader h;
    h.storeID = "ode_to_joy";
    h.screenWidth = 1080;
    h.screenHeight = 1920;
    h.frameSeconds = 1.0 / 60;
    return h;
}

// A frame of busy play through the real input state: a finger down on a tile and another lifted,
// then the frame begun. `recording`: with the recorder as its journal.
void RecordFrame(benchmark::State& state, bool recording) {
    Platform::InputState input;
    // A recorder reserves an hour's worth of such frames; a full one is replaced outside the timing.
    constexpr size_t RESERVE = 4u << 20;
    auto recorder = std::make_unique<ReplayRecorder>(Header(), RESERVE);
    if (recording) recorder->Attach(input);
    float y = 200;
    uint64_t allocations = 0, frames = 0, bytes = 0;
    for (auto _ : state) {
        MuvraTest::AllocationScope scope;
        y = y > 1800 ? 200 : y + 13.25f;
        input.TouchDown(1, {412.5f, y});
        input.TouchUp(2, {700.25f, y - 300});
        input.BeginFrame(1.0 / 60);
        allocations += scope.count();
        ++frames;
        if (recorder->bytes().size() > RESERVE - 64) {
            state.PauseTiming();
            bytes += recorder->bytes().size();
            recorder = std::make_unique<ReplayRecorder>(Header(), RESERVE);
            if (recording) recorder->Attach(input);
            state.ResumeTiming();
        }
    }
    bytes += recorder->bytes().size();
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
void BM_BusyFrameRecorded(benchmark::State& state) {
    RecordFrame(state, true);
}
void BM_BusyFrameNotRecorded(benchmark::State& state) {
    RecordFrame(state, false);
}
BENCHMARK(BM_BusyFrameRecorded);
BENCHMARK(BM_BusyFrameNotRecorded);

// The kept replays (every shipped song, three players, three screens), summed per player.
void BM_BytesPerMinuteOfPlay(benchmark::State& state) {
    std::map<std::string, std::pair<double, double>> perPlayer;  // bytes, minutes
    for (auto _ : state) {
        perPlayer.clear();
        for (const auto& entry : fs::directory_iterator(KEPT)) {
            const std::string bytes = MuvraTest::ReadBytes(entry.path());
            auto replay = ReplayFile::Read(bytes);
            if (!replay) {
                state.SkipWithError("a kept replay does not read");
                return;
            }
            auto& [b, minutes] = perPlayer[replay->header.player];
            b += static_cast<double>(bytes.size());
            minutes += replay->Seconds() / 60;
        }
    }
    for (const auto& [player, sums] : perPlayer)
        state.counters[player + "_bytes_per_minute"] = sums.first / sums.second;
}
BENCHMARK(BM_BytesPerMinuteOfPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

// The longest kept replay of the perfect player checked headless from its bytes to its summary.
void BM_HeadlessReplay(benchmark::State& state) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    const auto songs = MuvraTest::ShippedSongs();
    std::string best, document;
    const SongDataModel* record = nullptr;
    double seconds = 0;
    for (const auto& song : songs) {
        const fs::path path = KEPT / (song.record.storeID + "_perfect_9x16.mvr");
        const std::string bytes = MuvraTest::ReadBytes(path);
        auto replay = ReplayFile::Read(bytes);
        if (replay && replay->Seconds() > seconds) {
            seconds = replay->Seconds();
            best = bytes;
            document = MuvraTest::ReadBytes(song.document);
            record = &song.record;
        }
    }
    if (best.empty()) {
        state.SkipWithError("no kept replays (tests/replay/recorded)");
        return;
    }
    const auto board = MuvraTest::BareReplayBoard();
    for (auto _ : state) {
        auto verdict = ReplayCheck::Run(best, document, record, board);
        if (!verdict.matches()) state.SkipWithError("the replay did not come to its summary");
    }
    state.counters["play_seconds"] = seconds;
    state.counters["play_minutes_per_second"] =
        benchmark::Counter(seconds / 60, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
