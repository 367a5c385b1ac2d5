// What the board shows the player, as laid out by the game screen: the timing grades in the words of
// the text table (their code names stay in code), the ready screen's labelled best score on its plate,
// the three stars under the score and clear of its digits, and a background for each step of a run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameScreenFixture.h"
#include "core/localization/LocalizationManager.h"
#include "gameplay/display/EnergeticTextHelper.h"
#include "gameplay/notes/InfoTile.h"
#include "meta/game/BackgroundController.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace MuvraTest;
using Vantu::Utils::LocalizationManager;

class BoardWords : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        std::ifstream in(MUVRA_SOURCE_DIR "/cdn/LocalizationData.csv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        LocalizationManager::LoadLocalizationData(text.str());
    }
    void TearDown() override {
        LocalizationManager::Reset();
        GameScreenTest::TearDown();
    }
    Platform::GameObject& Board() {
        Open(BuiltIn("board_words"));
        EXPECT_TRUE(UntilPrepared());
        return *Screen()->boardRoot;
    }
    static const Platform::Label* WordOf(Platform::GameObject* grade) {
        auto* word = grade ? grade->FindChild("word") : nullptr;
        return word ? word->GetComponent<Platform::Label>() : nullptr;
    }
};

struct LanguageCase {
    const char* language;
    const char* perfect;
    const char* great;
    const char* good;
    const char* best;
};
class BoardWordsIn : public BoardWords, public testing::WithParamInterface<LanguageCase> {};

TEST_P(BoardWordsIn, TheGradesAndTheBestScoreReadInThePlayersLanguage) {
    const LanguageCase& c = GetParam();
    LocalizationManager::ChangeLanguage(c.language);
    Platform::GameObject& board = Board();
    auto* feedback = board.GetComponentInChildren<EnergeticTextHelper>(true);
    ASSERT_NE(feedback, nullptr);
    ASSERT_NE(WordOf(feedback->shandar), nullptr);
    EXPECT_EQ(WordOf(feedback->shandar)->text, c.perfect);
    EXPECT_EQ(WordOf(feedback->sabash)->text, c.great);
    EXPECT_EQ(WordOf(feedback->ghazab)->text, c.good);
    // The grade objects keep their code names; the ribbons behind the words carry none.
    EXPECT_EQ(feedback->shandar->name(), "shandar");
    EXPECT_EQ(feedback->shandar->GetComponent<Platform::SpriteRenderer>()->sprite.name,
              "grade_ribbon_shandar");
    auto* info = board.GetComponentInChildren<Vantu::Keyfall::InfoTile>(true);
    ASSERT_NE(info, nullptr);
    info->SetSongInfo("song", 120);
    EXPECT_EQ(info->lbHighScore->text, c.best);
    // A plate under the title and the best, over the lane lines.
    auto* plate = info->gameObject().FindChild("plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_LT(plate->GetComponent<Platform::SpriteRenderer>()->sortingOrder, info->lbHighScore->sortingOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, BoardWordsIn,
    testing::Values(LanguageCase{"english", "Perfect!", "Great!", "Good!", "Best score: 120"},
                    LanguageCase{"japanese", "パーフェクト!", "グレート!", "グッド!", "ベストスコア: 120"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.language); });

TEST_F(BoardWords, TheStarsSitUnderTheScoreClearOfItsDigits) {
    Platform::GameObject& board = Board();
    auto* score = board.FindInChildren("ScoreText");
    auto* stars = board.FindInChildren("recordviewStars");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(stars, nullptr);
    const float scoreBottom =
        score->transform().position().y - score->GetComponent<Platform::Label>()->fontSize / 2;
    const float starsTop = stars->transform().position().y + 50;  // the marks are 100 tall
    EXPECT_LT(starsTop, scoreBottom);
}

TEST_F(BoardWords, EachStepOfARunHasABackgroundOfItsOwn) {
    Platform::GameObject& board = Board();
    auto* background = board.GetComponentInChildren<Vantu::Keyfall::BackgroundController>(true);
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->_bgSprites.size(), 5u);
    EXPECT_EQ(background->_bgSprites[0].name, "board_background");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(background->_bgSprites[size_t(i)].name, "board_background_" + std::to_string(i));
}

}  // namespace
