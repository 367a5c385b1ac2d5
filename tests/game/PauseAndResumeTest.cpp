// A run paused by the player (the back key, the pause button) and taken up again: the pause panel with
// resume, restart and home, the app going to the background while it is open, and "tap to go on" on
// the tile to touch after a pause or a continue.
#include <gtest/gtest.h>

#include "GameScreenFixture.h"
#include "gameplay/notes/NoteSimple.h"
#include "gameplay/notes/NoteStart.h"
#include "meta/game/PausePanel.h"
#include "platform/app/AppEvents.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace {

using namespace MuvraTest;
using Vantu::Keyfall::PausePanel;

class PausedRun : public GameScreenTest {
protected:
    // A run of a built-in song under way: prepared, the start tile touched, a second of play.
    Game& Playing() {
        Open(BuiltIn("paused_song"));
        EXPECT_TRUE(UntilPrepared());
        host.StepSeconds(0.6);  // the start tile has loaded
        Game& game = *Screen();
        game.noteField->StartTile()->Press(nullptr);
        host.StepSeconds(0.5);
        EXPECT_EQ(game.gamelogic->currentState, GameState::Playing);
        return game;
    }
    void Back() {
        host.PressKey(Platform::KeyCode::Escape);
        host.Step();
        host.ReleaseKey(Platform::KeyCode::Escape);
        host.Step();
    }
    PausePanel* Panel() const {
        for (auto* popup : popups->popUpStack)
            if (auto* panel = popup->GetComponentInChildren<PausePanel>(true)) return panel;
        return nullptr;
    }
    static Platform::GameObject* Find(Platform::GameObject& in, const std::string& name) {
        if (in.name() == name) return &in;
        for (auto& child : in.children())
            if (auto* found = Find(*child, name)) return found;
        return nullptr;
    }
    void Click(const char* button) {
        ASSERT_NE(Panel(), nullptr);
        auto* o = Find(Panel()->gameObject(), button);
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<Platform::Button>()->OnClick();
        host.Step();
    }
    float CameraY(Game& game) const { return game.noteField->noteCamera->transform().localPosition().y; }
};

TEST_F(PausedRun, BackPausesTheRunUnderThePanelInsteadOfThrowingItAway) {
    Game& game = Playing();
    const int lives = Vantu::Keyfall::ProfileHelper::Instance().CurrentLife();
    Back();
    EXPECT_EQ(stack->SceneNames().back(), Name(Scenes::MainGame)) << "back left the run";
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(game.RunPausedByPlayer());
    EXPECT_EQ(game.gamelogic->currentState, GameState::Paused);
    const float y = CameraY(game);
    host.StepSeconds(1);
    EXPECT_EQ(CameraY(game), y) << "the board moved under the pause panel";
    EXPECT_FALSE(game.pauseButton->activeSelf());
    EXPECT_EQ(Vantu::Keyfall::ProfileHelper::Instance().CurrentLife(), lives);
}

TEST_F(PausedRun, ResumeGoesOnAtTheNextTouchOfTheTileWithTapToGoOnOnIt) {
    Game& game = Playing();
    game.PauseRun();
    Click("resumeButton");
    EXPECT_EQ(Panel(), nullptr);
    host.StepSeconds(0.6);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Continue);
    // The words sit on the tile the player is to touch.
    auto* hint = game.noteField->resumeHint;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf());
    NoteSimple* next = game.noteField->GetLastNoteCanTouch();
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(hint->transform().localPosition().y, next->transform().localPosition().y + 240);
    EXPECT_FLOAT_EQ(hint->transform().localPosition().x,
                    next->transform().localPosition().x + InGameUIController::tileWidth / 2.0f);
    const float y = CameraY(game);
    host.StepSeconds(1);
    EXPECT_EQ(CameraY(game), y) << "the board went on without a touch";
    // A touch on that tile goes on and plays it.
    const float s = next->transform().lossyScale().y;
    const Platform::Vector3 at = game.noteField->noteCamera->WorldToScreenPoint(
        next->transform().position() + Platform::Vector3{136 * s, 100 * s, 0});
    host.Press({at.x, at.y}, 3);
    host.Step();
    host.Release(3);
    host.Step();
    EXPECT_EQ(game.gamelogic->currentState, GameState::Playing);
    EXPECT_TRUE(next->GetFinish());
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(PausedRun, TheBackgroundWhileThePanelIsOpenKeepsItAndTheRunPaused) {
    Game& game = Playing();
    Back();
    world().Service<Platform::AppEvents>().RaisePause(true);
    host.StepSeconds(0.2);
    world().Service<Platform::AppEvents>().RaisePause(false);
    host.StepSeconds(1);
    EXPECT_NE(Panel(), nullptr);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Paused);
    // Back on the panel resumes, as its first button does.
    Back();
    EXPECT_EQ(Panel(), nullptr);
    host.StepSeconds(0.6);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Continue);
}

TEST_F(PausedRun, RestartPlaysTheSongAgainAsANewRunWithItsLife) {
    Game& game = Playing();
    host.StepSeconds(1);
    const int lives = Vantu::Keyfall::ProfileHelper::Instance().CurrentLife();
    game.PauseRun();
    Click("restartButton");
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Screen(), &game);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Initialized);
    EXPECT_EQ(game.gamelogic->numTileConsumed, 0);
    EXPECT_EQ(Vantu::Keyfall::ProfileHelper::Instance().CurrentLife(), lives - 1);
    EXPECT_TRUE(game.noteField->StartTile()->gameObject().activeSelf());
}

TEST_F(PausedRun, HomeGivesTheRunUpAndGoesToTheLandingScreen) {
    Game& game = Playing();
    game.PauseRun();
    GameState ended = GameState::Invalid;
    // The screen goes with its board as home opens: the engine's state is read as it goes.
    auto* engine = game.gamelogic;
    struct Watch : Platform::Behaviour {
        Vantu::Keyfall::KeyfallGamePlay* engine = nullptr;
        GameState* seen = nullptr;
        void OnDestroy() override { *seen = engine->currentState; }
    };
    auto& watch = engine->gameObject().AddComponent<Watch>();
    watch.engine = engine;
    watch.seen = &ended;
    Click("homeButton");
    EXPECT_EQ(Panel(), nullptr);
    host.StepSeconds(0.5);
    EXPECT_EQ(stack->SceneNames().back(), Name(Scenes::Landing));
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(ended, GameState::GameOver) << "the run was not ended";
}

TEST_F(PausedRun, ThePauseButtonShowsDuringTheRunOnlyAndPausesIt) {
    // A continue to offer: the lost run stays on this screen under the offer.
    auto& manager = Vantu::Keyfall::GameManager::Instance();
    manager.configs = std::make_shared<Vantu::Keyfall::GameConfigModel>();
    manager.configs->maxContinuePerGame = 1;
    Open(BuiltIn("paused_song"));
    ASSERT_TRUE(UntilPrepared());
    host.StepSeconds(0.6);
    Game& game = *Screen();
    EXPECT_TRUE(game.pauseButton->activeInHierarchy());
    game.pauseButton->GetComponent<Platform::Button>()->OnClick();
    host.Step();
    ASSERT_NE(Panel(), nullptr);
    // Paused before the start: resuming leaves the start tile waiting, not a frozen board.
    Click("resumeButton");
    host.StepSeconds(1);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Initialized);
    EXPECT_TRUE(game.noteField->StartTile()->IsClickable());
    Lose();
    host.Step();
    ASSERT_EQ(Screen(), &game);
    EXPECT_FALSE(game.pauseButton->activeSelf()) << "a lost run offers a pause";
}

TEST_F(PausedRun, AfterAContinueTheBoardSaysTapToGoOn) {
    auto& manager = Vantu::Keyfall::GameManager::Instance();
    manager.configs = std::make_shared<Vantu::Keyfall::GameConfigModel>();
    manager.configs->maxContinuePerGame = 1;
    Game& game = Playing();
    Lose();
    ASSERT_NE(HandedTo::lastOffer, nullptr);
    ASSERT_NE(HandedTo::lastOffer->host, nullptr);
    HandedTo::lastOffer->host->ContinueGame(false);
    host.StepSeconds(0.6);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Continue);
    EXPECT_TRUE(game.noteField->resumeHint->activeSelf());
}

// The popup layer outlives screens but may go first (the game closing): neither the panel nor the screen
// is left holding the other, whichever goes first.
TEST_F(PausedRun, ThePanelAndTheScreenMayGoInEitherOrder) {
    Game& game = Playing();
    game.PauseRun();
    ASSERT_NE(Panel(), nullptr);
    world().DestroyImmediate(&Panel()->gameObject());
    popups->popUpStack.clear();
    // The screen let go of the panel that went: back still resumes the run, touching nothing gone.
    Back();
    host.StepSeconds(0.6);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Continue);
    stack->Open(Name(Scenes::Landing));
    host.StepSeconds(0.3);
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(PausedRun, AScreenThatGoesWithItsPanelOpenTakesThePanelWithIt) {
    Game& game = Playing();
    game.PauseRun();
    ASSERT_NE(Panel(), nullptr);
    stack->Open(Name(Scenes::Landing));
    host.StepSeconds(0.3);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Panel(), nullptr) << "a pause panel stayed over the landing screen";
}

}  // namespace
