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

namespace MuvraApp {

using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

PlaySession& PlaySession::Start(Platform::World& world, Vantu::Keyfall::SongTileData tiles,
                                std::shared_ptr<Platform::AudioClip> clip, bool autoPlay) {
    BoardSceneRefs board = BoardScene::Build(world);
    auto& session = board.root->AddComponent<PlaySession>();
    session.board = board;
    session.tiles_ = std::move(tiles);
    session.autoPlay_ = autoPlay;
    session.services_.isPlayAuto = false;

    auto& audio = world.Service<Platform::AudioSystem>();
    auto& source = board.root->AddChild("music").AddComponent<Platform::AudioSource>();
    source.SetClip(std::move(clip));
    source.SetVolume(0.7f);
    source.priority = 1;
    source.SetOutputAudioMixerGroup(&audio.MusicGroup());
    session.music = &source;

    auto& engine = *board.gameplay;
    engine.services = &session.services_;
    engine.Initialize();
    Vantu::Keyfall::LevelDataModel level;
    level.songData = session.tiles_.songDataModel;
    level.BPM = session.tiles_.BPM;
    level.tickPerQuarterNote = session.tiles_.tickPerQuarterNote;
    level.denominator = session.tiles_.denominator;
    engine.SetLevelData(level);
    engine.SetTilesData(&session.tiles_);
    session.gameOverToken_ = engine.OnGameOver.Add([&session] { session.StartCoroutine(session.C_AfterLoss()); });
    session.pauseToken_ = world.Service<Platform::AppEvents>().SubscribePause([&session](bool paused) {
        // Going to the background: the music pauses, and the run waits for a touch to go on.
        if (paused && session.music->isPlaying()) {
            session.music->Pause();
            session.isBackgroundMusicPaused = true;
        }
        auto state = session.board.gameplay->currentState;
        if (state == GameState::Playing) session.board.gameplay->OnApplicationPause(paused);
    });
    session.NewRun();
    return session;
}

void PlaySession::OnDestroy() {
    if (board.gameplay) board.gameplay->OnGameOver.Remove(gameOverToken_);
    world().Service<Platform::AppEvents>().UnsubscribePause(pauseToken_);
}

void PlaySession::NewRun() {
    ++runs;
    Counter::Clear();
    auto& engine = *board.gameplay;
    engine.PrepareNewGame();
    board.noteField->gameStarted = true;
    if (music->clip()) engine.setMusicLength(music->clip()->length());
    music->Stop();
    isBackgroundMusicPaused = false;
    Platform::Log::Info("Run " + std::to_string(runs) + " of " + tiles_.songDataModel.name + ": touch the start tile");
}

Platform::Routine PlaySession::C_AfterLoss() {
    if (restarting_) co_return;
    restarting_ = true;
    board.noteField->gameStarted = false;
    music->Stop();
    Platform::Log::Info("Run lost with score " + std::to_string(Counter::GetQuantity(Counter::KeyScore)));
    co_await Platform::WaitForSeconds(1.5f);
    restarting_ = false;
    NewRun();
}

void PlaySession::Update() {
    auto& engine = *board.gameplay;
    if (autoPlay_ && engine.currentState == GameState::Initialized && board.noteStart->IsClickable())
        board.noteField->PlayAutoGame();
    FollowMusic();
}

void PlaySession::FollowMusic() {
    auto& engine = *board.gameplay;
    if (!music->clip()) return;
    const float rate = engine.currentRunSpeedMp3;
    const bool wanted = board.noteField->gameMusicStarted;
    const bool playing = music->isPlaying();
    if (wanted && playing) {
        if (rate != currentSpeed) {
            currentSpeed = rate;
            music->SetPitch(rate);
            world().Service<Platform::AudioSystem>().GameMixer().SetFloat("bgPitch", 1.0f / rate);
        }
    } else if (wanted) {
        if (!isBackgroundMusicPaused) {
            if (!engine.isSessionFinished) {
                music->Stop();
                music->Play();
            }
        } else if (engine.currentState == GameState::Playing) {
            music->UnPause();
            isBackgroundMusicPaused = false;
        }
    } else if (playing) {
        if (engine.currentState == GameState::AutoPlay || engine.currentState == GameState::Initialized) {
            music->Stop();
            isBackgroundMusicPaused = false;
        } else {
            music->Pause();
            isBackgroundMusicPaused = true;
        }
    }
}

}  // namespace MuvraApp
