// The advertisements in the whole game as the programs start it: the start-up pipeline starts the
// service with the configured key, and a video plays over the landing screen with the menu music
// silent until it has closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/audio/UiMusicControll.h"
#include "desktop/HeadlessGame.h"
#include "meta/ads/IronSourceMediationHelper.h"
#include "platform/audio/AudioSource.h"
#include "support/TempDirectory.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::IronSourceMediationHelper;

class AdsInTheGame : public testing::Test {
protected:
    void SetUp() override {
        Backends::HeadlessGame::Options o;
        o.data = (folder.path() / "data").string();
        o.width = 540;
        game = std::make_unique<Backends::HeadlessGame>(o);
        ASSERT_TRUE(game->RunUntilScene("NewSplashScreen", 5));
        game->Run(0.5);
        ASSERT_TRUE(game->Tap("guestButton", where)) << where;
        ASSERT_TRUE(game->RunUntilScene("Landing", 20)) << game->CurrentScene();
        game->Run(0.5);
        // A first account's welcome diamonds are confirmed first.
        ASSERT_TRUE(game->IsShown("AdRewardConfirmationPopup"));
        ASSERT_TRUE(game->Tap("okButton", where)) << where;
        game->Run(0.5);
    }

    TempDirectory folder;
    std::unique_ptr<Backends::HeadlessGame> game;
    std::string where;
};

TEST_F(AdsInTheGame, TheStartUpStartsTheServiceWithTheConfiguredKey) {
    auto& helper = IronSourceMediationHelper::Instance();
    EXPECT_TRUE(helper.initialized());
    EXPECT_TRUE(IronSourceMediationHelper::IsValidAppKey(game->services().ads().appKey()));
    EXPECT_EQ(game->services().ads().appKey(), helper.AppKey());
    EXPECT_TRUE(game->services().ads().unitStarted("rewardedvideo"));
    EXPECT_TRUE(game->services().ads().unitStarted("interstitial"));
    EXPECT_TRUE(helper.isVideoAvailable());
}

TEST_F(AdsInTheGame, AVideoPlaysOverTheLandingScreenWithTheMenuMusicSilent) {
    Platform::AudioSource* menu = game->scenes().music().backgroundMusicSource;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isPlaying());
    ASSERT_FALSE(menu->mute());
    std::vector<bool> answers;
    IronSourceMediationHelper::Instance().ShowGetFreeDiamondsRewardedAD(
        [&](bool ok) { answers.push_back(ok); });
    game->Run(0.5);
    EXPECT_TRUE(game->IsShown("LocalAdPanel"));
    EXPECT_TRUE(game->IsShown("adCloseButton"));
    EXPECT_TRUE(menu->mute());
    // Five seconds of video, then the panel closes itself.
    game->Run(7);
    EXPECT_FALSE(game->IsShown("LocalAdPanel"));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(menu->mute());
}

TEST_F(AdsInTheGame, AScriptTellsTheServiceToHaveNothingToShow) {
    ASSERT_TRUE(game->SetAds("unavailable", where)) << where;
    game->Run(0.2);
    std::vector<bool> answers;
    IronSourceMediationHelper::Instance().ShowContinueGameRewardedAD([&](bool ok) { answers.push_back(ok); });
    game->Run(0.5);
    EXPECT_FALSE(game->IsShown("LocalAdPanel"));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(game->SetAds("sometimes", where));
}

}  // namespace
}  // namespace MuvraTest
