// The menu music is switched by the scene that becomes active: the splash and landing screens ask for
// it; the player's "MusicState" switch keeps it off.
#include <gtest/gtest.h>

#include "content/audio/UiMusicControll.h"
#include "desktop/HeadlessGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDirectory.h"

namespace {

struct MusicCase {
    const char* name;
    int musicState;  // -1: never set
    bool playing;
};

class MenuMusic : public testing::TestWithParam<MusicCase> {
protected:
    MuvraTest::TempDirectory folder;
};

TEST_P(MenuMusic, FollowsTheScreensAndThePlayersSwitch) {
    Backends::HeadlessGame::Options o;
    o.data = (folder.path() / "data").string();
    Backends::HeadlessGame game(o);
    if (GetParam().musicState >= 0) Platform::PlayerPrefs::SetInt("MusicState", GetParam().musicState);
    ASSERT_TRUE(game.RunUntilScene("NewSplashScreen", 5));
    auto& music = game.scenes().music();
    EXPECT_EQ(music.IsBGMusicPlaying, GetParam().playing);
    ASSERT_NE(music.backgroundMusicSource, nullptr);
    EXPECT_EQ(music.backgroundMusicSource->isPlaying(), GetParam().playing);
    std::string why;
    game.Run(0.5);
    ASSERT_TRUE(game.Tap("guestButton", why)) << why;
    ASSERT_TRUE(game.RunUntilScene("Landing", 20));
    EXPECT_EQ(music.IsBGMusicPlaying, GetParam().playing);
    EXPECT_EQ(music.LandindSceneController != nullptr, true);  // the button's source of the track name
}

INSTANTIATE_TEST_SUITE_P(Switch, MenuMusic,
                         testing::Values(MusicCase{"OnByDefault", -1, true}, MusicCase{"On", 1, true},
                                         MusicCase{"SwitchedOff", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
