// Long play on the game screen: a song of 2,000 tiles played to its end again and again by the perfect
// player, each time on to the results and back into the game, as replay does. What a run keeps after it ends
// (objects, behaviours, heap) piles up over a session, so the World and the heap after the last run must be
// what they were after the first.
//
// The test command plays 2 runs after the first; the soak plays 100 after ten:
//   MUVRA_SOAK_PASSES=100 ./build/debug/tests/tests_hardening --gtest_filter='LongPlay.*'
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/GameScreenFixture.h"
#include "platform/core/WorldCensus.h"

namespace MuvraTest {
namespace {

int Passes() {
    const char* text = std::getenv("MUVRA_SOAK_PASSES");
    const int passes = text ? std::atoi(text) : 0;
    return passes > 0 ? passes : 2;
}

// glibc keeps up to seven freed blocks of each small size (up to 1,032 bytes) for the thread that
// freed them and counts them as in use. Which ones it holds at a census depends on the frees just
// before it, and the sizes a run seldom asks for fill up only over many runs: kilobytes that look like
// growth with no object behind them (the soak ends within a hundred bytes of its start with that cache
// turned off: GLIBC_TUNABLES=glibc.malloc.tcache_count=0). Filling every size to its seven before a
// census makes that part the same at every census; what a run keeps still shows.
void FillTheCacheOfFreedBlocks() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    constexpr int kSizes = 64, kKept = 7;
    void* blocks[kSizes][kKept];
    for (int size = 0; size < kSizes; ++size)
        for (auto& block : blocks[size]) {
            block = std::malloc(24 + 16 * size);         // the largest request of each of the sizes kept
            asm volatile("" : : "g"(block) : "memory");  // not to be left out as unused
        }
    for (auto& ofOneSize : blocks)
        for (void* block : ofOneSize) std::free(block);
#endif
}

Platform::WorldCensus Census(const Platform::World& world) {
    FillTheCacheOfFreedBlocks();
    return Platform::WorldCensus::Of(world);
}

// The simulated player's fingers and frames in the test's own headless World.
class TestScriptHost : public Vantu::Keyfall::GameScriptHost {
public:
    explicit TestScriptHost(Platform::HeadlessHost& host) : GameScriptHost(host.world()), host_(host) {}
    void Frame() override { host_.Step(); }
    double FrameSeconds() const override { return host_.frameSeconds(); }
    bool Screenshot(std::string_view, std::string& where) override {
        where = "nothing to draw on";
        return false;
    }
    void MoveClock(double) override {}
    void SetNetwork(bool) override {}

private:
    Platform::HeadlessHost& host_;
};

class LongPlay : public GameScreenTest {
protected:
    std::string Top() const { return stack->Top() ? stack->Top()->sceneName() : std::string(); }
};

TEST_F(LongPlay, RunsOfALongSongLeaveTheWorldAndTheHeapAsTheyWere) {
    constexpr int kTiles = 2000;
    const int passes = Passes();
    const auto song = BuiltIn("long_song", 1, kTiles);
    TestScriptHost player(host);
    log.capturing = false;  // the log of hundreds of runs is not what is measured

    Platform::WorldCensus first, last;
    // The first runs make what the game keeps for the session (the held song, caches, pools reaching
    // their size: under 1 KiB over the first ten runs here); the runs after them must add nothing.
    const int warmUp = passes >= 50 ? 10 : 1;
    for (int run = 0; run < warmUp + passes; ++run) {
        Open(song);
        ASSERT_TRUE(UntilPrepared()) << "run " << run << ": the game screen did not prepare the run";
        std::string outcome;
        ASSERT_TRUE(player.Bot({}, outcome)) << "run " << run << ": " << outcome;
        ASSERT_EQ(player.lastRun().endReason, "passes") << "run " << run << ": " << outcome;
        ASSERT_GE(player.lastRun().tilesConsumed, kTiles) << "run " << run << ": " << outcome;
        // A run played to its end goes on to the results, from where replay opens the game again.
        for (int frame = 0; frame < 600 && Top() != Name(Scenes::NewResultUI); ++frame) host.Step();
        ASSERT_EQ(Top(), Name(Scenes::NewResultUI)) << "run " << run;
        (run == warmUp - 1 ? first : last) = Census(world());
    }
    std::printf("after run %d: %s\nafter run %d: %s\n", warmUp, first.Line().c_str(), warmUp + passes,
                last.Line().c_str());
    EXPECT_EQ(last.objects, first.objects);
    EXPECT_EQ(last.behaviours, first.behaviours);
#if !defined(__SANITIZE_ADDRESS__)
    // A little slack for containers that have not reached their final capacity yet. A run's tiles or
    // board left behind would be hundreds of KiB; 50 bytes kept by each of 100 runs goes past it.
    EXPECT_LT(static_cast<double>(last.heapBytes), static_cast<double>(first.heapBytes) + 4 * 1024)
        << "the heap grew by " << (static_cast<double>(last.heapBytes) - first.heapBytes) << " bytes";
#endif
}

}  // namespace
}  // namespace MuvraTest
