// A person's run in the window, on the game screen as the window plays it: the keys D F J K through
// the window's events, the start tile a row above the bottom line, and the score over the board.
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/HeadlessAudio.h"
#include "backends/sdl/SdlEvents.h"
#include "core/game/GameManager.h"
#include "events/MessageBus.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteSimple.h"
#include "gameplay/notes/NoteStart.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Label.h"
#include "scenes/MainGameScene.h"
#include "scenes/ScreenCatalogue.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"
#include "support/TileDocumentBuilder.h"

using namespace Platform;
using Game = Vantu::Keyfall::MainGameSceneController;
using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

namespace {

class WindowGameScreen : public testing::Test {
protected:
    HeadlessHost host{540, 960};
    SdlEvents events;
    MuvraTest::TempDirectory prefs;
    Game* game = nullptr;

    void SetUp() override {
        Counter::Clear();
        PlayerPrefs::SetDirectory(prefs.path());
        PlayerPrefs::DeleteAll();
        HeadlessAudio::Install(host.world());
        Vantu::Utils::MessageBus::Instance().Initialize();
        events.SetGeometry({0, 0, 540, 960}, 540, 960, 1);
        MuvraTest::TileDocumentBuilder song("window");
        song.Normals(40);
        Game::programTiles = [doc = song.Build()](const std::string&) { return std::optional(doc); };
        Game::programMusic = [](const std::string&) { return AudioClipPtr(); };
        auto& stack = host.world().CreateObject("ScenesManager").AddComponent<SceneStack>();
        stack.transitionSeconds = 0;
        Vantu::Keyfall::ScreenCatalogue::Install(&stack, &Vantu::Keyfall::PopupManager::Create(host.world()),
                                                 {"MainGame", "TutorialPopup"});
        auto& manager = Vantu::Keyfall::GameManager::Instance();
        manager.SetSessionData(std::make_shared<Vantu::Keyfall::SessionDataModel>());
        manager.SessionData()->currentLevel = std::make_shared<Vantu::Keyfall::LevelDataModel>();
        manager.SessionData()->currentLevel->songData = song.Build().songDataModel;
        stack.Open("MainGame");
        game = stack.Find("MainGame")->gameObject().GetComponent<Game>();
        game->offersTutorial = false;
        host.StepSeconds(1.2);  // prepared, and the start tile loaded
    }
    void TearDown() override {
        Game::programTiles = nullptr;
        Game::programMusic = nullptr;
        Game::ForgetHeldSong();
    }
    // The key of a column, down and up, as the window reports it.
    void Tap(int column) {
        static constexpr SDL_Keycode kKeys[4] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = kKeys[column];
            events.Handle(e, host.world());
            host.Step();
        }
    }
};

TEST_F(WindowGameScreen, APersonsScoreShowsOverTheBoard) {
    ASSERT_EQ(game->currentState, Game::UIState::TransitioningToGamePlay);
    auto& field = *game->noteField;
    auto* score = game->boardRoot->FindInChildren("ScoreText")->GetComponent<Label>();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text, "0");
    // The start tile waits one row above the bottom line; its column's key starts the run.
    EXPECT_GE(field.StartTile()->transform().position().y, field.GetBottomPosition().y + 400);
    Tap(field.StartTile()->indexColumn);
    ASSERT_EQ(game->gamelogic->currentState, GameState::Playing);

    // Each tile is touched by its column's key as its bottom edge reaches the bottom line.
    int touched = 0;
    for (int frame = 0; frame < 60 * 20 && touched < 20; ++frame) {
        NoteSimple* next = field.GetLastNoteCanTouch();
        if (next && next->transform().position().y <= field.GetBottomPosition().y + 20) {
            Tap(next->indexColumn);
            ++touched;
            continue;
        }
        host.Step();
    }
    ASSERT_EQ(game->gamelogic->currentState, GameState::Playing);
    ASSERT_EQ(touched, 20);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyScore), 2 * touched);
    EXPECT_EQ(score->text, std::to_string(2 * touched));
}

}  // namespace
