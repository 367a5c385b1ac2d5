// Where a label's ellipsis cuts its text: never between a letter and its marks or inside an emoji
// sequence, and a line of ten thousand letters is cut with a handful of measures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/Label.h"

using namespace Platform;

namespace {

// The estimate, counting how often it is asked.
class CountingMetrics : public FontMetrics {
public:
    float LineWidth(std::string_view text, std::string_view font, float size) const override {
        ++calls;
        return FontMetrics::Estimate().LineWidth(text, font, size);
    }
    mutable int calls = 0;
};

class LabelEllipsis : public testing::Test {
protected:
    void SetUp() override { FontMetrics::Install(&metrics); }
    void TearDown() override { FontMetrics::Install(nullptr); }
    // The one drawn line of `text` in a box 300 wide and one line high, without its ellipsis.
    std::string Kept(const std::string& text) {
        Label label("Regular", 40, Color::white(), text);
        label.size = {300, 40};
        label.Fit();
        EXPECT_TRUE(label.truncated());
        std::vector<std::string> lines;
        label.DrawnLines(lines);
        EXPECT_EQ(lines.size(), 1u);
        const std::string ellipsis = "\u2026";
        EXPECT_EQ(lines[0].substr(lines[0].size() - ellipsis.size()), ellipsis);
        return lines[0].substr(0, lines[0].size() - ellipsis.size());
    }
    CountingMetrics metrics;
};

struct CutCase {
    const char* name;
    std::string unit;  // repeated until far too long; the cut must fall between two units
};
class EllipsisCut : public LabelEllipsis, public testing::WithParamInterface<CutCase> {};

TEST_P(EllipsisCut, FallsBetweenWholeCharacters) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += GetParam().unit;
    const std::string kept = Kept(text);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.size() % GetParam().unit.size(), 0u) << kept;
}

INSTANTIATE_TEST_SUITE_P(Units, EllipsisCut,
                         testing::Values(CutCase{"LetterWithAcute", "e\u0301"},
                                         CutCase{"LetterWithStackedMarks", "Z\u0337\u0322\u0353\u0336"},
                                         CutCase{"HebrewWithPoints", "\u05e9\u05c1\u05b8"},
                                         CutCase{"ArabicWithVowel", "\u0628\u064e"},
                                         CutCase{"EmojiWithTone", "\U0001F44D\U0001F3FD"},
                                         CutCase{"JoinedEmoji", "\U0001F469\u200D\U0001F4BB"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelEllipsis, TenThousandLettersAreCutWithAFewMeasures) {
    metrics.calls = 0;
    const std::string kept = Kept(std::string(10000, 'A'));
    EXPECT_GT(kept.size(), 3u);
    EXPECT_LT(metrics.calls, 40);  // the sizes tried and a halving search, not a letter at a time
}

}  // namespace
