// A run is judged in the board's own units: the perfect player on the game screen earns the same
// score and the same timing grades on every screen shape the game lays out, tall, square or wide.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/HeadlessAudio.h"
#include "backends/headless/HeadlessHost.h"
#include "core/game/GameManager.h"
#include "events/MessageBus.h"
#include "gameplay/display/ProgressBar.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/SimRunServices.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/game/TileScaling.h"
#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/MainGameScene.h"
#include "scenes/ScreenCatalogue.h"
#include "support/HeadlessRunHost.h"
#include "support/TempDirectory.h"
#include "support/TileDocumentBuilder.h"

using namespace Vantu::Keyfall;
using Game = MainGameSceneController;

namespace {

struct Shape {
    const char* name;
    int width, height;
};

// The host of a window the player resizes during the run: at the given frames the screen takes the
// given shapes, as the window's resize hands them to the World.
class ResizedRunHost : public MuvraTest::HeadlessRunHost {
public:
    using HeadlessRunHost::HeadlessRunHost;
    std::vector<std::pair<int, Shape>> resizes;
    void StepFrame() override {
        ++frames_;
        for (const auto& [frame, shape] : resizes)
            if (frame == frames_) host.world().SetScreenSize(shape.width, shape.height);
        HeadlessRunHost::StepFrame();
    }

private:
    int frames_ = 0;
};

// One run of `doc` by the perfect player on the game screen of a `shape` screen, as muvra-sim plays it
// (the screen resized to other shapes at the frames of `resizes`).
RunSummary PlayOnScreen(const MuvraTest::TileDocumentBuilder& doc, Shape shape,
                        std::vector<std::pair<int, Shape>> resizes = {},
                        const std::function<void(Game&)>& after = {}) {
    MuvraTest::TempDirectory prefs;
    Platform::PlayerPrefs::SetDirectory(prefs.path());
    Platform::PlayerPrefs::DeleteAll();
    Platform::HeadlessHost host(shape.width, shape.height, 60, 7);
    Platform::HeadlessAudio::Install(host.world());
    Vantu::Utils::MessageBus::Instance().Initialize();
    Game::programTiles = [song = doc.Build()](const std::string&) { return std::optional(song); };
    Game::programMusic = [](const std::string&) { return Platform::AudioClipPtr(); };
    // No streak bonus: the score is the tiles' own, to be counted by hand.
    GameConfigModel config;
    config.perfectTileCount = 0;
    SimRunServices services(config);
    auto& stack = host.world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
    stack.transitionSeconds = 0;
    ScreenCatalogue::Install(&stack, &PopupManager::Create(host.world()),
                             {"MainGame", "TutorialPopup", "PausePopup"});
    stack.Register("Landing", nullptr);
    auto& manager = GameManager::Instance();
    manager.SetSessionData(std::make_shared<SessionDataModel>());
    manager.SessionData()->currentLevel = std::make_shared<LevelDataModel>();
    manager.SessionData()->currentLevel->songData = doc.Build().songDataModel;
    manager.SessionData()->currentLevel->songData.songURL.clear();
    stack.Open("MainGame");
    auto* game = stack.Find("MainGame")->gameObject().GetComponent<Game>();
    game->offersTutorial = false;
    game->gamelogic->services = &services;
    for (int frame = 0; frame < 600 && game->currentState != Game::UIState::TransitioningToGamePlay; ++frame)
        host.Step();
    EXPECT_EQ(game->currentState, Game::UIState::TransitioningToGamePlay) << shape.name;
    ResizedRunHost runHost(host);
    runHost.resizes = std::move(resizes);
    RunOptions options;
    options.bot = *SimBot::Parse("perfect");
    options.passes = 1;
    RunDriver driver(runHost,
                     {game->gamelogic, game->noteField, game->noteField->noteCamera,
                      game->noteField->lineRoot, game->noteField->StartTile()},
                     options);
    RunSummary summary = driver.RunPrepared(*game->TilesData());
    if (after) after(*game);
    Game::programTiles = nullptr;
    Game::programMusic = nullptr;
    Game::ForgetHeldSong();
    return summary;
}

const Shape kShapes[] = {{"1:1", 1080, 1080},    {"3:4", 1080, 1440},  {"9:16", 1080, 1920},
                         {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}, {"16:9", 1920, 1080}};

struct Document {
    const char* name;
    MuvraTest::TileDocumentBuilder doc;
    int score;  // what the perfect player earns in one pass (the engine counts every point twice)
};

TEST(FairOnEveryShape, ThePerfectPlayerScoresAndIsGradedAlikeOnEveryScreenShape) {
    MuvraTest::TileDocumentBuilder fiveLong("five_long");
    // Four rows each: 1 on the press and 3 at the end, each counted twice; the last tile is a normal
    // one, so that the pass does not end on a press with a hold still to go.
    for (int i = 0; i < 5; ++i) fiveLong.Long(384);
    fiveLong.Normal();
    MuvraTest::TileDocumentBuilder mixed("mixed");
    for (int i = 0; i < 6; ++i) mixed.Normal().Long(192).Dual().Dual().Long(288).Normal();
    const Document documents[] = {
        {"five long tiles", fiveLong, 5 * 8 + 2},
        {"normal, long and dual tiles", mixed, 6 * 2 * (1 + 2 + 1 + 1 + 3 + 1)},
    };
    for (const Document& d : documents) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(d.name) + " at " + shape.name);
            RunSummary s = PlayOnScreen(d.doc, shape);
            EXPECT_EQ(s.endReason, "passes");
            EXPECT_EQ(s.score, d.score);
            // Every touch of the perfect player is judged best: as many best grades as tiles touched.
            EXPECT_EQ(s.grades[0], s.tilesConsumed);
            EXPECT_EQ(s.grades[1] + s.grades[2] + s.grades[3], 0);
        }
    }
}

// The window resized mid-run (taller, back, then a tablet's shape): the board is fitted to each
// shape and the run goes on as it was, judged the same.
TEST(FairOnEveryShape, AWindowResizedDuringTheRunJudgesTheRunTheSame) {
    MuvraTest::TileDocumentBuilder mixed("resized");
    for (int i = 0; i < 6; ++i) mixed.Normal().Long(192).Dual().Dual().Long(288).Normal();
    RunSummary s = PlayOnScreen(
        mixed, {"9:16", 1080, 1920},
        {{200, {"9:19.5", 1080, 2340}}, {420, {"3:4", 1080, 1440}}, {700, {"9:16", 1080, 1920}}});
    EXPECT_EQ(s.endReason, "passes");
    EXPECT_EQ(s.score, 6 * 2 * (1 + 2 + 1 + 1 + 3 + 1));
    EXPECT_EQ(s.grades[0], s.tilesConsumed);
}

}  // namespace
