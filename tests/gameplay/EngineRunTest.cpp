/*
 * Follows a run through its states: waiting, playing, paused, lost, continued, listened to and
 * reset, with the diamonds handed out on the way. Requests such as a continue or a return from the
 * background take effect about half a second later, so the tests step the host's clock on both
 * sides of that delay. Limits, prices and diamond rules are read from the configuration record in
 * the services, which tests change directly. Some tests write the engine's state by hand to check
 * one rule apart from the way the run got there.
 */
#include <gtest/gtest.h>

#include "core/game/GameManager.h"
#include "gameplay/EngineFixture.h"
#include "gameplay/ports/GameplayPorts.h"
#include "platform/app/AppEvents.h"
#include "support/ReadyPlayer.h"

using namespace Vantu::Keyfall;
using MuvraTest::TileDocumentBuilder;

namespace {

class DiamondTiles : public MuvraTest::EngineTest {
protected:
    // 20 tiles, the second and third a dual pair; every rule but the tested one lets a diamond through.
    void Play(int upTo) {
        TileDocumentBuilder b;
        b.Normal().Dual().Dual().Normals(17);
        Load(b);
        Prepare();
        // The run has to be started before tiles are generated, because tiles placed before play
        // carry no diamonds. The board filled by preparing therefore has none.
        engine.StartGame();
        while (engine.numTileGenerated < upTo) engine.GenerateNextTile();
    }
    std::vector<int> DiamondTilesPlaced() const {
        std::vector<int> at;
        for (auto& p : placed)
            if (p.diamond) at.push_back(p.tile);
        return at;
    }
    void SetUp() override {
        services.configs.maxDiamondPerGame = 2;
        services.configs.diamondChance = 2.0f;
    }
};

TEST_F(DiamondTiles, NoneInTheFirstPassNoneBesideADualAndNoneOverTheLimit) {
    // Indices 0 to 19 are the first pass. In the second, 20 stands before the pair and 21 and 22
    // are the pair, so 23 and 24 are the first to qualify. They use up the limit of 2, and the
    // remaining tiles up to 60 get none.
    Play(60);
    EXPECT_EQ(DiamondTilesPlaced(), (std::vector<int>{23, 24}));
    EXPECT_EQ(engine.diamondDropped, 2);
    EXPECT_EQ(field.listBonusTiles.size(), 2u);  // the note field puts them beside their tiles
}

TEST_F(DiamondTiles, TheScoreSpeedAndChanceThresholdsHoldThemBack) {
    // Each case blocks by one rule alone: a score of 1 while the run has 0, a speed of 5000 that
    // the run does not reach, and a negative chance. All three settings are written every time so
    // that no case inherits from the one before.
    struct Case {
        int score;
        float speed;
        float chance;
    } cases[] = {{1, 0, 2.0f}, {0, 5000, 2.0f}, {0, 0, -1.0f}};
    for (auto c : cases) {
        services.configs.scoreToDropDiamond = c.score;
        services.configs.speedToDropDiamond = c.speed;
        services.configs.diamondChance = c.chance;
        Play(60);
        EXPECT_TRUE(DiamondTilesPlaced().empty()) << c.score << " " << c.speed;
    }
}

TEST_F(DiamondTiles, NoneBeforePlayStarts) {
    TileDocumentBuilder b;
    Load(b.Normals(3));
    Prepare();
    while (engine.numTileGenerated < 30) engine.GenerateNextTile();
    EXPECT_TRUE(DiamondTilesPlaced().empty());
}

TEST_F(DiamondTiles, ABonusTileCreditsThePlayer) {
    engine.ProcessBonusTile(BonusType::Diamond);  // no record loaded yet: nothing to credit
    MuvraTest::ReadyPlayer player(4, 7);
    EXPECT_EQ(player.diamonds(), 4);
    engine.ProcessBonusTile(BonusType::Diamond);
    engine.ProcessBonusTile(BonusType::Life);
    // A value outside the known bonus types credits nothing: the totals below rise by just one
    // diamond and one life.
    engine.ProcessBonusTile(static_cast<BonusType>(7));
    EXPECT_EQ(player.diamonds(), 5);
    EXPECT_EQ(player.lives(), 8);
}

class Continues : public MuvraTest::EngineTest {
protected:
    void SetUp() override {
        Load(TileDocumentBuilder().Normals(30));
        engine.PrepareNewGame();
        engine.StartGame();
    }
};

// The exponent is the number of continues so far plus one: a price of 5 after two continues is 5 *
// 5 * 5 = 125. 2 to the power of 41 no longer fits an int, so the price stays at the largest int.
TEST_F(Continues, ThePriceIsTheStartingPriceToThePowerOfTheNextContinue) {
    struct Case {
        int start, continues, price;
    } cases[] = {{2, 0, 2}, {2, 1, 4}, {2, 2, 8}, {5, 2, 125}, {3, 4, 243}, {0, 0, 0}, {2, 40, 2147483647}};
    for (auto c : cases) {
        services.configs.startingPriceToContinue = c.start;
        engine.numContinue = c.continues;
        EXPECT_EQ(engine.GetPriceForContinuePlaying(), c.price) << c.start << "^" << c.continues + 1;
    }
}

TEST_F(Continues, AContinueResumesAtTheNextTouchHalfASecondLater) {
    services.configs.maxContinuePerGame = 2;
    engine.ChangeStatusToGameOver();
    EXPECT_EQ(engine.currentState, GameState::GameOver);
    EXPECT_TRUE(engine.CanContinue());
    // The continue is counted at once, while the state changes only after the delay: still
    // GameOver at 0.4 s, Continue at 0.55 s.
    engine.ContinueGame(false);
    EXPECT_EQ(engine.numContinue, 1);
    host.StepSeconds(0.4);
    EXPECT_EQ(engine.currentState, GameState::GameOver);
    host.StepSeconds(0.15);
    EXPECT_EQ(engine.currentState, GameState::Continue);
    // The second continue reaches the limit of 2, so no further one is offered.
    engine.ContinueGame(false);
    EXPECT_FALSE(engine.CanContinue());
    EXPECT_EQ(engine.NumberOfContinueClicked(), 2);
}

TEST_F(Continues, WithoutServicesTheGameManagersConfigurationHolds) {
    engine.services = nullptr;
    EXPECT_FALSE(engine.CanContinue());  // no game manager: a new record allows none
    auto configs = std::make_shared<GameConfigModel>();
    configs->maxContinuePerGame = 1;
    configs->startingPriceToContinue = 5;
    GameManager::Instance().configs = configs;
    EXPECT_TRUE(engine.CanContinue());
    engine.numContinue = 2;
    EXPECT_EQ(engine.GetPriceForContinuePlaying(), 125);
    world().DestroyImmediate(&GameManager::Instance().gameObject());
}

TEST_F(Continues, ComingBackFromTheBackgroundIsNotCounted) {
    // Returning uses the same delayed resume as a continue but leaves the count alone, so it costs
    // the player none of the allowed continues.
    engine.OnApplicationPause(true);
    EXPECT_EQ(engine.currentState, GameState::Paused);
    engine.OnApplicationPause(false);
    host.StepSeconds(0.6);
    EXPECT_EQ(engine.currentState, GameState::Continue);
    EXPECT_EQ(engine.numContinue, 0);
}

// The app leaving and coming back, as the platform reports it: the engine hears it itself.
struct AppPauseCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The state set before leaving, the one expected for the whole absence, and the one expected
    // once the delay after returning is over.
    Vantu::Keyfall::KeyfallGamePlay::GameState before, whileAway, back;
};
class AppPause : public MuvraTest::EngineTest, public testing::WithParamInterface<AppPauseCase> {
protected:
    void SetUp() override {
        Load(TileDocumentBuilder().Normals(30));
        engine.PrepareNewGame();
        // Lets the half-second loading of the start tile finish, so that only the pause is at work
        // when a test sets its state.
        host.StepSeconds(0.6);
    }
    // Goes through the platform's event service instead of calling the engine, so the tests also
    // prove that the engine is subscribed.
    void Leave(bool away) { world().Service<Platform::AppEvents>().RaisePause(away); }
};

TEST_P(AppPause, TheRunWaitsWhileAwayAndGoesOnAtTheNextTouch) {
    engine.currentState = GetParam().before;
    Leave(true);
    EXPECT_EQ(engine.currentState, GetParam().whileAway);
    // A full second is longer than the resume delay, so a resume that ran on during the absence
    // would show here.
    host.StepSeconds(1);
    EXPECT_EQ(engine.currentState, GetParam().whileAway);
    Leave(false);
    host.StepSeconds(0.6);
    EXPECT_EQ(engine.currentState, GetParam().back);
    EXPECT_EQ(engine.numContinue, 0);
}

using S = Vantu::Keyfall::KeyfallGamePlay::GameState;
// The earlier state is not restored. Whatever was paused, listen mode included, comes back as
// Continue and waits for a touch.
INSTANTIATE_TEST_SUITE_P(
    States, AppPause,
    testing::Values(AppPauseCase{"Playing", S::Playing, S::Paused, S::Continue},
                    AppPauseCase{"WaitingForTheStartTile", S::Initialized, S::Paused, S::Continue},
                    AppPauseCase{"AfterAContinue", S::Continue, S::Paused, S::Continue},
                    AppPauseCase{"ListenMode", S::AutoPlay, S::Paused, S::Continue},
                    AppPauseCase{"DebugPanelOpen", S::Waiting, S::Paused, S::Continue},
                    // A lost run stays lost: a trip to the background is no continue.
                    AppPauseCase{"Lost", S::GameOver, S::GameOver, S::GameOver}),
    [](const testing::TestParamInfo<AppPauseCase>& info) { return std::string(info.param.name); });

TEST_F(Continues, AContinueGrantedJustBeforeTheAppLeavesWaitsForItsReturn) {
    services.configs.maxContinuePerGame = 2;
    engine.ChangeStatusToGameOver();
    engine.ContinueGame(false);
    host.StepSeconds(0.2);
    // The app leaves 0.2 s into the delay. The resume must not happen when the half second runs
    // out, only after the return, and the continue already counted must not be counted twice.
    world().Service<Platform::AppEvents>().RaisePause(true);
    host.StepSeconds(1);
    EXPECT_EQ(engine.currentState, GameState::Paused);
    world().Service<Platform::AppEvents>().RaisePause(false);
    host.StepSeconds(0.6);
    EXPECT_EQ(engine.currentState, GameState::Continue);
    EXPECT_EQ(engine.numContinue, 1);
}

TEST_F(Continues, ANewRunPreparedWhileAwayIsNotTurnedIntoAContinue) {
    world().Service<Platform::AppEvents>().RaisePause(true);
    // Preparing replaces Paused with Initialized. The return must then leave the new run alone, or
    // it would begin as a continued one.
    engine.PrepareNewGame();
    world().Service<Platform::AppEvents>().RaisePause(false);
    host.StepSeconds(0.6);
    EXPECT_EQ(engine.currentState, GameState::Initialized);
}

TEST_F(Continues, TheLossIsHandedOverAfterTheAnimation) {
    int raised = 0;
    engine.OnGameOver.Add([&] { ++raised; });
    // Set by hand so that the loss has something to stop. The state and the music change at once,
    // but listeners hear of the loss only through ProcessGameOverEvent.
    field.gameMusicStarted = true;
    engine.ChangeStatusToGameOver();
    EXPECT_FALSE(field.gameMusicStarted);
    EXPECT_EQ(raised, 0);
    engine.ProcessGameOverEvent();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(engine.currentState, GameState::GameOver);
}

class AutoPlay : public MuvraTest::EngineTest {};

TEST_F(AutoPlay, ListenModeCountsNothingIgnoresLossesAndOffersNoContinue) {
    services.configs.maxContinuePerGame = 5;
    Load(TileDocumentBuilder().Normals(3));
    engine.PrepareNewGame();
    int resumed = 0;
    // This event belongs to the class and not to one engine, and the listener holds a reference to
    // a local variable. It has to be removed by its token before the test ends.
    int token = KeyfallGamePlay::OnResumeBackgroundMusic.Add([&] { ++resumed; });
    // Must be set before StartGame, which chooses AutoPlay over normal play by this flag and takes
    // the target speed at once, without a step.
    engine.isListenThisSong = true;
    engine.StartGame();
    KeyfallGamePlay::OnResumeBackgroundMusic.Remove(token);
    EXPECT_EQ(engine.currentState, GameState::AutoPlay);
    EXPECT_EQ(engine.currentRunSpeed, engine.targetSpeed);
    EXPECT_TRUE(field.gameMusicStarted);
    EXPECT_EQ(resumed, 1);
    // With three tiles the star records are 1, 2, 3, 4, 6 and 9, so ten counted touches would have
    // earned all six.
    for (int i = 0; i < 10; ++i) Touch();
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(engine.currentNumStar, 0);
    engine.ChangeStatusToGameOver();
    EXPECT_EQ(engine.currentState, GameState::AutoPlay);
    EXPECT_FALSE(engine.CanContinue());

    engine.StopAutoPlay();
    EXPECT_EQ(engine.currentState, GameState::Initialized);
    EXPECT_FALSE(engine.isListenThisSong);
    EXPECT_FALSE(field.gameMusicStarted);
    // Stopping listen mode ends the music but leaves the field marked as started; ResetGame is
    // what clears that mark.
    EXPECT_TRUE(field.gameStarted);
}

class RunReset : public MuvraTest::EngineTest {};

TEST_F(RunReset, StepsRunInOrder) {
    Vantu::Keyfall::ScoreItemModel best;
    best.itemName = "song";
    best.highestScore = 321;
    best.highestStar = 2;
    MuvraTest::ReadyPlayer player(0, 0, {best});
    engine.view = &view;
    Load(TileDocumentBuilder().Normals(30));
    engine.StartGame();
    view.calls.clear();
    engine.ResetGame();
    // Comparing the whole list fixes both the order and the absence of further calls. The 321 is
    // the best score from the player's stored record for this song.
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"SetUpPreviewPanel", "TogglePreviewPanel 0", "EnergeticText 0",
                                        "StopAutoPlay 0", "ShowCrownRecord 0 1", "ShowStarRecord 0 1",
                                        "PlayScoreAnimation", "ScoreDisplay 0", "ScoreText 0",
                                        "ProgressUpdate 0 1", "Trigger Reset", "Bubble 0", "Snow 0",
                                        "SetSongInfo song 321", "TilesContainer 1", "ProgressReset"}));
    EXPECT_TRUE(field.listNoteActive.empty());
    EXPECT_FALSE(field.gameStarted);
    EXPECT_EQ(engine.currentState, GameState::Initialized);
    EXPECT_EQ(engine.speedRatio, 1.0f);
}

TEST_F(RunReset, AReplayStartsWithNoStarNoScoreAFreshGiftPlanAndTheStartSpeed) {
    services.configs.maxContinuePerGame = 3;
    Load(TileDocumentBuilder().Normals(300));
    engine.PrepareNewGame();
    const float startSpeed = engine.currentRunSpeed;
    engine.StartGame();
    host.StepSeconds(0.2);
    while (engine.numTileGenerated < 700) engine.GenerateNextTile();
    for (int i = 0; i < 450; ++i) Touch();
    host.StepSeconds(0.2);
    engine.ContinueGame(false);
    // Guards the test itself: without stars and a changed speed, the checks after the second
    // prepare would pass without showing a reset.
    ASSERT_EQ(engine.currentNumStar, 4);
    ASSERT_NE(engine.currentRunSpeed, startSpeed);

    engine.PrepareNewGame();
    EXPECT_EQ(engine.currentNumStar, 0);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyStar), 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(engine.numContinue, 0);
    EXPECT_EQ(engine.numTileConsumed, 0);
    EXPECT_EQ(engine.numTileGenerated, 12);
    EXPECT_EQ(engine.currentRunSpeed, startSpeed);
    EXPECT_EQ(engine.currentRunSpeedMp3, 1.0f);
    EXPECT_FALSE(engine.isGiftSpawned);
    // In a fresh plan only the first gift's flag is open; the two later ones start out as set. The
    // first gift is due at the first star's record of 100 plus the offset.
    EXPECT_TRUE(engine.isGiftSpawnedafter3Star);
    EXPECT_TRUE(engine.isGiftSpawnedafter2ndCrown);
    EXPECT_EQ(engine.spawnGiftafterTiles, 100 + engine.tileDifferenceForGift);
    EXPECT_EQ(field.listNoteActive.size(), 12u);
}

TEST_F(RunReset, TheStartTileLoadsForHalfASecond) {
    engine.view = &view;
    Load(TileDocumentBuilder().Normals(3));
    engine.PrepareNewGame();
    EXPECT_EQ(view.calls.back(), "StartLoading 1");
    // The last call the view received is checked on both sides of the half second, at 0.45 s and
    // at 0.55 s.
    host.StepSeconds(0.45);
    EXPECT_EQ(view.calls.back(), "StartLoading 1");
    host.StepSeconds(0.1);
    EXPECT_EQ(view.calls.back(), "StartLoading 0");
}

class FrameUpdate : public MuvraTest::EngineTest {};

TEST_F(FrameUpdate, TheBoardScrollsOnlyInPlayAtTheCurrentSpeed) {
    Load(TileDocumentBuilder().Normals(30));
    engine.PrepareNewGame();
    host.Step(3);
    EXPECT_EQ(CameraY(), 0);
    engine.StartGame();
    host.Step();
    EXPECT_NEAR(CameraY(), 2.0f / 60, 1e-3);  // the start speed until the first step
    host.StepSeconds(0.15);
    const float before = CameraY();
    host.Step();
    // Once the start step is over, one frame of a sixtieth of a second moves the camera 960 / 60 =
    // 16 units.
    EXPECT_NEAR(CameraY() - before, 960.0f / 60, 1e-2);
    // Listen mode and Resting scroll like normal play. The five states in the loop after this one
    // hold the camera exactly still.
    for (auto state : {GameState::AutoPlay, GameState::Resting}) {
        engine.currentState = state;
        const float y = CameraY();
        host.Step();
        EXPECT_GT(CameraY(), y);
    }
    for (auto state : {GameState::Continue, GameState::GameOver, GameState::Paused, GameState::Waiting,
                       GameState::Initialized}) {
        engine.currentState = state;
        const float y = CameraY();
        host.Step();
        EXPECT_EQ(CameraY(), y);
    }
}

}  // namespace
