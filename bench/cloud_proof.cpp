// What a proven score costs the cloud service: one post of a song's score with the replay of its run,
// handled whole (the request read, the replay's Base64 decoded, the run replayed on a fresh bare
// board and its score compared, the value stored), for the shortest and the longest shipped song
// played through three passes by a perfect player; and the same post without the replay check, the
// bounds alone, for the difference.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "backends/cloud-server/ServerSecret.h"
#include "backends/local/SqliteCloudStore.h"
#include "cloud/CloudService.h"
#include "cloud/ReplayVerifier.h"
#include "cloud/SongShelf.h"
#include "gameplay/replay/BareBoard.h"
#include "platform/Log.h"
#include "platform/net/Base64.h"
#include "support/RecordedRun.h"
#include "support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Proof {
    MuvraTest::TempDirectory dir;
    std::optional<Cloud::SongShelf> shelf;
    std::unique_ptr<Platform::SqliteCloudStore> store;
    Cloud::SessionTokens tokens{[](std::string_view m) { return Backends::HmacSha256Hex("bench", m); }, 3600};
    Cloud::BoundVerifier bounds{{}, 100000000};
    std::optional<Cloud::ReplayVerifier> replays;
    std::optional<Cloud::CloudService> service;
    std::string player, token;
    std::vector<std::pair<std::string, MuvraTest::RecordedRun>> runs;  // shortest song first, then longest

    Proof() {
        const fs::path source = MUVRA_SOURCE_DIR;
        shelf = Cloud::SongShelf::Load({source / "cdn", source / "assets" / "songs"}, nullptr);
        if (!shelf) return;
        store = Platform::SqliteCloudStore::OpenFile(dir.path() / "cloud.sqlite", {});
        replays.emplace(bounds, *shelf, Vantu::Keyfall::BareReplayBoard());
        Cloud::CloudService::Options options;
        options.requestsPerSecond = 0;
        service.emplace(*store, tokens, *replays, options, [] { return 1.0e9; });
        auto login = Json::parse(service
                                     ->Handle({"POST", "/v1/login/device", "",
                                               R"({"deviceId":"bench","create":true})", "", "127.0.0.1"})
                                     .body);
        player = login["playerId"];
        token = login["token"];
        for (const auto& [id, song] : shelf->songs()) {
            auto run = MuvraTest::RecordRun(song.document, &song.record, "perfect", 1080, 1920);
            if (run.error.empty()) runs.emplace_back(id, std::move(run));
        }
        std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
            return a.second.summary.simSeconds < b.second.summary.simSeconds;
        });
        if (runs.size() > 2) runs.erase(runs.begin() + 1, runs.end() - 1);
    }
    std::string Body(size_t which, bool withReplay) const {
        const auto& [id, run] = runs[which];
        const std::string stat = Cloud::ReplayVerifier::SCORE_PREFIX + id;
        Json body{{"values", {{stat, run.summary.score}}}};
        if (withReplay) body["replays"][stat] = Platform::ToBase64(run.replay);
        return body.dump();
    }
};

Proof& Shared() {
    static Proof proof;
    return proof;
}

// state.range(0): 0 the shortest song, 1 the longest; range(1): 1 the replay checked, 0 the bounds alone.
void BM_PostProvenScore(benchmark::State& state) {
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    auto& proof = Shared();
    if (!proof.shelf || proof.runs.size() < 2) {
        state.SkipWithError("the content is not built");
        return;
    }
    const size_t which = static_cast<size_t>(state.range(0));
    const bool checked = state.range(1) != 0;
    Cloud::CloudService::Options options;
    options.requestsPerSecond = 0;
    Cloud::CloudService bare(*proof.store, proof.tokens, proof.bounds, options, [] { return 1.0e9; });
    Cloud::CloudService& service = checked ? *proof.service : bare;
    const Cloud::HttpCall call{"POST",
                               "/v1/players/" + proof.player + "/statistics",
                               "",
                               proof.Body(which, checked),
                               "Bearer " + proof.token,
                               "127.0.0.1"};
    for (auto _ : state) {
        auto answer = service.Handle(call);
        if (answer.status != 200) {
            state.SkipWithError(answer.body.c_str());
            return;
        }
    }
    const auto& run = proof.runs[which].second;
    state.SetLabel(proof.runs[which].first);
    state.counters["played_s"] = run.summary.simSeconds;
    state.counters["replay_bytes"] = static_cast<double>(run.replay.size());
}
BENCHMARK(BM_PostProvenScore)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"song", "replayed"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
