#pragma once
// A run of a real song in play, for the frame benchmarks: on the whole game screen, or the board scene
// alone. The board scene with the engine's run view and
// the game screen's pieces (two score labels, the bubble and snow effects), a built-in song's tile data
// as the content build makes it, and a player who touches every tile as its bottom edge reaches the
// bottom line (so every touch is judged and graded), holds each long tile with its own finger until it
// is full and lifts it then. Frames are the headless host's: input gathered, then World::Tick with the
// engine, the note field, routines, tweens, animators and particles.
#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/HeadlessAudio.h"
#include "backends/headless/HeadlessHost.h"
#include "content/tiles/LevelDataModel.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "content/tiles/SongTileData.h"
#include "core/game/GameManager.h"
#include "events/MessageBus.h"
#include "gameplay/board/BoardRunView.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteMulti.h"
#include "gameplay/notes/NoteSimple.h"
#include "gameplay/notes/NoteStart.h"
#include "gameplay/sim/SimRunServices.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Label.h"
#include "scenes/MainGameScene.h"
#include "scenes/ScreenCatalogue.h"

namespace MuvraBench {

class PlayedRun {
public:
    using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

    // The built-in song with the most long tiles (14 of its 46 tiles), so that one is often held.
    static constexpr const char* SONG = MUVRA_SOURCE_DIR "/assets/songs/jingle_bells.bytes";

    // `onGameScreen`: the run as the game plays it, on the whole game screen (its canvas, loading
    // cover, preview panel, the music following the board) that prepares the run itself; otherwise the
    // board scene alone with the screen's pieces added here.
    PlayedRun(int width, int height, bool onGameScreen = false) : host_(width, height, 60, 7) {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::Random::InitState(7);
        Counter::Clear();
        std::ifstream in(SONG, std::ios::binary);
        const auto bytes = Vantu::Keyfall::SaveBinarySongDataSystem::ReadFully(in);
        tiles_ = Vantu::Keyfall::SaveBinarySongDataSystem::ParseDocument(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
        if (!tiles_) {
            error =
                std::string(SONG) + " is not there or not a tile-data document (the content build makes it)";
            return;
        }
        Platform::HeadlessAudio::Install(host_.world());
        if (onGameScreen) {
            if (!OpenGameScreen()) return;
        } else {
            board = BoardScene::Build(host_.world());
            view_ = std::make_unique<BoardRunView>(board);
            BuildScreenPieces();
            board.gameplay->view = view_.get();
            board.gameplay->services = &services_;

            Vantu::Keyfall::LevelDataModel level;
            level.songData = tiles_->songDataModel;
            level.denominator = tiles_->denominator;
            level.BPM = tiles_->BPM;
            level.tickPerQuarterNote = tiles_->tickPerQuarterNote;
            host_.Step();  // the screen starts
            board.gameplay->Initialize();
            board.gameplay->SetLevelData(level);
            board.gameplay->SetTilesData(&*tiles_);
            board.gameplay->PrepareNewGame();
            board.noteField->gameStarted = true;
        }
        host_.StepSeconds(0.6);  // the start tile loads
        const auto& start = board.noteStart->transform();
        const float s = start.lossyScale().x;
        host_.Press(ScreenOf(start.position() + Platform::Vector3{136 * s, 240 * s, 0}), 1);
        host_.Release(1);
        host_.Step();
        if (engine().currentState != GameState::Playing) error = "the start tile did not start the run";
    }
    ~PlayedRun() {
        Vantu::Keyfall::MainGameSceneController::programTiles = nullptr;
        Vantu::Keyfall::MainGameSceneController::programMusic = nullptr;
        Vantu::Keyfall::MainGameSceneController::ForgetHeldSong();
    }

    // The game screen's music player (null on the bare board).
    Platform::AudioSource* music() const { return screen_ ? screen_->backgroundMusicSource : nullptr; }
    Vantu::Keyfall::MainGameSceneController* screen() const { return screen_; }

    bool ok() const { return error.empty(); }
    Vantu::Keyfall::KeyfallGamePlay& engine() { return *board.gameplay; }
    InGameUIController& field() { return *board.noteField; }
    Platform::World& world() { return host_.world(); }

    // The player's touches for the coming frame; not part of what a frame costs the game.
    void Touch() {
        for (auto it = holds_.begin(); it != holds_.end();) {
            auto* multi = static_cast<NoteMulti*>(it->tile);
            if (multi->IsMoveCompleted() || !multi->GetFinish()) {
                host_.Release(it->finger);
                it = holds_.erase(it);
            } else {
                ++it;
            }
        }
        if (engine().currentState != GameState::Playing) return;
        const float bottom = field().GetBottomPosition().y;
        const float lead = engine().currentRunSpeed * static_cast<float>(host_.frameSeconds()) * 1.25f + 1;
        for (NoteSimple* tile : field().listNoteActive) {
            if (tile->GetFinish() || !tile->IsClickable()) continue;
            const Platform::Vector3 p = tile->transform().position();
            if (p.y > bottom + lead) break;
            const float scale = tile->transform().lossyScale().x;
            const int finger = NextFinger();
            host_.Press(ScreenOf({p.x + 136 * scale, std::max(p.y, bottom + 0.5f), 0}), finger);
            if (tile->isLongNote)
                holds_.push_back({finger, tile});
            else
                host_.Release(finger);
            ++touches;
        }
    }

    // One frame of the game: input gathered, then the World's tick.
    void Step() { host_.Step(); }

    // Plays frames (touches and steps) until `done` holds; false when the run ends or time runs out.
    template <class Predicate>
    bool PlayUntil(Predicate done, double maxSeconds) {
        const double until = world().time().realtimeSinceStartup + maxSeconds;
        while (!done()) {
            if (engine().currentState != GameState::Playing || world().time().realtimeSinceStartup > until)
                return false;
            Touch();
            Step();
        }
        return true;
    }

    // Mid-run as a player sees it: past the first crown (bubbles and snow on, the board sped up), with a
    // long tile held.
    bool PlayToMidRun() {
        return PlayUntil([&] { return engine().currentNumStar >= 4 && IsHoldingALongTile(); }, 600);
    }

    bool IsHoldingALongTile() const { return !holds_.empty(); }
    int LiveParticles() const {
        return static_cast<int>(bubble_->particles().size() + snow_->particles().size());
    }

    BoardSceneRefs board;
    std::string error;
    int touches = 0;  // touches made by the player

private:
    struct Hold {
        int finger;
        NoteSimple* tile;
    };

    // The game screen opened for the song as the home list opens it, with music as long as the song.
    bool OpenGameScreen() {
        using Game = Vantu::Keyfall::MainGameSceneController;
        Vantu::Utils::MessageBus::Instance().Initialize();
        auto& stack = host_.world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
        stack.transitionSeconds = 0;
        auto& popups = Vantu::Keyfall::PopupManager::Create(host_.world());
        Vantu::Keyfall::ScreenCatalogue::Install(&stack, &popups, {"MainGame", "TutorialPopup"});
        const Vantu::Keyfall::SongTileData* tiles = &*tiles_;
        Game::programTiles = [tiles](const std::string&) { return std::optional(*tiles); };
        auto clip = Platform::AudioClip::Tone("music", 220, 180, 8000);
        Game::programMusic = [clip](const std::string&) { return clip; };
        auto& manager = Vantu::Keyfall::GameManager::Instance();
        manager.SetSessionData(std::make_shared<Vantu::Keyfall::SessionDataModel>());
        auto level = std::make_shared<Vantu::Keyfall::LevelDataModel>();
        level->songData = tiles_->songDataModel;
        level->songData.songURL.clear();
        manager.SessionData()->currentLevel = level;
        const std::string name(Vantu::Keyfall::ProjectConstants::GetSceneName(
            Vantu::Keyfall::ProjectConstants::Scenes::MainGame));
        stack.Open(name);
        auto* scene = stack.Find(name);
        screen_ = scene ? scene->gameObject().GetComponent<Game>() : nullptr;
        if (!screen_) {
            error = "the game screen did not open";
            return false;
        }
        screen_->offersTutorial = false;
        for (int i = 0; i < 120 && screen_->currentState != Game::UIState::TransitioningToGamePlay; ++i)
            host_.Step();
        if (screen_->currentState != Game::UIState::TransitioningToGamePlay) {
            error = "the game screen did not prepare the run";
            return false;
        }
        board.gameplay = screen_->gamelogic;
        board.noteField = screen_->noteField;
        board.noteStart = screen_->noteField->StartTile();
        board.fieldCamera = screen_->noteField->noteCamera;
        board.root = screen_->boardRoot;
        auto effect = [this](const char* name) {
            auto* o = screen_->boardRoot->FindInChildren(name);
            return o ? o->GetComponent<Platform::ParticleEffect>() : nullptr;
        };
        bubble_ = effect("particleBubble");
        snow_ = effect("particleSnow");
        if (!bubble_ || !snow_) {
            error = "the game screen has no bubble or snow effect";
            return false;
        }
        return true;
    }

    // What the game screen adds to the board for a run: the score labels the engine writes, and the two
    // effects it turns on at the second star and the first crown.
    void BuildScreenPieces() {
        using Platform::Color;
        const float top = BoardScene::FIELD_VIEW_HEIGHT / 2;
        auto& ui = board.uiCamera->gameObject();
        view_->lbScoreDisplay =
            &ui.AddChild("lbScore")
                 .At({0, top - 190, 0})
                 .OnLayer(BoardScene::UI_LAYER)
                 .AddComponent<Platform::Label>("Bold", 150, Color::FromRGB(0xff4d6d), "0");
        view_->lbScoreDisplay->sortingOrder = 130;
        view_->ScoreText = &ui.AddChild("ScoreText")
                                .At({-380, top - 90, 0})
                                .OnLayer(BoardScene::UI_LAYER)
                                .AddComponent<Platform::Label>("Regular", 56, Color::FromRGB(0x2b2d42), "0");
        view_->ScoreText->sortingOrder = 130;
        bubble_ = &Effect(ui, "particleBubble", {0, -top, 0}, {0, 1}, {0, 0});
        snow_ = &Effect(ui, "particleSnow", {0, top, 0}, {0, -1}, {0, -40});
        view_->particleBubble = bubble_;
        view_->particleSnow = snow_;
    }

    static Platform::ParticleEffect& Effect(Platform::GameObject& parent, const char* name,
                                            Platform::Vector3 at, Platform::Vector2 direction,
                                            Platform::Vector2 gravity) {
        auto& o = parent.AddChild(name).At(at).OnLayer(BoardScene::UI_LAYER);
        auto& e = o.AddComponent<Platform::ParticleEffect>();
        e.maxParticles = 50;
        e.loop = true;
        e.rate = 25;
        e.lifetime = 3;
        e.speed = 260;
        e.spreadDegrees = 120;
        e.direction = direction;
        e.gravity = gravity;
        e.size = 18;
        e.sortingOrder = 120;
        e.Play();
        o.SetActive(false);  // shown by the engine's view at its star step
        return e;
    }

    Platform::Vector2 ScreenOf(Platform::Vector3 world) const {
        return board.fieldCamera->WorldToScreenPoint(world).xy();
    }

    int NextFinger() {
        for (int tries = 0; tries < 9; ++tries) {
            const int f = nextFinger_;
            nextFinger_ = nextFinger_ % 9 + 1;
            if (std::none_of(holds_.begin(), holds_.end(), [f](const Hold& h) { return h.finger == f; }))
                return f;
        }
        return nextFinger_;
    }

    Platform::HeadlessHost host_;
    Vantu::Keyfall::MainGameSceneController* screen_ = nullptr;
    std::optional<Vantu::Keyfall::SongTileData> tiles_;
    std::unique_ptr<BoardRunView> view_;
    Vantu::Keyfall::SimRunServices services_;
    Platform::ParticleEffect* bubble_ = nullptr;
    Platform::ParticleEffect* snow_ = nullptr;
    std::vector<Hold> holds_;
    int nextFinger_ = 1;
};

}  // namespace MuvraBench
