// The home page's song list with a catalogue of 10,000 songs, built by the real scene data and
// controller: how long the list takes from "the catalogue is here" to a laid-out first screen, and what
// one frame costs while the list glides after a flick (update, layout, recycling; with the software
// renderer drawing it, in the second case), with a jump of thousands of songs every five seconds that
// binds every card again. The player has best results for half the songs. "worst_frame_ms" is the slowest
// frame of the run, to be set against the 16.7 ms of a 60 Hz frame; "cards" is how many card objects exist at
// the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "backends/headless/HeadlessHost.h"
#include "backends/sdl/render/Offscreen.h"
#include "content/posters/PostersContainer.h"
#include "content/posters/VinylPostersContainer.h"
#include "core/game/GameManager.h"
#include "meta/home/NewHomeSceneController.h"
#include "meta/landing/LandingSceneController.h"
#include "platform/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecycledList.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UICanvas.h"
#include "scenes/HomeScene.h"
#include "support/ReadyPlayer.h"
#include "support/ScriptedPosterDownloader.h"

namespace {

using namespace Platform;
using namespace Vantu::Keyfall;
using Clock = std::chrono::steady_clock;

std::shared_ptr<StoreDataModel> Catalogue(int songs) {
    auto store = std::make_shared<StoreDataModel>();
    store->listAllSongs.reserve(size_t(songs));
    for (int i = 0; i < songs; ++i) {
        SongDataModel s;
        s.ID = i + 1;
        s.storeID = "song_" + std::to_string(i);
        s.name = "Song number " + std::to_string(i);
        s.author = "Composer " + std::to_string(i % 97);
        s.posterURL = s.storeID;
        s.starsToUnlock = (i % 5) * 3;
        s.pricePrimary = 30 + i % 200;
        s.type = SongItemType(i % 4);
        store->listAllSongs.push_back(std::move(s));
    }
    return store;
}

// Best results for every other song: a player deep into the catalogue, whose cards each look theirs up.
std::vector<ScoreItemModel> Results(int songs) {
    std::vector<ScoreItemModel> out;
    for (int i = 0; i < songs; i += 2) {
        ScoreItemModel s;
        s.itemName = "song_" + std::to_string(i);
        s.highestScore = 1000 + i;
        s.highestStar = i % 4;
        s.highestCrown = i % 7 == 0 ? 1 : 0;
        out.push_back(std::move(s));
    }
    return out;
}

// The home page of the landing screen, alone on a 9:16 canvas.
struct Home {
    explicit Home(int songs) : player(50, 20, Results(songs)) {
        // Posters never arrive: the cards keep their default looks.
        PostersContainer::Instance().SetDownloader(&posters);
        VinylPostersContainer::Instance().SetDownloader(&posters);
        GameManager::Instance().storeData = Catalogue(songs);
        GameManager::Instance().sessionData = std::make_shared<SessionDataModel>();
        root = &UICanvas::Create(host.world(), "Landing");
        auto& landing = root->gameObject().AddComponent<LandingSceneController>();
        auto& page = root->Child("tabHome").Anchored(Anchor::Stretch).Margins(40, 180, 40, 200);
        home = &HomeScene::Build(page, landing);
    }
    ~Home() {
        GameManager::Instance().storeData = nullptr;
        GameManager::Instance().sessionData = nullptr;
        PostersContainer::Instance().SetDownloader(nullptr);
        VinylPostersContainer::Instance().SetDownloader(nullptr);
    }
    ScrollView& scroll() { return *home->songContainer->gameObject().GetComponentInParent<ScrollView>(); }

    HeadlessHost host;
    MuvraTest::ReadyPlayer player;
    MuvraTest::ScriptedPosterDownloader posters;
    RectTransform* root = nullptr;
    NewHomeSceneController* home = nullptr;
};

void BM_HomeListBuild(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<Home>(int(state.range(0)));
        state.ResumeTiming();
        const auto start = Clock::now();
        home->host.Step(2);  // the page starts, builds its list and lays the first screen out
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.PauseTiming();
        if (!home->home->listBuilt()) state.SkipWithError("the list was not built");
        state.counters["cards"] = home->home->songContainer->createdCount();
        home.reset();
        state.ResumeTiming();
    }
    state.counters["worst_build_ms"] = worst;
}
BENCHMARK(BM_HomeListBuild)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void Scroll(benchmark::State& state, bool draw) {
    Log::SetConsoleLevel(LogLevel::Error);
    Home home(10000);
    home.host.Step(3);
    std::unique_ptr<Offscreen> screen;
    if (draw) {
        screen = std::make_unique<Offscreen>(540, 960);
        screen->Render(home.host.world());  // the renderer's first frame makes its glyphs and looks
    }
    double worst = 0;
    int frame = 0;
    for (auto _ : state) {
        // Every five seconds the list jumps thousands of songs (every card is bound again at once);
        // in between, a flick every second glides it on and slows down.
        if (frame % 300 == 299) home.scroll().SetOffset({0, float((frame * 7919) % 2'000'000)});
        if (frame++ % 60 == 0) {
            home.scroll().BeginDrag();
            home.scroll().Drag({0, 200}, 1.0f / 60);
            home.scroll().Drag({0, 200}, 1.0f / 60);
            home.scroll().EndDrag();
        }
        const auto start = Clock::now();
        home.host.Step();
        if (screen) screen->Render(home.host.world());
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["cards"] = home.home->songContainer->createdCount();
    state.counters["scrolled_rows"] = home.home->songContainer->RowAt(home.scroll().offset().y);
}

void BM_HomeListScrollFrame(benchmark::State& state) {
    Scroll(state, false);
}
BENCHMARK(BM_HomeListScrollFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_HomeListScrollFrameDrawn(benchmark::State& state) {
    Scroll(state, true);
}
BENCHMARK(BM_HomeListScrollFrameDrawn)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
BENCHMARK_MAIN();
