// The music kept on the board over a whole song on a sound card whose clock runs off the frame clock,
// as SDL's dummy driver and cheap devices do: the gap never grows past 16 ms, and only a stall makes
// the music jump.
#include <gtest/gtest.h>

#include <cmath>

#include "meta/game/MusicDrift.h"

namespace {

using Vantu::Keyfall::MusicDrift;

// Three minutes at 60 frames a second: the board moves a frame's worth of song at `rate`, the music
// as the device plays it (`clock` × the rate asked for), its position told once per mixed block of
// `block` seconds (0: every frame), as a sound card tells it.
MusicDrift::Figures PlaySong(double clock, double rate, double block = 0, double seconds = 180,
                             double stallAt = -1) {
    MusicDrift drift;
    const double frame = 1.0 / 60;
    double music = 0, told = 0, sinceTold = 0;
    double asked = rate;
    for (double t = 0; t < seconds; t += frame) {
        music += frame * clock * asked;
        if (stallAt >= 0 && std::abs(t - stallAt) < frame / 2) music -= 0.3;  // the device lost 0.3 s
        sinceTold += frame;
        if (block <= 0 || sinceTold >= block) {
            told = music;
            sinceTold = 0;
        }
        auto step = drift.Update(true, frame * rate, told);
        if (step.jump) music = told = step.jumpTo;
        asked = rate * step.rateFactor;
    }
    return drift.figures();
}

struct ClockCase {
    const char* name;
    double clock;
    double rate;
    double block;
};
class MusicOnTheBoard : public testing::TestWithParam<ClockCase> {};

TEST_P(MusicOnTheBoard, StaysWithin16MsForAWholeSong) {
    const auto f = PlaySong(GetParam().clock, GetParam().rate, GetParam().block);
    EXPECT_LE(f.worstSeconds, 0.016);
    EXPECT_LE(f.MedianSeconds(), 0.002);
    EXPECT_EQ(f.jumps, 0) << "a drift was closed by a jump, not by the rate";
    EXPECT_GE(f.longestSeconds, 179);
}

INSTANTIATE_TEST_SUITE_P(Clocks, MusicOnTheBoard,
                         testing::Values(ClockCase{"Exact", 1.0, 1.0, 0},
                                         ClockCase{"FivePercentFast", 1.05, 1.0, 0},
                                         ClockCase{"FivePercentSlow", 0.95, 1.0, 0},
                                         ClockCase{"FastAtTheThirdStarsRate", 1.05, 1.2, 0},
                                         ClockCase{"FastToldPerBlockOf1024", 1.05, 1.0, 1024 / 44100.0},
                                         ClockCase{"SlowToldPerBlockOf2048", 0.95, 1.0, 2048 / 44100.0},
                                         ClockCase{"FastToldPerBlockOf4096", 1.05, 1.2, 4096 / 44100.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicDrift, AStallMakesTheMusicJumpOnceAndThenFollowsAgain) {
    const auto f = PlaySong(1.05, 1.0, 0, 60, 30);
    EXPECT_EQ(f.jumps, 1);
    EXPECT_GT(f.worstSeconds, 0.1);  // the stall itself is measured
    EXPECT_LE(f.MedianSeconds(), 0.002);
}

TEST(MusicDrift, TheLearntClockErrorIsKeptAcrossStretches) {
    MusicDrift drift;
    const double frame = 1.0 / 60;
    double music = 0, asked = 1;
    for (int i = 0; i < 60 * 60; ++i) {
        music += frame * 1.05 * asked;
        asked = drift.Update(true, frame, music).rateFactor;
    }
    EXPECT_NEAR(drift.learntError(), 1 / 1.05 - 1, 0.005);
    // A pause: the next stretch starts with the rate already corrected.
    EXPECT_NEAR(drift.Update(false, 0, music).rateFactor, 1 / 1.05, 0.005);
}

}  // namespace
