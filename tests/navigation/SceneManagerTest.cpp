// The scene manager: screen changes through the stack, the game screen announced before it opens,
// animated changes one at a time, the rating counter, the menu bar, and the first scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavigationFixture.h"
#include "backends/headless/HeadlessAudio.h"
#include "content/audio/BackgroundMusicController.h"
#include "core/game/GameManager.h"
#include "events/Message.h"
#include "meta/navigation/KeyfallSceneManager.h"
#include "meta/navigation/MainMenuBar.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

using namespace Vantu::Keyfall;
using Vantu::Utils::Message;
using Vantu::Utils::MessageBus;
using Vantu::Utils::MessageBusType;

namespace {

// Adds nothing to NavigationTest; it gives these tests a suite name of their own. SetUp runs anew
// for each test, so each starts with cleared preferences, a fresh stack and one frame already
// stepped.
class SceneManagerTest : public MuvraTest::NavigationTest {};

// Tries the repeat both ways, once plain with an argument and once animated. The half second
// afterwards gives a delayed change time to show up. BeforeScene is the telling value: had a
// repeat counted as a change, it would read HomeUI instead of Landing.
TEST_F(SceneManagerTest, OpeningTheCurrentScreenChangesNothing) {
    scenes->OpenScene(Scenes::Landing);
    scenes->OpenScene(Scenes::HomeUI);
    host.Step();
    ASSERT_EQ(Open(), std::vector<std::string>{"HomeUI"});
    ASSERT_EQ(scenes->BeforeScene, Scenes::Landing);
    // The stack's names would look the same after a rebuild, so the object's address is kept to
    // compare at the end.
    auto* home = world().Find("HomeUI");
    scenes->OpenScene(Scenes::HomeUI, std::string("again"));
    scenes->OpenScene(Scenes::HomeUI, {}, true);
    host.StepSeconds(0.5);
    EXPECT_EQ(scenes->CurrentScene, Scenes::HomeUI);
    EXPECT_EQ(scenes->BeforeScene, Scenes::Landing);
    EXPECT_TRUE(scenes->canChangeScene);
    EXPECT_EQ(Open(), std::vector<std::string>{"HomeUI"});
    EXPECT_EQ(world().Find("HomeUI"), home);  // not built again
}

// An animated open tells the listeners at once, clears canChangeScene and changes the screen only
// after ANIMATED_CHANGE_DELAY. A second animated open in that time is neither announced nor kept
// for later.
TEST_F(SceneManagerTest, TheSecondAnimatedOpenInAFrameIsDropped) {
    scenes->OpenScene(Scenes::Landing);
    std::vector<Scenes> heard;
    struct Listener {
        std::vector<Scenes>* heard;
        void OnChange(Scenes s) { heard->push_back(s); }
    } listener{&heard};
    scenes->AddSceneChangeListener({&listener, &Listener::OnChange});
    scenes->OpenScene(Scenes::Shop, {}, true);
    scenes->OpenScene(Scenes::SettingUI, {}, true);
    EXPECT_FALSE(scenes->canChangeScene);
    // No frame has run yet, so the listener was called from within OpenScene itself, and for Shop
    // alone.
    EXPECT_EQ(heard, std::vector<Scenes>{Scenes::Shop});
    host.StepSeconds(SceneManager::ANIMATED_CHANGE_DELAY / 2);
    EXPECT_EQ(scenes->CurrentScene, Scenes::Landing);  // the change waits for the listeners' animation
    // Together with the half delay above this makes one and a half delays, safely past the moment
    // of the change.
    host.StepSeconds(SceneManager::ANIMATED_CHANGE_DELAY);
    EXPECT_EQ(scenes->CurrentScene, Scenes::Shop);
    EXPECT_EQ(Open(), std::vector<std::string>{"Shop"});
    EXPECT_TRUE(scenes->canChangeScene);
    // Had SettingUI been queued instead of dropped, it would have its chance to open here.
    host.StepSeconds(0.5);
    EXPECT_EQ(scenes->CurrentScene, Scenes::Shop);
    // A plain change is never held up by the flag.
    scenes->RemoveSceneChangeListener({&listener, &Listener::OnChange});
    // Leaves an animated change waiting, so that the plain one below meets a closed flag. No frame
    // is stepped between them, so Landing has to open within its own call.
    scenes->OpenScene(Scenes::SettingUI, {}, true);
    scenes->OpenScene(Scenes::Landing);
    EXPECT_EQ(scenes->CurrentScene, Scenes::Landing);
    EXPECT_EQ(heard, std::vector<Scenes>{Scenes::Shop});
}

// Follows one game start through three moments: right after the call Landing is still current,
// half a delay later the message is out but screen and music are unchanged, and after one and a
// half delays MainGame is open and the music has stopped.
TEST_F(SceneManagerTest, TheGameIsAnnouncedBeforeItsScreenOpensAndSilencesTheMenuMusic) {
    Platform::HeadlessAudio::Install(world());
    Platform::PlayerPrefs::SetInt(BackgroundMusicController::MUSIC_STATE_KEY, 1);
    auto& music = world().CreateObject("menuMusic").AddComponent<BackgroundMusicController>();
    music.backgroundMusicSource = &music.gameObject().AddComponent<Platform::AudioSource>();
    music.backgroundMusicClip = Platform::AudioClip::Tone("menu", 440, 10.0f, 8000);
    scenes->backgroundMusic = &music;
    scenes->OpenScene(Scenes::Landing);
    music.PlayBGM("menu");
    // Without music playing here, the checks for silence at the end would pass for no reason.
    ASSERT_TRUE(music.IsBGMusicPlaying);

    std::vector<std::vector<std::string>> stackWhenAnnounced;
    // Copies the stack's names at the moment the message arrives, as looking afterwards could not
    // tell which came first. The number of copies also shows how often the song was announced.
    struct Listener {
        MuvraTest::NavigationTest* test;
        std::vector<std::vector<std::string>>* seen;
        Platform::SceneStack* stack;
        void OnPlaySong(const Message&) { seen->push_back(stack->SceneNames()); }
    } listener{this, &stackWhenAnnounced, stack};
    MessageBus::Instance().Subscribe(MessageBusType::PlaySongAction, &listener, &Listener::OnPlaySong);
    scenes->OpenScene(Scenes::MainGame, {}, true);  // the animation flag does not apply to the game
    EXPECT_EQ(scenes->CurrentScene, Scenes::Landing);
    host.StepSeconds(SceneManager::GAME_SCENE_DELAY / 2);
    ASSERT_EQ(stackWhenAnnounced.size(), 1u);
    EXPECT_EQ(stackWhenAnnounced[0], std::vector<std::string>{"Landing"});
    EXPECT_TRUE(music.IsBGMusicPlaying);
    host.StepSeconds(SceneManager::GAME_SCENE_DELAY);
    EXPECT_EQ(Open(), std::vector<std::string>{"MainGame"});
    EXPECT_EQ(scenes->CurrentScene, Scenes::MainGame);
    EXPECT_EQ(scenes->BeforeScene, Scenes::Landing);
    EXPECT_FALSE(music.IsBGMusicPlaying);
    EXPECT_FALSE(music.backgroundMusicSource->isPlaying());
    // The bus is a single shared instance and the listener a local of this test, so it must be
    // taken off before it goes out of scope.
    MessageBus::Instance().Unsubscribe(MessageBusType::PlaySongAction, &listener, &Listener::OnPlaySong);
}

struct RatingCase {
    const char* name;
    int configured;     // the configuration's ratingCondition (0: not set)
    int resultsBefore;  // old results screens seen before the flag is set
};

class RatingCounter : public MuvraTest::NavigationTest, public testing::WithParamInterface<RatingCase> {};

// Each round plays a game and sees its results. With a condition of 3, the flag stays 0 after
// rounds 1 and 2 and becomes 1 after the third; with 0, meaning not set, it takes five rounds.
TEST_P(RatingCounter, SetsTheFlagOnTheResultsScreenThatReachesTheCondition) {
    auto& game = GameManager::Instance();
    game.configs = std::make_shared<GameConfigModel>();
    game.configs->ratingCondition = GetParam().configured;
    // The game has to come between two results screens, since opening the current screen again
    // changes nothing. Each wait runs slightly past its delay so that the delayed work is done
    // before the next step.
    auto playAndSeeResults = [&] {
        scenes->OpenScene(Scenes::MainGame);
        host.StepSeconds(SceneManager::GAME_SCENE_DELAY + 0.05);
        scenes->OpenScene(Scenes::ResultUI);
        host.StepSeconds(SceneManager::RATING_DELAY + 0.05);
    };
    // Starts at 1 and so runs one round fewer than resultsBefore; the last round, the one that
    // sets the flag, follows the loop.
    for (int i = 1; i < GetParam().resultsBefore; ++i) {
        playAndSeeResults();
        EXPECT_EQ(Platform::PlayerPrefs::GetInt(SceneManager::PLAYERPREF_SHOWRATING), 0) << "after " << i;
    }
    playAndSeeResults();
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(SceneManager::PLAYERPREF_SHOWRATING), 1);
    EXPECT_EQ(scenes->countingEndGame, GetParam().resultsBefore);
}

INSTANTIATE_TEST_SUITE_P(Conditions, RatingCounter,
                         testing::Values(RatingCase{"ConfiguredThree", 3, 3},
                                         RatingCase{"NotConfiguredFive", 0, 5}),
                         [](const testing::TestParamInfo<RatingCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(SceneManagerTest, TheRatingCounterSkipsOnlineGamesAndAPlayerWhoAlreadyRated) {
    auto& game = GameManager::Instance();
    game.configs = std::make_shared<GameConfigModel>();
    // With a condition of 1 a single counted results screen would set the flag, so any of the
    // three cases below that counted would show.
    game.configs->ratingCondition = 1;
    scenes->OpenScene(Scenes::OnlineMainGame);
    scenes->OpenScene(Scenes::ResultUI);
    host.StepSeconds(SceneManager::RATING_DELAY + 0.05);
    EXPECT_EQ(scenes->countingEndGame, 0);
    // The current results screen does not count at all.
    scenes->OpenScene(Scenes::NewResultUI);
    host.StepSeconds(SceneManager::RATING_DELAY + 0.05);
    EXPECT_EQ(scenes->countingEndGame, 0);
    scenes->isShow = true;
    scenes->OpenScene(Scenes::ResultUI);
    host.StepSeconds(SceneManager::RATING_DELAY + 0.05);
    EXPECT_EQ(scenes->countingEndGame, 0);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(SceneManager::PLAYERPREF_SHOWRATING), 0);
}

// Writes all three kinds of call into one list, so a test can check their order across methods as
// well as their arguments. States are logged by their number.
class RecordingMenu : public MainMenuBar {
public:
    std::vector<std::string> calls;
    void SetState(MainMenuState s) override {
        calls.push_back("state " + std::to_string(static_cast<int>(s)));
    }
    void SelectToggle(ProjectConstants::Scenes s) override {
        calls.push_back("toggle " + std::string(ProjectConstants::GetSceneName(s)));
    }
    void ChangeToggleWhenOnline() override { calls.push_back("online"); }
};

// The whole list is compared, so an extra call fails as well as a missing one. Neither Landing,
// opened before the menu was registered, nor NewResultUI leaves a toggle entry.
TEST_F(SceneManagerTest, ARegisteredMenuBarFollowsTheScreensThatHaveAState) {
    scenes->OpenScene(Scenes::Landing);
    EXPECT_EQ(scenes->LastOpenSceneName, "Landing");
    RecordingMenu menu;
    scenes->RegisterMenu(&menu);
    EXPECT_TRUE(scenes->isMenuReady);
    scenes->OpenScene(Scenes::HomeUI);
    scenes->OpenScene(Scenes::NewResultUI);  // no state for it
    scenes->OpenScene(Scenes::MainGame);
    // The game screen opens only after its delay, so its menu calls are not complete before this
    // wait.
    host.StepSeconds(SceneManager::GAME_SCENE_DELAY + 0.05);
    scenes->OnMenuHome();
    EXPECT_EQ(menu.calls,
              (std::vector<std::string>{"state 3", "toggle HomeUI", "state 0", "toggle MainGame", "online"}));
    EXPECT_EQ(scenes->LastOpenSceneName, "MainGame");
}

TEST_F(SceneManagerTest, TheLoadingOverlayIsShownAtItsOpacity) {
    scenes->SetLoadingVisible(true);
    EXPECT_TRUE(stack->loadingVisible());
    EXPECT_FLOAT_EQ(stack->loadingOpacity(), SceneManager::LOADING_OPACITY);
    scenes->SetLoadingVisible(false);
    EXPECT_FALSE(stack->loadingVisible());
}

// Builds its own host because the fixture would already have made a plain SceneStack. Nothing here
// calls OpenScene: the splash screen has to come from KeyfallSceneManager itself, and with
// transitions off it is open after a single step.
TEST(KeyfallSceneManagerStart, OpensTheSplashScreenWithTheFirstFrame) {
    Platform::HeadlessHost host;
    auto& stack = host.world().CreateObject("ScenesManager").AddComponent<KeyfallSceneManager>();
    stack.transitionSeconds = 0;
    stack.Register("NewSplashScreen", nullptr);
    SceneManager::Instance().Initialize();
    host.Step();
    EXPECT_EQ(stack.SceneNames(), std::vector<std::string>{"NewSplashScreen"});
    EXPECT_EQ(SceneManager::Instance().CurrentScene, ProjectConstants::Scenes::NewSplashScreen);
    EXPECT_EQ(SceneManager::Instance().BeforeScene, ProjectConstants::Scenes::ScenesManager);
}

}  // namespace
