/*
 * Registers a scene whose builder fills `out.game`, puts the song's record into the game session,
 * opens the scene and then steps frames until the controller has tile data and is turning to
 * gameplay. The builder hands the document to the controller through its loading hook, while the
 * session carries only the song's record, so both must describe the same song. On success the
 * board's pieces are copied into `out` as pointers to what the opened screen owns.
 */
#include "GameScreenRun.h"

#include <memory>
#include <optional>

#include "core/game/GameManager.h"
#include "events/MessageBus.h"
#include "gameplay/field/InGameUIController.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/MainGameScene.h"

namespace MuvraSim {

using namespace Vantu::Keyfall;

bool OpenGameScreen(Platform::HeadlessHost& host, const SongTileData& document, SimRunServices& services,
                    const std::function<void()>& step, GameScreenRun& out, std::string* error,
                    const std::function<void(MainGameSceneController&)>& opened) {
    Vantu::Utils::MessageBus::Instance().Initialize();
    auto& stack = host.world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
    const std::string screen(ProjectConstants::GetSceneName(ProjectConstants::Scenes::MainGame));
    MainGameSceneController*& game = out.game;
    // `game` is a reference to `out.game`, so the builder's assignment is what the check after
    // Open sees. The hooks keep references to `document` and `services` and run after the builder
    // returns.
    stack.Register(screen,
                   [&game, &services, &document](Platform::SceneBuild& build) -> Platform::SceneController* {
                       game = MainGameScene::Build(build);
                       game->offersTutorial = false;
                       game->recordsRuns = false;  // the simulator records with --record, its own way
                       game->gamelogic->services = &services;
                       game->loadBuiltInTiles = [&document](const std::string&) {
                           return std::optional<SongTileData>(document);
                       };
                       game->loadBuiltInMusic = [](const std::string&) { return Platform::AudioClipPtr(); };
                       return game;
                   });
    SongDataModel record = document.songDataModel;
    record.songURL.clear();  // handed in: nothing to download
    auto& manager = GameManager::Instance();
    // The session's level has to be in place before Open, because the screen prepares the run from
    // it.
    manager.SetSessionData(std::make_shared<SessionDataModel>());
    manager.SessionData()->currentLevel = std::make_shared<LevelDataModel>(LevelDataModel{});
    manager.SessionData()->currentLevel->songData = record;
    stack.Open(screen);
    if (game) {
        // The simulator reads the run's figures itself: the end of a run opens no results screen.
        game->onRunEnded = [] {};
        if (opened) opened(*game);
    }
    // The condition is tested before each step, so no frame is played beyond the one that made the
    // screen ready. The bound of 600 frames, 10 simulated seconds at 60 frames a second, keeps a
    // screen that never gets ready from looping forever.
    for (int frame = 0;
         frame < 600 && !(game && game->TilesData() &&
                          game->currentState == MainGameSceneController::UIState::TransitioningToGamePlay);
         ++frame)
        step();
    if (!game || !game->TilesData()) {
        if (error) *error = "the game screen did not prepare the run";
        return false;
    }
    out.board = {game->gamelogic, game->noteField, game->noteField->noteCamera, game->noteField->lineRoot,
                 game->noteField->StartTile()};
    return true;
}

}  // namespace MuvraSim
