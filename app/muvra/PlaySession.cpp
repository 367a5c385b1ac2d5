#include "PlaySession.h"

#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteStart.h"
#include "platform/Log.h"
#include "platform/app/AppEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "scenes/BoardDrawingOrder.h"

namespace MuvraApp {

using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

PlaySession& PlaySession::Start(Platform::World& world, Vantu::Keyfall::SongTileData tiles,
                                Platform::AudioClipPtr clip, bool autoPlay) {
    BoardSceneRefs board = BoardScene::Build(world);
    auto& session = board.root->AddComponent<PlaySession>();
    session.board = board;
    session.tiles_ = std::move(tiles);
    session.autoPlay_ = autoPlay;

    session.follower = &MusicFollower::Attach(board, std::move(clip));
    session.music = session.follower->music;

    session.view_ = std::make_unique<BoardRunView>(board);
    auto& view = *session.view_;
    // The score sits over the board, big, where a thumb never covers it.
    auto& scoreObj = board.uiCamera->gameObject()
                         .AddChild("lbScore")
                         .At({0, BoardScene::FIELD_VIEW_HEIGHT / 2 - 190, 0})
                         .OnLayer(BoardScene::UI_LAYER);
    session.score =
        &scoreObj.AddComponent<Platform::Label>("Bold", 150, Platform::Color::FromRGB(0xff4d6d), "0");
    session.score->sortingOrder = BoardDrawingOrder::kScore;

    auto& engine = *board.gameplay;
    engine.services = &session.services_;
    engine.view = &view;
    engine.Initialize();
    Vantu::Keyfall::LevelDataModel level;
    level.songData = session.tiles_.songDataModel;
    level.BPM = session.tiles_.BPM;
    level.tickPerQuarterNote = session.tiles_.tickPerQuarterNote;
    level.denominator = session.tiles_.denominator;
    engine.SetLevelData(level);
    engine.SetTilesData(&session.tiles_);
    session.gameOverToken_ =
        engine.OnGameOver.Add([&session] { session.StartCoroutine(session.C_AfterLoss()); });
    session.NewRun();
    return session;
}

void PlaySession::OnDestroy() {
    if (board.gameplay) board.gameplay->OnGameOver.Remove(gameOverToken_);
}

void PlaySession::NewRun() {
    ++runs;
    Counter::Clear();
    auto& engine = *board.gameplay;
    engine.PrepareNewGame();
    board.noteField->gameStarted = true;
    if (music->clip()) engine.setMusicLength(music->clip()->length());
    follower->Stop();
    Platform::Log::Info("Run " + std::to_string(runs) + " of " + tiles_.songDataModel.name +
                        ": touch the start tile");
}

Platform::Routine PlaySession::C_AfterLoss() {
    if (restarting_) co_return;
    restarting_ = true;
    board.noteField->gameStarted = false;
    follower->Stop();
    Platform::Log::Info("Run lost with score " + std::to_string(Counter::GetQuantity(Counter::KeyScore)));
    co_await Platform::WaitForSeconds(1.5f);
    restarting_ = false;
    NewRun();
}

void PlaySession::Update() {
    auto& engine = *board.gameplay;
    if (autoPlay_ && engine.currentState == GameState::Initialized && board.noteStart->IsClickable())
        board.noteField->PlayAutoGame();
}

}  // namespace MuvraApp
