/*
 * Runs one song on the board over and over. Start builds the board, the music follower and the
 * view, wires them to the engine and calls NewRun, which begins a run at once or waits for a
 * heart. When the engine reports game over, C_AfterLoss hands the result to the player's hooks,
 * pauses briefly and calls NewRun again. Score and stars pass through the global Counter, which
 * BeginRun clears, so they must be read before the next run begins.
 */
#include "PlaySession.h"

#include "ScoreLabel.h"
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

namespace MuvraApp {

using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

PlaySession& PlaySession::Start(Platform::World& world, Vantu::Keyfall::SongTileData tiles,
                                Platform::AudioClipPtr clip, bool autoPlay, PlayerHooks player) {
    BoardSceneRefs board = BoardScene::Build(world);
    auto& session = board.root->AddComponent<PlaySession>();
    session.board = board;
    session.tiles_ = std::move(tiles);
    session.autoPlay_ = autoPlay;
    session.player_ = std::move(player);

    // Must exist before NewRun, because BeginRun stops the follower and reads the music's clip.
    session.follower = &MusicFollower::Attach(board, std::move(clip));
    session.music = session.follower->music;

    session.view_ = std::make_unique<BoardRunView>(board);
    auto& view = *session.view_;
    session.score = &ScoreLabel::Build(board, view);

    auto& engine = *board.gameplay;
    // The engine gets plain pointers to the services, view and tiles that the session owns, which
    // is why the tiles were moved into the session first.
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
    // The engine and the session go with the board, in either order: the handler asks whether the
    // session is still there instead of the session reaching into an engine that may be gone.
    engine.OnGameOver.Add([&session, alive = std::weak_ptr<bool>(session.alive_)] {
        if (alive.lock()) session.StartCoroutine(session.C_AfterLoss());
    });
    session.NewRun();
    return session;
}

// Dropping the only strong reference expires the game-over handler's weak pointer, so a later game
// over does nothing here.
void PlaySession::OnDestroy() {
    alive_.reset();
}

// With no spendHeart hook, runs are free and begin at once.
void PlaySession::NewRun() {
    if (player_.spendHeart && !player_.spendHeart()) {
        StartCoroutine(C_WaitForHeart());
        return;
    }
    BeginRun();
}

void PlaySession::BeginRun() {
    ++runs;
    Counter::Clear();
    auto& engine = *board.gameplay;
    engine.PrepareNewGame();
    board.noteField->gameStarted = true;
    // Without a clip the engine is given no music length.
    if (music->clip()) engine.setMusicLength(music->clip()->length());
    follower->Stop();
    Platform::Log::Info("Run " + std::to_string(runs) + " of " + tiles_.songDataModel.name +
                        ": touch the start tile");
}

Platform::Routine PlaySession::C_AfterLoss() {
    // A second game over during the wait would otherwise report the result twice and start two
    // runs.
    if (restarting_) co_return;
    restarting_ = true;
    board.noteField->gameStarted = false;
    follower->Stop();
    Platform::Log::Info("Run lost with score " + std::to_string(Counter::GetQuantity(Counter::KeyScore)));
    // Reported before the wait and NewRun, since BeginRun wipes these counters.
    if (player_.runEnded)
        player_.runEnded(tiles_.songDataModel.storeID, Counter::GetQuantity(Counter::KeyScore),
                         Counter::GetQuantity(Counter::KeyStar));
    co_await Platform::WaitForSeconds(1.5f);
    restarting_ = false;
    NewRun();
}

// Started only by NewRun after spendHeart has refused, so that hook is known to be set;
// secondsToNextHeart may still be empty and then counts as 0.
Platform::Routine PlaySession::C_WaitForHeart() {
    // No heart to spend: the board waits, showing when the next one comes, and starts once it is there.
    while (true) {
        int seconds = player_.secondsToNextHeart ? player_.secondsToNextHeart() : 0;
        // 125 seconds reads "next heart 2:05"; the extra zero keeps the seconds at two digits.
        if (score)
            score->SetText(seconds > 0 ? "next heart " + std::to_string(seconds / 60) + ":" +
                                             (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60)
                                       : "no hearts");
        co_await Platform::WaitForSecondsRealtime(1.0f);
        if (player_.spendHeart()) break;
    }
    // The label was borrowed for the countdown, so it goes back to a fresh score.
    if (score) score->SetText("0");
    BeginRun();
}

// Checked every frame, so in auto play the runs after a loss start themselves too, once the start
// tile is clickable.
void PlaySession::Update() {
    auto& engine = *board.gameplay;
    if (autoPlay_ && engine.currentState == GameState::Initialized && board.noteStart->IsClickable())
        board.noteField->PlayAutoGame();
}

}  // namespace MuvraApp
