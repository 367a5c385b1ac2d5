// Text in other scripts as the window draws it: runs of one face and direction in screen order, the
// face that has the letters (not the missing-glyph box), emoji in their own colours, and every label
// kept inside its box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Offscreen.h"
#include "backends/sdl/render/TextRuns.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "support/HeadlessFixture.h"

using namespace Platform;

namespace Platform {
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\", face " << int(r.face) << (r.rightToLeft ? ", rtl}" : ", ltr}");
}
}  // namespace Platform

namespace {

struct RunsCase {
    const char* name;
    std::string line;
    std::vector<TextRun> runs;  // left to right
};

class VisualRuns : public testing::TestWithParam<RunsCase> {};

TEST_P(VisualRuns, StandInScreenOrderEachInReadingOrder) {
    EXPECT_EQ(TextRuns::Visual(GetParam().line), GetParam().runs);
}

const TextFace M = TextFace::Main, H = TextFace::Hebrew, A = TextFace::Arabic, E = TextFace::Emoji,
               C = TextFace::Cjk;

INSTANTIATE_TEST_SUITE_P(
    Lines, VisualRuns,
    testing::Values(
        RunsCase{"Latin", "Ode to Joy", {{"Ode to Joy", M, false}}},
        // A right-to-left paragraph: its first word stands rightmost.
        RunsCase{"Hebrew",
                 "\u05e9\u05d9\u05e8 \u05e2\u05e8\u05e9",
                 {{"\u05e2\u05e8\u05e9", H, true}, {" ", M, true}, {"\u05e9\u05d9\u05e8", H, true}}},
        // Hebrew words inside a left-to-right line: their order turns, the Latin stays first.
        RunsCase{"HebrewInLatin",
                 "ab \u05d0 \u05d1\u05d1",
                 {{"ab ", M, false}, {"\u05d1\u05d1", H, true}, {" ", M, true}, {"\u05d0", H, true}}},
        // Numbers keep left to right inside right-to-left text.
        RunsCase{"NumberInHebrew", "\u05d0 1959", {{"1959", M, false}, {" ", M, true}, {"\u05d0", H, true}}},
        // Arabic with its vowel marks: one run, the marks with their letters.
        RunsCase{"ArabicWithMarks",
                 "\u0645\u064f\u0648\u0633\u0650\u064a\u0642\u064e\u0649",
                 {{"\u0645\u064f\u0648\u0633\u0650\u064a\u0642\u064e\u0649", A, true}}},
        // An emoji with its skin tone is one run of the emoji face.
        RunsCase{"EmojiWithTone",
                 "Hi \U0001F44D\U0001F3FD!",
                 {{"Hi ", M, false}, {"\U0001F44D\U0001F3FD", E, false}, {"!", M, false}}},
        RunsCase{"Japanese", "Play \u66f2", {{"Play ", M, false}, {"\u66f2", C, false}}},
        // Combining marks stay with their letter's run.
        RunsCase{"CombiningMarks", "Z\u0337\u0322a\u0338", {{"Z\u0337\u0322a\u0338", M, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The glyphs of a face that has them: a letter is drawn unlike a character no face has (the box).
TEST(TextFaces, HebrewArabicAndEmojiAreDrawnByFacesThatHaveThem) {
    FontBook fonts;
    if (!fonts.Get("Regular", 32)) GTEST_SKIP() << "Noto fonts not installed";
    auto pixels = [&](const std::string& text) {
        SDL_Surface* s = fonts.RenderText(text, "Regular", 40);
        std::vector<uint32_t> out;
        if (!s) return out;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        const auto* p = static_cast<const uint32_t*>(argb->pixels);
        out.assign(p, p + argb->w * argb->h);
        out.push_back(uint32_t(argb->w));
        SDL_FreeSurface(argb);
        return out;
    };
    const auto box = pixels("\U0010FFFD");  // a character no face has
    for (const char* letter : {"\u05d0", "\u0628", "\U0001F34E"}) {
        const auto drawn = pixels(letter);
        ASSERT_FALSE(drawn.empty()) << letter;
        EXPECT_NE(drawn, box) << letter << " drew as the missing-glyph box";
    }
    // The emoji keeps its colours: some pixel is neither white nor grey.
    const auto note = pixels("\U0001F34E");
    bool coloured = false;
    for (size_t i = 0; i + 1 < note.size(); ++i) {
        const uint32_t c = note[i];
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        if ((c >> 24) > 128 && (std::abs(r - g) > 40 || std::abs(g - b) > 40)) coloured = true;
    }
    EXPECT_TRUE(coloured);
}

// Marks stacked far above and below a letter stay inside the label's box, as does a line the
// ellipsis shortened.
TEST(LabelClip, NothingIsDrawnOutsideALabelsBox) {
    FontBook fonts;
    if (!fonts.Get("Regular", 32)) GTEST_SKIP() << "Noto fonts not installed";
    constexpr int kW = 540, kH = 960;
    HeadlessHost host{kW, kH};
    Offscreen screen{kW, kH};
    ASSERT_TRUE(screen.ok());
    auto& cam = host.world().CreateObject("background").AddComponent<Camera>();
    cam.backgroundColor = Palette::WHITE;
    cam.cullingMask = 0;
    RectTransform& root = UICanvas::Create(host.world(), "screen");
    std::string zalgo = "Z";
    for (int i = 0; i < 60; ++i) zalgo += i % 2 ? "\u0336" : "\u0353";  // above and below, stacked
    zalgo += "algo " + std::string(10000, 'A');
    auto& box = root.Child("lbAuthor").Size(400, 60);
    auto& label = box.gameObject().AddComponent<Label>(Font::Latin, 50, Palette::TEXT_DARK, zalgo);
    label.minFontSize = 40;
    host.Step();
    screen.Render(host.world());
    EXPECT_TRUE(label.truncated());
    // The box is 200 × 30 pixels at the middle of the half-size screen; a band around it for the
    // faces' ascenders is allowed, nothing beyond.
    int outside = 0, inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color c = screen.Pixel(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) continue;
            const bool near = std::abs(x - kW / 2) <= 100 + 4 && std::abs(y - kH / 2) <= 15 + 10;
            (near ? inside : outside)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

}  // namespace
