// One frame of a World of 500 sprites, a few moving behaviours, 50 routines, looping tweens and
// animators, with the render list built as a renderer would. Counts heap allocations per frame once
// warm (the target is zero).
#include <benchmark/benchmark.h>

#include <string>

#include "backends/headless/HeadlessHost.h"
#include "platform/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "support/AllocationCounter.h"

using namespace Platform;

namespace {
// Moves down 120 units a second, so a full trip of 1,800 units takes 15 seconds. Adding 1,800
// instead of setting a fixed top keeps the overshoot: a tile at -901 goes on from 899, and the
// tiles keep their spacing.
class Drifter : public Behaviour {
protected:
    void Update() override {
        Vector3 p = transform().localPosition();
        p.y -= 120 * Time::deltaTime();
        if (p.y < -900) p.y += 1800;
        transform().SetLocalPosition(p);
    }
};

class Ticker : public Behaviour {
public:
    int beats = 0;

protected:
    void Start() override { StartCoroutine(C_Beat()); }
    // Never finishes, so the number of running routines stays constant during the measurement. It
    // uses both kinds of wait, on time and on the next frame.
    Routine C_Beat() {
        while (true) {
            // The wait grows from 0.05 to 0.11 seconds over seven beats and then starts again at
            // 0.05.
            co_await WaitForSeconds(0.05f + 0.01f * (beats % 7));
            ++beats;
            co_await NextFrame();
        }
    }
};

// The renderer set in the constructor captures this, so a Scene must stay where it was built and
// not be copied or moved.
struct Scene {
    HeadlessHost host{1080, 1920, 60, 1};
    RenderList list;
    size_t drawn = 0;

    Scene() {
        World& world = host.world();
        auto& cam = world.CreateObject("camera").AddComponent<Camera>();
        // Half of the 1,920 height, so the view reaches from -960 to 960 and covers the tiles'
        // whole range of -900 to 900.
        cam.orthographicSize = 960;
        auto& board = world.CreateObject("board");
        for (int i = 0; i < 500; ++i) {
            std::string name = "tile";
            name += std::to_string(i);
            auto& o =
                board.AddChild(name).At({Random::Range(-500.0f, 500.0f), Random::Range(-900.0f, 900.0f)});
            o.AddComponent<SpriteRenderer>(Sprite("tile"), Vector2{60, 120}, Color::black(), i % 4);
            // These steps give 100 drifters, 50 tickers and 20 tiles with a tween and an animator.
            // As 10 and 25 are multiples of 5, each of those tiles drifts as well.
            if (i % 5 == 0) o.AddComponent<Drifter>();
            if (i % 10 == 0) o.AddComponent<Ticker>();  // 50 routines
            if (i % 25 == 0) {
                Tweens::Scale(o.transform(), 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo);
                auto& a = o.AddComponent<Animator>();
                a.AddState("Idle").AddState("Pop", 0.1f, "Idle").AddTransition("*", "Pop", "pop");
            }
        }
        world.SetRenderer([this](World& w) {
            list.Build(w);
            drawn = list.items().size();
        });
    }
};
}  // namespace

static void BM_WorldTick(benchmark::State& state) {
    Scene scene;
    scene.host.Step(120);  // warm: every pool and list has grown to its size
    MuvraTest::AllocationScope allocations;
    for (auto _ : state) {
        scene.host.Step();
        benchmark::DoNotOptimize(scene.drawn);
    }
    // Read before any counter is stored, as adding entries to the counters may itself allocate.
    const uint64_t made = allocations.count();
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["drawn"] = static_cast<double>(scene.drawn);
    state.counters["routines"] = scene.host.world().routines().runningCount();
}
BENCHMARK(BM_WorldTick)->Unit(benchmark::kMicrosecond);

// The world stands still during the loop, so this is the cost of building the list alone, without
// the tick that surrounds it in the benchmark above.
static void BM_RenderListBuild(benchmark::State& state) {
    Scene scene;
    scene.host.Step(10);
    for (auto _ : state) {
        scene.list.Build(scene.host.world());
        benchmark::DoNotOptimize(scene.list.items().data());
    }
}
BENCHMARK(BM_RenderListBuild)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
