// The drawn posters: the same song gives the same bytes, songs get motifs of their own, the title
// wraps into the poster's width and is written over the band at the bottom.
#include "content/posters/PosterArt.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Vantu::Keyfall::PosterArt;

// Every character a box of the line's height and half as wide, fully covered.
PosterArt::TextMask Boxes(const std::string& text, bool, int size) {
    PosterArt::TextMask m;
    m.width = int(text.size()) * size / 2;
    m.height = size;
    m.alpha.assign(size_t(m.width) * m.height, 255);
    return m;
}

int Measure(const std::string& text, int size) {
    return int(text.size()) * size / 2;
}

TEST(PosterArt, TheSameSongGivesTheSameBytes) {
    auto a = PosterArt::Draw("ode_to_joy", "Ode to Joy", "Ludwig van Beethoven", 64, Boxes);
    auto b = PosterArt::Draw("ode_to_joy", "Ode to Joy", "Ludwig van Beethoven", 64, Boxes);
    EXPECT_EQ(a.rgba, b.rgba);
    auto other = PosterArt::Draw("fur_elise", "Für Elise", "Ludwig van Beethoven", 64, Boxes);
    EXPECT_NE(a.rgba, other.rgba);
}

TEST(PosterArt, SongsGetEveryMotif) {
    std::set<PosterArt::Motif> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(PosterArt::MotifOf("song_" + std::to_string(i), "Song " + std::to_string(i)));
    EXPECT_EQ(int(seen.size()), PosterArt::MOTIF_COUNT);
}

TEST(PosterArt, WritesTheTextsInWhiteOverTheBottomBand) {
    const int n = 100;
    auto without = PosterArt::Draw("s", "Title", "Composer", n, nullptr);
    auto with = PosterArt::Draw("s", "Title", "Composer", n, Boxes);
    auto pixel = [n](const PosterArt::Pixels& p, int x, int y) { return &p.rgba[(size_t(y) * n + x) * 4]; };
    // The title's first box sits on the left margin above the composer line.
    const uint8_t* title = pixel(with, 8, n - 7 - 7 - 5);
    EXPECT_EQ(title[0], 255);
    EXPECT_EQ(title[1], 255);
    EXPECT_EQ(title[2], 255);
    // The top of the poster is the motif alone.
    EXPECT_EQ(std::vector<uint8_t>(pixel(with, 0, 0), pixel(with, 0, 10)),
              std::vector<uint8_t>(pixel(without, 0, 0), pixel(without, 0, 10)));
}

struct WrapCase {
    const char* name;
    const char* title;
    std::vector<std::string> lines;
    int size;
};
class PosterTitleWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(PosterTitleWrap, FitsTwoLines) {
    auto wrapped = PosterArt::WrapTitle(GetParam().title, 100, 2, 20, 10, Measure);
    EXPECT_EQ(wrapped.lines, GetParam().lines);
    EXPECT_EQ(wrapped.pixelSize, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PosterTitleWrap,
    testing::Values(WrapCase{"ShortTitleOnOneLine", "Minuet", {"Minuet"}, 20},
                    WrapCase{"TwoWordsOnTwoLines", "Jingle Bells", {"Jingle", "Bells"}, 20},
                    WrapCase{
                        "LongTitleShrinks", "In the Hall of the King", {"In the Hall", "of the King"}, 18},
                    WrapCase{"TooLongIsCut",
                             "In the Hall of the Mountain King of Norway",
                             {"In the Hall of the", "Mountain King of..."},
                             10}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

}  // namespace
