// The music kept on the board over a whole song on a sound card whose clock runs off the frame clock,
// as SDL's dummy driver and cheap devices do: the gap never grows past 16 ms, long frames are ridden
// out without touching the music, and only a stall of the sound card (or frames stopped for longer
// than the board may move in one) makes the music jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "meta/game/MusicDrift.h"
#include "platform/core/Time.h"

namespace {

using Vantu::Keyfall::MusicDrift;

struct Play {
    const char* name;
    double clock = 1;           // the sound card's clock against the frame clock
    double rate = 1;            // the board's rate through the song
    double block = 0;           // the card tells its position once per block this long (0: every frame)
    double jitter = 0;          // frames alternate this much shorter and longer than 1/60 s
    double longFrame = 0;       // a frame this long ...
    double longFrameEvery = 0;  // ... this often (seconds)
    double skipAt = -1;         // the card loses 0.3 s here
    double readingJitter = 0;   // each reading of the card off by up to this much either way
    double seconds = 180;
    int jumps = 0;  // what must come of it
    bool frameStalls = false;
};

void PrintTo(const Play& p, std::ostream* os) {
    *os << p.name;
}

// The board moves on the game's own smoothed frame clock, as the game screen's board does; the music
// plays on the card's clock at the rate asked for.
MusicDrift::Figures PlaySong(const Play& p) {
    MusicDrift drift;
    Platform::TimeState time;
    double music = 0, told = 0, sinceTold = 0, asked = p.rate, t = 0;
    uint64_t jitterState = 1;
    const int every = p.longFrameEvery > 0 ? static_cast<int>(p.longFrameEvery * 60) : 0;
    for (int n = 0; t < p.seconds; ++n) {
        double frame = 1.0 / 60 + (n % 2 ? p.jitter : -p.jitter);
        if (every > 0 && n > 0 && n % every == 0) frame = p.longFrame;
        const bool skip = p.skipAt >= 0 && t < p.skipAt && t + frame >= p.skipAt;
        t += frame;
        time.Advance(frame);
        music += frame * p.clock * asked;
        if (skip) music -= 0.3;
        sinceTold += frame;
        if (p.block <= 0 || sinceTold >= p.block) {
            told = music;
            sinceTold = p.block > 0 ? std::fmod(sinceTold, p.block) : 0;
        }
        MusicDrift::Frame f;
        f.together = true;
        f.boardSongSeconds = time.smoothDeltaTime * p.rate;
        f.musicSeconds = told;
        if (p.readingJitter > 0) {
            // A fixed sequence standing for the scheduling of the card's thread against the game's.
            jitterState = jitterState * 6364136223846793005ULL + 1442695040888963407ULL;
            const double unit = static_cast<double>(jitterState >> 11) / static_cast<double>(1ULL << 53);
            f.musicSeconds += (2 * unit - 1) * p.readingJitter;
        }
        f.boardOwedSeconds = (time.scaledTotal - time.smoothTotal) * p.rate;
        f.frameSeconds = frame;
        auto step = drift.Update(f);
        if (step.jump) music = told = step.jumpTo;
        asked = p.rate * step.rateFactor;
    }
    return drift.figures();
}

class MusicOnTheBoard : public testing::TestWithParam<Play> {};

TEST_P(MusicOnTheBoard, StaysWithin16MsOutsideStallsAndJumpsOnlyForOne) {
    const Play& p = GetParam();
    const auto f = PlaySong(p);
    EXPECT_LE(f.worstSeconds, 0.016) << "at " << f.worstAt << " s";
    EXPECT_LE(f.MedianSeconds(), 0.002);
    EXPECT_EQ(f.jumps, p.jumps);
    EXPECT_EQ(f.frameStalls > 0, p.frameStalls);
    if (p.jumps == 0) {
        EXPECT_GE(f.longestSeconds, p.seconds * p.rate - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, MusicOnTheBoard,
    testing::Values(
        Play{.name = "Exact"}, Play{.name = "FivePercentFast", .clock = 1.05},
        Play{.name = "FivePercentSlow", .clock = 0.95},
        Play{.name = "FastAtTheThirdStarsRate", .clock = 1.05, .rate = 1.2},
        Play{.name = "FastToldPerBlockOf1024", .clock = 1.05, .block = 1024 / 44100.0},
        Play{.name = "SlowToldPerBlockOf2048", .clock = 0.95, .block = 2048 / 44100.0},
        Play{.name = "FastToldPerBlockOf4096", .clock = 1.05, .rate = 1.2, .block = 4096 / 44100.0},
        Play{.name = "SlowWithJitteryFrames", .clock = 0.95, .block = 0.01, .jitter = 0.003},
        // Long frames leave the drawn board behind its clock for a few frames: a stall of
        // the frames, ridden out without a jump.
        Play{.name = "FastWithAFrameOf80MsEveryTenSeconds",
             .clock = 1.05,
             .block = 0.01,
             .longFrame = 0.08,
             .longFrameEvery = 10,
             .frameStalls = true},
        Play{.name = "SlowWithAFrameOf250MsEveryHalfMinute",
             .clock = 0.95,
             .block = 0.01,
             .longFrame = 0.25,
             .longFrameEvery = 30,
             .frameStalls = true},
        // The board moves at most a third of a second in a frame: a longer one leaves it
        // behind the music for good, and only a jump brings them together.
        Play{.name = "AFrameOfHalfASecondOnce",
             .clock = 1.05,
             .block = 0.01,
             .longFrame = 0.5,
             .longFrameEvery = 100,
             .seconds = 150,
             .jumps = 1,
             .frameStalls = true},
        Play{.name = "TheCardLosesAThirdOfASecond", .clock = 1.05, .skipAt = 30, .seconds = 60, .jumps = 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A reading that jitters by two milliseconds must not make the rate (and with it the pitch the key is
// kept against) wobble from frame to frame: the rate answers the gap smoothed.
TEST(MusicDrift, AJitteryReadingOfTheCardLeavesTheRateSteady) {
    const auto f = PlaySong(Play{.name = "", .clock = 0.95, .readingJitter = 0.002});
    EXPECT_LE(f.worstSeconds, 0.016);
    EXPECT_EQ(f.jumps, 0);
    EXPECT_LE(f.RateSwing(), 0.003) << "the rate swings " << f.RateSwing() * 100 << " % a frame";
}

TEST(MusicDrift, AStallOfTheCardIsToldApartFromDrift) {
    const auto f = PlaySong(Play{.name = "", .clock = 1.05, .skipAt = 30, .seconds = 60});
    EXPECT_EQ(f.musicStalls, 1);
    EXPECT_EQ(f.frameStalls, 0);
    EXPECT_GT(f.worstStallSeconds, 0.25);
    EXPECT_LE(f.worstSeconds, 0.016);
}

TEST(MusicDrift, TheLearntClockErrorIsKeptAcrossStretches) {
    MusicDrift drift;
    const double frame = 1.0 / 60;
    double music = 0, asked = 1;
    MusicDrift::Frame f;
    f.together = true;
    f.boardSongSeconds = frame;
    f.frameSeconds = frame;
    for (int i = 0; i < 60 * 60; ++i) {
        music += frame * 1.05 * asked;
        f.musicSeconds = music;
        asked = drift.Update(f).rateFactor;
    }
    EXPECT_NEAR(drift.learntError(), 1 / 1.05 - 1, 0.005);
    // A pause: the next stretch starts with the rate already corrected.
    f.together = false;
    EXPECT_NEAR(drift.Update(f).rateFactor, 1 / 1.05, 0.005);
}

}  // namespace
