// The game screen, in the order a run meets it:
//   lifetime and events   the board adopted, the screen's subscriptions, shown and hidden, the back key
//   pause and restart     pausing, resuming, restarting and leaving a run
//   the song              the scene data, the held song, music player and posters, the preparation
//   download              the loader's progress, errors and parsed song
//   the run               a new game, the tutorial, continue, the end and the game over, the buttons
//   the screen's state    the UI state, the music's rate, the board fitted to the screen
//   frame                 the per-frame step and the music's drift
#include "meta/game/MainGameSceneController.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "content/files/LevelLoader.h"
#include "content/posters/PostersContainer.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameConsts.h"
#include "core/game/GameManager.h"
#include "economy/LivesManager.h"
#include "economy/TimeHelper.h"
#include "gameplay/display/ProgressBar.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteStart.h"
#include "gameplay/replay/ReplayCheck.h"
#include "gameplay/replay/ReplayKeeper.h"
#include "gameplay/replay/ReplayPlayer.h"
#include "meta/achievements/AchievementHelper.h"
#include "meta/continue/ContinuePopUpController.h"
#include "meta/game/BackgroundController.h"
#include "meta/game/CameraData.h"
#include "meta/game/GameRunRecording.h"
#include "meta/game/PausePanel.h"
#include "meta/game/TileScaling.h"
#include "meta/game/TutorialPopup.h"
#include "meta/game/WatchRequest.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/SceneManager.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/app/AppEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scenes/SceneStack.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RuntimePictures.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextTable.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

using Platform::PlayerPrefs;
using GameState = KeyfallGamePlay::GameState;
using Scenes = ProjectConstants::Scenes;

namespace {
void Show(Platform::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetFill(Platform::Slider* s, float value) {
    if (s) s->SetValue(value, false);
}

int DayOfYear(Utils::TimeHelper::DateTime date) {
    std::time_t t = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_yday;
}

// "a_b_c" split at "_".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '_')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

int ToInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}
}  // namespace

// On the board's root: tells the screen when the board goes before it.
class MainGameSceneController::BoardLink : public Platform::Behaviour {
public:
    MainGameSceneController* screen = nullptr;

protected:
    void OnDestroy() override {
        if (!screen) return;
        screen->boardRoot = nullptr;
        screen->boardLink_ = nullptr;
        screen->gamelogic = nullptr;
        screen->noteField = nullptr;
    }
};

void MainGameSceneController::AdoptBoard(Platform::GameObject& root) {
    boardRoot = &root;
    boardScreenWidth_ = root.world().screenWidth();
    boardScreenHeight_ = root.world().screenHeight();
    boardLink_ = &root.AddComponent<BoardLink>();
    boardLink_->screen = this;
}

void MainGameSceneController::Awake() {
    // The game screen asks the menu music for silence; it plays the song itself.
    music = Platform::SceneMusic::Stop();
    resumeToken_ = KeyfallGamePlay::OnResumeBackgroundMusic.Add([this] { unPauseBgMusic(); });
    pauseToken_ = world().Service<Platform::AppEvents>().SubscribePause([this](bool paused) {
        if (paused && backgroundMusicSource && backgroundMusicSource->isPlaying()) {
            backgroundMusicSource->Pause();
            isBackgroundMusicPaused = true;
        }
    });
}

void MainGameSceneController::OnDestroy() {
    // The screen's children (the loader) and perhaps the board are gone already: their subscriptions
    // went with them. Only what outlives the screen is left to undo.
    TutorialPopup::OnTutorialClose.Disconnect(this, &MainGameSceneController::InitGame);
    subscribed_ = false;
    KeyfallGamePlay::OnResumeBackgroundMusic.Remove(resumeToken_);
    world().Service<Platform::AppEvents>().UnsubscribePause(pauseToken_);
    alive_.reset();
    recording_.reset();
    // A pause panel left open (the popup layer outlives screens) must not answer to a screen gone.
    if (PausePanel* panel = std::exchange(pausePanel_, nullptr)) {
        panel->onResume = panel->onRestart = panel->onHome = panel->onGone = nullptr;
        panel->Home();
    }
    // The engine holds a pointer to the tile data kept here: the board goes first.
    if (boardLink_) boardLink_->screen = nullptr;
    if (boardRoot) world().DestroyImmediate(boardRoot);
    boardRoot = nullptr;
    boardLink_ = nullptr;
}

void MainGameSceneController::OnFirstEnable() {}

void MainGameSceneController::Subscribe() {
    Unsubscribe();
    subscribed_ = true;
    if (levelLoader) {
        levelLoader->OnSongParsed.Connect(this, &MainGameSceneController::OnSongParsed);
        levelLoader->OnDownloadSongError.Connect(this, &MainGameSceneController::OnSongDownloadError);
        levelLoader->OnDownloadSongProgress.Connect(this, &MainGameSceneController::OnSongDownloading);
        levelLoader->OnSongDownloadFinished.Connect(this, &MainGameSceneController::OnSongDownloadFinished);
        levelLoader->OnSongParseError.Connect(this, &MainGameSceneController::ShowParseError);
    }
    if (gamelogic) gameOverToken_ = gamelogic->OnGameOver.Add([this] { OnGameOver(); });
    TutorialPopup::OnTutorialClose.Connect(this, &MainGameSceneController::InitGame);
}

void MainGameSceneController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (levelLoader) {
        levelLoader->OnSongParsed.Disconnect(this, &MainGameSceneController::OnSongParsed);
        levelLoader->OnDownloadSongError.Disconnect(this, &MainGameSceneController::OnSongDownloadError);
        levelLoader->OnDownloadSongProgress.Disconnect(this, &MainGameSceneController::OnSongDownloading);
        levelLoader->OnSongDownloadFinished.Disconnect(this,
                                                       &MainGameSceneController::OnSongDownloadFinished);
        levelLoader->OnSongParseError.Disconnect(this, &MainGameSceneController::ShowParseError);
    }
    if (gamelogic) gamelogic->OnGameOver.Remove(gameOverToken_);
    TutorialPopup::OnTutorialClose.Disconnect(this, &MainGameSceneController::InitGame);
}

void MainGameSceneController::OnShown() {
    Subscribe();
    ChangeState(UIState::Initialized);
    if (levelLoader) levelLoader->gameObject().SetActive(true);
    LoadLevel();
    StartCoroutine(C_DisableLater());
}

void MainGameSceneController::OnHidden() {
    Unsubscribe();
}

// Back during a run pauses it (a phone's back button must not throw a run and its life away); back
// on the pause panel resumes. Over the continue offer it declines, as the offer's own button does.
// Anywhere else (the loading cover, the error panel) it goes home like the error panel's back button.
void MainGameSceneController::OnKeyBack() {
    if (pausedByPlayer_) {
        ResumeRun();
        return;
    }
    if (RunInProgress()) {
        PauseRun();
        return;
    }
    if (auto* popups = PopupManager::Instance(); popups && !popups->popUpStack.empty()) {
        if (auto* offer = popups->popUpStack.back()->GetComponentInChildren<ContinuePopUpController>(true))
            offer->FinishGame();
        return;
    }
    OnHomeButtonClicked();
}

bool MainGameSceneController::RunInProgress() const {
    if (currentState != UIState::TransitioningToGamePlay || !gamelogic || !noteField ||
        !noteField->gameStarted)
        return false;
    switch (gamelogic->currentState) {
        case GameState::Initialized:
        case GameState::Playing:
        case GameState::Continue:
        case GameState::AutoPlay:
        case GameState::Resting:
        case GameState::Waiting:
            return true;
        default:
            return false;
    }
}

namespace {
PausePanel* ShownPausePanel() {
    auto* popups = PopupManager::Instance();
    if (!popups) return nullptr;
    popups->ShowPopup(PausePanel::NAME);
    for (auto it = popups->popUpStack.rbegin(); it != popups->popUpStack.rend(); ++it)
        if (auto* panel = (*it)->GetComponentInChildren<PausePanel>(true)) return panel;
    return nullptr;
}
}  // namespace

void MainGameSceneController::PauseRun() {
    if (pausedByPlayer_ || !RunInProgress()) return;
    PausePanel* panel = ShownPausePanel();
    if (!panel) {
        // No panel to answer from (a screen without its popup layer): the run is not stopped for good.
        Platform::Log::Warning("No pause panel to show: the run goes on");
        return;
    }
    pausedByPlayer_ = true;
    pausedFrom_ = static_cast<int>(gamelogic->currentState);
    gamelogic->PauseGame();
    noteField->canTouch = false;
    noteField->gameMusicStarted = false;
    if (backgroundMusicSource && backgroundMusicSource->isPlaying()) {
        backgroundMusicSource->Pause();
        isBackgroundMusicPaused = true;
    }
    Show(pauseButton, false);
    Utils::AnalyticsHelper::Instance().LogClickItem("Pause Game");
    panel->onResume = [this] { ResumeRun(); };
    panel->onRestart = [this] { RestartRun(); };
    panel->onHome = [this] { LeaveRunForHome(); };
    panel->onGone = [this, panel] {
        if (pausePanel_ == panel) pausePanel_ = nullptr;
    };
    pausePanel_ = panel;
}

void MainGameSceneController::ResumeRun() {
    if (!std::exchange(pausedByPlayer_, false)) return;
    if (PausePanel* panel = std::exchange(pausePanel_, nullptr)) {
        panel->onGone = nullptr;
        if (!panel->answered()) panel->Resume();
    }
    if (noteField) noteField->canTouch = true;
    if (!gamelogic || gamelogic->currentState != GameState::Paused) return;
    if (pausedFrom_ == static_cast<int>(GameState::Initialized)) {
        // Paused before the start tile was touched: it still waits, and nothing else was running.
        gamelogic->currentState = GameState::Initialized;
        return;
    }
    // As after the app's return: a moment, then the next touch goes on ("tap to go on").
    gamelogic->ContinueGame(true);
}

void MainGameSceneController::RestartRun() {
    if (!std::exchange(pausedByPlayer_, false)) return;
    // The panel closes by itself (it answered); it may outlive this screen, so it tells it nothing more.
    if (PausePanel* panel = std::exchange(pausePanel_, nullptr)) panel->onGone = nullptr;
    if (noteField) noteField->canTouch = true;
    Utils::AnalyticsHelper::Instance().LogClickItem("Pause Restart");
    if (!Utils::LivesManager::Instance().CanPlaySong()) {
        // No life for another run: to the hearts, as the results' replay does.
        GameConsts::NavigatetoHearts = true;
        LeaveRunForHome();
        return;
    }
    recording_.reset();  // a run given up is not kept
    if (gamelogic) gamelogic->ChangeStatusToGameOver();
    if (backgroundMusicSource) backgroundMusicSource->Stop();
    // The same song again from memory: a new run, which takes its life.
    currentState = UIState::Initialized;
    LoadLevel();
}

void MainGameSceneController::LeaveRunForHome() {
    pausedByPlayer_ = false;
    if (PausePanel* panel = std::exchange(pausePanel_, nullptr)) panel->onGone = nullptr;
    recording_.reset();  // a run given up is not kept
    // The run ends as a lost one does: the engine's run is over and the music stops.
    if (gamelogic) gamelogic->ChangeStatusToGameOver();
    if (noteField) noteField->gameStarted = false;
    Utils::AnalyticsHelper::Instance().LogClickItem("Pause Home");
    OnHomeButtonClicked();
}

Platform::Routine MainGameSceneController::C_DisableLater() {
    co_await Platform::WaitForSeconds(0.1f);
    for (auto* o : listToDisable) Show(o, false);
}

void MainGameSceneController::OnSet(const Platform::SceneData& data) {
    if (const auto* watch = std::any_cast<WatchRequest>(&data); watch && watch->replay) {
        watch_ = std::make_shared<WatchRequest>(*watch);
        return;
    }
    const std::string* text = std::any_cast<std::string>(&data);
    std::string fromChars;
    if (!text)
        if (const char* const* chars = std::any_cast<const char*>(&data)) text = &(fromChars = *chars);
    if (!text) return;
    command = *text;
    if (command.find("replay") != std::string::npos) {
        AchievementHelper::Log("numTimeReplay", 1);
    } else if (command.find("continue") != std::string::npos) {
        AchievementHelper::Log("numTimeContinue", 1);
        if (recording_) recording_->Continued();
        if (gamelogic) gamelogic->ContinueGame(true);
    }
    command.clear();
}

void MainGameSceneController::LoadLevel() {
    auto* session = GameManager::Instance().SessionData();
    if (session && session->currentLevel) levelData = *session->currentLevel;
    // The same song again (a replay): nothing is loaded, the run starts at once.
    if (ReplayHeldSong()) return;
    downloadFailed_ = false;
    if (prepare_.valid()) StopCoroutine(prepare_);
    prepare_ = StartCoroutine(C_Prepare());
}

MainGameSceneController::HeldSong& MainGameSceneController::Held() {
    static HeldSong held;
    return held;
}

void MainGameSceneController::ForgetHeldSong() {
    Held() = {};
}

bool MainGameSceneController::ReplayHeldSong() {
    const SongDataModel& song = levelData.songData;
    const HeldSong& held_ = Held();
    if (!gamelogic || !held_.tiles || held_.storeID != song.storeID || held_.version != song.version)
        return false;
    tiles_ = held_.tiles;
    tilesAsRead_ = held_.asRead;
    backgroundMusicClip = held_.clip;
    SetupMusicPlayer();
    // This screen's engine may be a new one (the results replaced the screen that played): it is given
    // the song at once, from memory.
    if (!gamelogic->hasTilesData || gamelogic->CachedLevelData().songData.storeID != song.storeID) {
        gamelogic->Initialize();
        gamelogic->SetLevelData(levelData);
        gamelogic->SetTilesData(tiles_.get());
    }
    StartNewGame();
    return true;
}

void MainGameSceneController::SetupMusicPlayer() {
    isBackgroundMusicPaused = false;
    if (!backgroundMusicSource) return;
    backgroundMusicSource->SetVolume(0.7f);
    backgroundMusicSource->priority = 1;
    backgroundMusicSource->SetOutputAudioMixerGroup(&world().Service<Platform::AudioSystem>().MusicGroup());
}

// A poster the renderer can draw: it learns the pictures that came before it was there.
bool MainGameSceneController::Drawable(const PosterImage& image) {
    auto& pictures = world().Service<Platform::RuntimePictures>();
    if (pictures.Find(image.sprite.name)) return true;
    return pictures.decoder() && pictures.AddEncoded(image.sprite.name, image.bytes);
}

void MainGameSceneController::ShowPosters() {
    if (levelData.songData.posterURL.empty()) return;
    std::weak_ptr<bool> alive = alive_;
    PostersContainer::Instance().TryGetPoster(
        levelData.songData.posterURL,
        [this, alive](const PosterImagePtr& image) {
            if (!alive.lock() || !image) return;
            if (downloadingSongPoster && Drawable(*image)) downloadingSongPoster->sprite = image->sprite;
            // The two others only when there are pictures for them: an empty card says nothing.
            auto others = PostersContainer::Instance().GetRandomPoster(2);
            Platform::Image* fakes[2] = {fakePoster1, fakePoster2};
            for (size_t i = 0; i < 2; ++i) {
                if (!fakes[i]) continue;
                const bool shown = i < others.size() && others[i] && Drawable(*others[i]);
                if (shown) fakes[i]->sprite = others[i]->sprite;
                fakes[i]->gameObject().SetActive(shown);
            }
        },
        nullptr);
}

Platform::Routine MainGameSceneController::C_Prepare() {
    // A built-in song is read, not downloaded: its cover says so until a newer copy must be fetched.
    ChangeState(levelData.songData.songURL.empty() ? UIState::ParsingLevelData : UIState::Downloading);
    co_await Platform::WaitForSeconds(0.1f);
    const SongDataModel& song = levelData.songData;
    std::optional<SongTileData> builtIn;
    bool unreadable = false;
    if (song.songURL.empty()) {
        const auto& tiles = loadBuiltInTiles ? loadBuiltInTiles : programTiles;
        const auto& music = loadBuiltInMusic ? loadBuiltInMusic : programMusic;
        builtIn =
            tiles ? tiles(song.storeID) : SaveBinarySongDataSystem::LoadTileDataFromResource(song.storeID);
        backgroundMusicClip =
            music ? music(song.storeID)
                  : world().Service<Platform::AudioSystem>().LoadResourceClip("songs/wav/" + song.storeID);
        // A resource that is there but does not read would be read again on every try.
        unreadable = !builtIn && !tiles && Platform::Resources::LoadText("songs/" + song.storeID).has_value();
    }
    Platform::Log::Info("Test mage : loading song : songs/wav/" + song.storeID);
    Platform::Log::Info("Trying to download from the Internet" + song.songURL);
    SetupMusicPlayer();
    ShowPosters();
    if (unreadable) {
        ShowParseError("the built-in tile data of " + song.storeID + " does not read");
        co_return;
    }
    if (!builtIn || builtIn->songDataModel.version != song.version) {
        if (!builtIn) Platform::Log::Info("Trying to download from the Internet");
        // A built-in song has no address of its own: its newer copy is served under its store ID.
        SongDataModel wanted = song;
        if (wanted.songURL.empty()) wanted.songURL = wanted.storeID + BUILT_IN_DOWNLOAD_EXTENSION;
        if (currentState != UIState::Downloading) ChangeState(UIState::Downloading);
        if (levelLoader) levelLoader->DownLoadAndCacheSongData(wanted);
        co_return;
    }
    tilesAsRead_ = std::make_shared<const SongTileData>(*builtIn);
    builtIn->songDataModel = song;  // the catalogue's speeds, not the document's copy
    tiles_ = std::make_shared<const SongTileData>(std::move(*builtIn));
    co_await Platform::WaitForSeconds(0.25f);
    co_await C_HandToEngine(levelData);
}

Platform::Routine MainGameSceneController::C_HandToEngine(LevelDataModel level) {
    if (!gamelogic) co_return;
    gamelogic->Initialize();
    co_await Platform::NextFrame();
    gamelogic->SetLevelData(level);
    SetFill(settingTilesLoader, 0.5f);
    co_await Platform::NextFrame();
    gamelogic->SetTilesData(tiles_.get());
    Held() = {level.songData.storeID, level.songData.version, tiles_, tilesAsRead_, backgroundMusicClip};
    SetFill(settingTilesLoader, 1);
    co_await Platform::NextFrame();
    StartNewGame();
}

void MainGameSceneController::OnSongDownloading(float progress) {
    SetFill(progressbar, progress);
    SetFill(downloadingLoader, progress);
}

void MainGameSceneController::OnSongDownloadError(std::string message) {
    Platform::Log::Warning("Song download failed with error: " + message);
    // The loader goes on to the tile data after its music failed: what follows must not hide the
    // error panel or start a run of a song that did not arrive whole.
    downloadFailed_ = true;
    ChangeState(UIState::DownloadError);
}

void MainGameSceneController::OnSongDownloadFinished() {
    if (downloadFailed_) return;
    ChangeState(UIState::ParsingLevelData);
}

void MainGameSceneController::ShowParseError(std::string why) {
    Platform::Log::Warning("Song tile data not usable: " + why);
    ChangeState(UIState::ParseError);
}

void MainGameSceneController::OnSongParsed(bool, std::shared_ptr<LevelDataModel> level,
                                           std::shared_ptr<const SongTileData> tileData,
                                           Platform::AudioClipPtr clip) {
    if (downloadFailed_) return;
    if (!tileData) {
        ShowParseError("no tile data came with the song");
        return;
    }
    // Downloading again would bring the same document: another version is an error to show, not a
    // reason to loop.
    const int wanted = level ? level->songData.version : levelData.songData.version;
    if (tileData->songDataModel.version != wanted) {
        ShowParseError("the downloaded tile data is version " +
                       std::to_string(tileData->songDataModel.version) + ", the song " +
                       std::to_string(wanted));
        return;
    }
    if (prepare_.valid()) StopCoroutine(prepare_);
    prepare_ = StartCoroutine(C_AfterDownload(std::move(level), std::move(tileData), std::move(clip)));
}

Platform::Routine MainGameSceneController::C_AfterDownload(std::shared_ptr<LevelDataModel> level,
                                                           std::shared_ptr<const SongTileData> tileData,
                                                           Platform::AudioClipPtr clip) {
    backgroundMusicClip = std::move(clip);
    LevelDataModel chosen = level ? *level : levelData;
    tilesAsRead_ = tileData;
    auto copy = std::make_shared<SongTileData>(*tileData);
    copy->songDataModel = chosen.songData;
    tiles_ = std::move(copy);
    co_await Platform::WaitForSeconds(0.25f);
    co_await C_HandToEngine(chosen);
}

void MainGameSceneController::StartNewGame() {
    if (currentState == UIState::TransitioningToGamePlay) return;
    if (!watch_) {
        Utils::LivesManager::Instance().ReduceLife();
        Utils::AnalyticsHelper::Instance().LogLevelStarted(levelData.songData.name);
        Utils::AnalyticsHelper::Instance().LogHeartOut(levelData.songData.name);
    }
    ChangeState(UIState::TransitioningToGamePlay);
    Show(ProgressbarVFX, true);
    audioOffsetMs_ = PlayerPrefs::GetInt(PREF_AUDIO_OFFSET, 0);
    Platform::Log::Info("a run starts with the audio offset " + std::to_string(audioOffsetMs_) + " ms");
    if (backgroundMusicSource) {
        backgroundMusicSource->Stop();
        backgroundMusicSource->SetClip(backgroundMusicClip);
    }
    isBackgroundMusicPaused = false;
    appliedRate_ = 0;
    offsetWaited_ = 0;
    // A run that opens with the tutorial is not recorded: its wait and its taps on the tutorial are
    // not the board's, and a replay of it would go another way.
    const bool tutorial = !watch_ && offersTutorial && CheckTutorial();
    if (watch_)
        BeginWatching();
    else
        BeginRecording(!tutorial);
    // The start tile's column is drawn again from the run's seed (the engine drew it once when it was
    // set up), as the replay's board draws it when it is set up.
    if ((recording_ || watchPlayer_) && noteField) noteField->PlaceStartTile();
    if (gamelogic) gamelogic->PrepareNewGame();
    if (recording_) recording_->Prepared();
    if (!watch_) AchievementHelper::Log("numTurnPlayed", 1);
    if (levelLoader) levelLoader->gameObject().SetActive(false);
    if (tutorial) {
        const int shown = PlayerPrefs::GetInt(PREF_TUTORIAL_SHOWN, 0) + 1;
        PlayerPrefs::SetInt(PREF_TUTORIAL_SHOWN, shown);
        PlayerPrefs::Save();
        Utils::AnalyticsHelper::Instance().PlayerBeganTutorial(shown);
        if (auto* popups = PopupManager::Instance()) popups->ShowPopup(PopupName::TutorialPopup);
        // Without the popup layer (a bare board) nothing could close it: the run starts at once.
        if (!PopupManager::Instance()) InitGame();
    } else {
        InitGame();
    }
    if (onRunPrepared) onRunPrepared();
}

namespace {
// A run's own seed: every run draws other tiles, and its replay names where they came from.
uint64_t FreshSeed() {
    static uint64_t counter = 0;
    uint64_t z = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) +
                 0x9E3779B97F4A7C15ull * ++counter;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z ? z : 1;
}
}  // namespace

// The run's recording starts before the run is prepared: its preparation draws the start tile's column
// and the first rows from the randomness, which must start from the replay's seed for the replay to
// draw the same.
void MainGameSceneController::BeginRecording(bool recorded) {
    recording_.reset();
    if (auto* session = GameManager::Instance().SessionData()) session->lastRunReplay.clear();
    if (!recorded || !recordsRuns || !gamelogic || !tilesAsRead_ || !tiles_) return;
    RunOptions options;
    // A player's run goes on until it is lost: the bounds are the widest a replay holds.
    options.passes = 100;
    options.continues = 100;
    ReplayCheck::RunShape shape;
    shape.screenWidth = world().screenWidth();
    shape.screenHeight = world().screenHeight();
    shape.seed = FreshSeed();
    shape.audioOffsetMs = audioOffsetMs_;
    // The configuration the run is played with (the continues it allows, the prices), so that the
    // replay is played with it too.
    if (const auto& configs = GameManager::Instance().configs)
        shape.config = Platform::Json::ToText(*configs);
    const ReplayHeader header = ReplayCheck::HeaderFor(*tilesAsRead_, tiles_->songDataModel, options, shape);
    recording_ = std::make_shared<GameRunRecording>(world(), *gamelogic, header,
                                                    RunDriver::TimeLimit(*tiles_, options));
}

// The run has ended: its replay goes to the session (the results, the scores posted) and to the kept
// replays (the last ten, the song's best).
void MainGameSceneController::FinishRecording() {
    auto recording = std::exchange(recording_, nullptr);
    if (!recording) return;
    std::string bytes = recording->Finish();
    if (bytes.empty()) return;
    const std::string folder =
        replayFolder.empty() ? Platform::Storage::WritablePath() + "/replays" : replayFolder;
    std::string why;
    if (!ReplayKeeper(folder).Keep(bytes, &why))
        Platform::Log::Warning("the run's replay is not kept: " + why);
    if (auto* session = GameManager::Instance().SessionData()) session->lastRunReplay = std::move(bytes);
}

namespace {
class WatchFrames : public ReplayFrameHost {
public:
    WatchFrames(Platform::World& world, std::function<void(double)> step)
        : world_(world), step_(std::move(step)) {}
    Platform::World& world() override { return world_; }
    void StepFrame(double seconds) override {
        if (step_) step_(seconds);
    }

private:
    Platform::World& world_;
    std::function<void(double)> step_;
};
}  // namespace

// A replay watched: the player is made before the run is prepared (it tallies the preparation too) and
// the preparation draws from the replay's seed, as the recorded run's did.
void MainGameSceneController::BeginWatching() {
    recording_.reset();
    watchEnded_ = false;
    if (!gamelogic || !tiles_) return;
    const Replay& replay = *watch_->replay;
    watchFrames_ = std::make_shared<WatchFrames>(world(), watch_->stepFrame);
    watchPlayer_ =
        std::make_shared<ReplayPlayer>(*watchFrames_, *gamelogic, replay,
                                       RunDriver::TimeLimit(*tiles_, ReplayCheck::OptionsOf(replay.header)));
    watchPlayer_->continueRun = [this] { ContinueGame(false); };
    audioOffsetMs_ = replay.header.audioOffsetMs;
    Platform::Random::InitState(replay.header.seed);
}

void MainGameSceneController::ToggleWatchSpeed() {
    watchSpeed = watchSpeed == 1 ? 2 : 1;
    if (watchSpeedLabel) watchSpeedLabel->SetText(watchSpeed == 1 ? "×1" : "×2");
}

void MainGameSceneController::EndWatching() {
    watchEnded_ = true;
    if (backgroundMusicSource) backgroundMusicSource->Stop();
    if (noteField) noteField->gameStarted = false;
    // The board stays a moment as the replay left it (its score), then the screen goes back.
    StartCoroutine(C_LeaveWatching());
}

Platform::Routine MainGameSceneController::C_LeaveWatching() {
    co_await Platform::WaitForSeconds(WATCH_END_SECONDS);
    if (watch_ && watch_->onEnded) {
        auto back = watch_->onEnded;
        back();
        co_return;
    }
    SceneManager::Instance().OpenScene(Scenes::Landing);
}

bool MainGameSceneController::CheckTutorial() {
    if (PlayerPrefs::GetInt(PREF_DONT_SHOW_TUTORIAL, 0) == 1) return false;
    const auto today = Utils::TimeHelper::UtcNow();
    const std::string stored = PlayerPrefs::GetString(PREF_TUTORIAL, "");
    int ofTheDay = 1;
    int total = 1;
    if (!stored.empty()) {
        auto parts = Split(stored);
        auto date = Utils::TimeHelper::FromLocalDateText(parts[0]);
        ofTheDay = parts.size() > 1 ? ToInt(parts[1]) : 0;
        total = parts.size() > 2 ? ToInt(parts[2]) : 0;
        if (total >= MAX_TUTORIAL_IN_ALL) return false;
        // A stored date that does not read counts as another day.
        const int storedDay = date ? DayOfYear(*date) : -1;
        const int day = DayOfYear(today);
        if (day == storedDay) {
            if (ofTheDay >= MAX_TUTORIAL_PER_DAY) return false;
            ++ofTheDay;
        } else if (day < storedDay) {
            // An earlier day of the year than the stored one: a new year, or a clock put back.
            return false;
        } else {
            ofTheDay = 1;
        }
        ++total;
    }
    PlayerPrefs::SetString(PREF_TUTORIAL, Utils::TimeHelper::ToLocalDateText(today) + "_" +
                                              std::to_string(ofTheDay) + "_" + std::to_string(total));
    PlayerPrefs::Save();
    return true;
}

void MainGameSceneController::InitGame() {
    if (noteField) noteField->gameStarted = true;
    if (gamelogic && backgroundMusicClip) gamelogic->setMusicLength(backgroundMusicClip->length());
}

void MainGameSceneController::ContinueGame(bool afterPause) {
    if (recording_) recording_->Continued();
    if (gamelogic) gamelogic->ContinueGame(afterPause);
}

void MainGameSceneController::EndGame() {
    if (backgroundMusicSource) backgroundMusicSource->Stop();
    isBackgroundMusicPaused = false;
    FinishRecording();
    if (onRunEnded) {
        onRunEnded();
        return;
    }
    const std::string results(ProjectConstants::GetSceneName(Scenes::NewResultUI));
    auto* screens = Platform::SceneStack::Instance();
    if (screens && !screens->IsRegistered(results)) {
        // A game without its results screen goes home rather than leave the player on the board.
        Platform::Log::Warning("No results screen: home instead");
        SceneManager::Instance().OpenScene(Scenes::Landing);
        return;
    }
    SceneManager::Instance().OpenScene(Scenes::NewResultUI, static_cast<ContinueOfferHost*>(this));
}

float MainGameSceneController::MusicPlayedTime() const {
    return backgroundMusicSource ? backgroundMusicSource->time() : 0.0f;
}

void MainGameSceneController::OnGameOver() {
    if (!gamelogic) return;
    // A replay takes its continues where the run took them and ends where it ended.
    if (watch_) return;
    if (gamelogic->isListenThisSong || !gamelogic->CanContinue()) {
        if (noteField) noteField->gameStarted = false;
        EndGame();
        return;
    }
    auto* popups = PopupManager::Instance();
    const size_t before = popups ? popups->popUpStack.size() : 0;
    if (popups) popups->ShowPopup(PopupName::ContinuePopup);
    if (!popups || popups->popUpStack.size() == before) {
        // No continue offer in this game: a lost run must not be left on a dead board.
        Platform::Log::Warning("No continue offer to show: the run ends");
        if (noteField) noteField->gameStarted = false;
        EndGame();
        return;
    }
    if (auto* offer = popups->popUpStack.back()->GetComponentInChildren<ContinuePopUpController>(true))
        offer->OnSet(static_cast<ContinueOfferHost*>(this));
    else if (auto* other = popups->popUpStack.back()->GetComponentInChildren<Platform::SceneController>(true))
        other->OnSet(static_cast<ContinueOfferHost*>(this));
}

void MainGameSceneController::OnRetryButtonClicked() {
    if (Platform::Reachability::IsReachable()) LoadLevel();
}

void MainGameSceneController::OnHomeButtonClicked() {
    if (backgroundMusicSource) backgroundMusicSource->Stop();
    SceneManager::Instance().OpenScene(Scenes::Landing);
}

void MainGameSceneController::ChangeState(UIState state) {
    currentState = state;
    RefreshUI(state);
}

void MainGameSceneController::RefreshUI(UIState state) {
    auto& texts = Platform::TextTable::Shared();
    switch (state) {
        case UIState::Initialized:
        case UIState::Downloading:
        case UIState::ParsingLevelData: {
            // Nothing is downloaded until the loader starts to (Initialized prepares).
            const bool downloading = state == UIState::Downloading;
            Show(backButton, false);
            Show(retryButton, false);
            if (lbMessage) {
                Show(&lbMessage->gameObject(), true);
                lbMessage->SetText(texts.Get(downloading ? "maingame_downloading" : "maingame_preparing"));
            }
            if (lbInternetMessage) Show(&lbInternetMessage->gameObject(), false);
            if (progressbar) Show(&progressbar->gameObject(), true);
            Show(downloadUI, downloading);
            Show(settingTilesUI, !downloading);
            SetFill(progressbar, 0);
            SetFill(downloadingLoader, 0);
            SetFill(settingTilesLoader, 0);
            break;
        }
        case UIState::DownloadError:
        case UIState::ParseError:
            Show(backButton, true);
            Show(retryButton, true);
            if (lbMessage) Show(&lbMessage->gameObject(), false);
            if (lbInternetMessage) {
                Show(&lbInternetMessage->gameObject(), true);
                lbInternetMessage->SetText(texts.Get("er_download_song_failed"));
            }
            if (progressbar) Show(&progressbar->gameObject(), false);
            Show(downloadUI, false);
            Show(settingTilesUI, false);
            break;
        case UIState::TransitioningToGamePlay:
            break;
    }
}

void MainGameSceneController::unPauseBgMusic() {
    if (backgroundMusicSource) backgroundMusicSource->UnPause();
    isBackgroundMusicPaused = false;
}

void MainGameSceneController::ApplyRate(float rate) {
    if (std::abs(rate - appliedRate_) <= 0.0005f) return;
    appliedRate_ = rate;
    backgroundMusicSource->SetPitch(rate);
    world().Service<Platform::AudioSystem>().GameMixer().SetFloat("bgPitch", 1.0f / rate);
}

void MainGameSceneController::RefitBoard() {
    if (!boardRoot || !noteField || !noteField->noteCamera) return;
    auto* scaling = boardRoot->GetComponentInChildren<TileScaling>(true);
    if (!scaling) return;
    auto& cam = noteField->noteCamera->transform();
    const Platform::Vector3 camAt = cam.localPosition();
    const float before = scaling->transform().localScale().y;
    // The board is placed from the view's corners where the view started.
    cam.SetLocalPosition({camAt.x, 0, camAt.z});
    CameraData::Take(*noteField->noteCamera);
    scaling->transform().SetLocalScale({1, 1, 1});
    scaling->Fit(CameraData::bottomLeft.x, CameraData::bottomLeft.y, CameraData::width);
    const float after = scaling->transform().localScale().y;
    const float ratio = before > 0 && after > 0 ? after / before : 1;
    // A run under way keeps the view's travel in the board's units: every tile stays as far from the
    // bottom line as it was, and the board moves on at the same pace in its own units.
    float y = camAt.y;
    const bool started = gamelogic && gamelogic->currentState != GameState::Initialized &&
                         gamelogic->currentState != GameState::Invalid;
    if (started) y = TileScaling::ROW_ABOVE_BOTTOM + (camAt.y - TileScaling::ROW_ABOVE_BOTTOM) * ratio;
    cam.SetLocalPosition({camAt.x, y, camAt.z});
    if (gamelogic) gamelogic->ScaleWorldSpeeds(ratio);
    if (auto* background = boardRoot->GetComponentInChildren<BackgroundController>(true))
        background->FitToView();
    if (auto* progress = boardRoot->GetComponentInChildren<ProgressBar>(true))
        progress->LayOut(CameraData::width);
    Platform::Log::Info("the board was fitted to a screen of " + std::to_string(world().screenWidth()) +
                        " x " + std::to_string(world().screenHeight()));
}

void MainGameSceneController::Update() {
    // A replay watched in the game's own frames: each frame plays the replay's next one (two at twice the
    // speed); the frames then run at the window's pace, not the recorded one.
    if (watchPlayer_ && watch_ && !watch_->stepFrame && !pausedByPlayer_ && !watchPlayer_->ended() &&
        currentState == UIState::TransitioningToGamePlay)
        for (int i = 0; i < watchSpeed && watchPlayer_->Step(); ++i) {
        }
    if (watchPlayer_ && watchPlayer_->ended() && !watchEnded_) EndWatching();
    if (watchBar) {
        const bool shown = watchPlayer_ && !watchEnded_;
        if (watchBar->activeSelf() != shown) watchBar->SetActive(shown);
    }
    if (boardRoot &&
        (world().screenWidth() != boardScreenWidth_ || world().screenHeight() != boardScreenHeight_)) {
        boardScreenWidth_ = world().screenWidth();
        boardScreenHeight_ = world().screenHeight();
        if (boardScreenWidth_ > 0 && boardScreenHeight_ > 0) RefitBoard();
    }
    if (pauseButton) {
        const bool shown = !pausedByPlayer_ && RunInProgress();
        if (pauseButton->activeSelf() != shown) pauseButton->SetActive(shown);
    }
    // Listen mode asked for by the tester's switch: the song plays itself once the start tile is ready.
    if (GameConsts::isPlayAuto && gamelogic && noteField && noteField->gameStarted &&
        gamelogic->currentState == GameState::Initialized)
        if (auto* start = noteField->StartTile(); start && start->IsClickable()) noteField->PlayAutoGame();
}

void MainGameSceneController::LateUpdate() {
    UpdateMusic();
}

void MainGameSceneController::UpdateMusic() {
    if (!gamelogic || !noteField || !backgroundMusicSource || !backgroundMusicSource->clip()) return;
    auto& source = *backgroundMusicSource;
    // The engine names the music's rate with a speed-up at once, but the board takes up the new speed a
    // moment later: until it does, the music keeps the board's own tempo.
    float rate = gamelogic->currentRunSpeedMp3;
    if (gamelogic->isIncreasingSpeed && gamelogic->targetSpeed > 0 && gamelogic->currentRunSpeed > 0 &&
        gamelogic->currentRunSpeed < gamelogic->targetSpeed)
        // (not below half speed: the board's crawl of a tenth of a second after a start is not worth
        // dragging the music through)
        rate *= std::max(0.5f, gamelogic->currentRunSpeed / gamelogic->targetSpeed);
    const bool wanted = noteField->gameMusicStarted;
    const bool playing = source.isPlaying();
    const GameState state = gamelogic->currentState;
    const bool running = state == GameState::Playing || state == GameState::AutoPlay;

    // Where the board went through the song this frame: its travel over the distance a second of the
    // song takes at the song's own tempo (the engine's base speed, which the speed table multiplies).
    const float perSongSecond =
        gamelogic->baseRunSpeed > 0 ? gamelogic->baseRunSpeed : gamelogic->GetCurrentSpeed();
    const double boardSong =
        perSongSecond > 0 ? static_cast<double>(noteField->cacheDeltaMove.y) / perSongSecond : 0.0;
    MusicDrift::Frame frame;
    frame.together = wanted && playing && running && !musicFromStart_;
    frame.boardSongSeconds = boardSong;
    frame.musicSeconds = source.time();
    // The board is drawn on the smoothed frame clock: what it still trails by, in song seconds.
    const float smooth = Platform::Time::smoothDeltaTime();
    frame.boardOwedSeconds = smooth > 0 ? Platform::Time::smoothLag() * boardSong / smooth : 0.0;
    frame.frameSeconds = Platform::Time::unscaledDeltaTime();
    auto step = drift_.Update(frame);
    musicFromStart_ = false;

    if (wanted && playing) {
        currentSpeed = gamelogic->currentRunSpeedMp3;
        if (step.jump && step.jumpTo < source.clip()->length())
            source.SetTime(static_cast<float>(step.jumpTo));
        ApplyRate(rate * static_cast<float>(step.rateFactor));
    } else if (wanted) {
        if (!isBackgroundMusicPaused) {
            // Ended before the pass did: again from the start. A finished pass waits for its first tile.
            if (!gamelogic->isSessionFinished) {
                // A negative offset: the board leads, so the music waits that long behind it.
                if (audioOffsetMs_ < 0 && offsetWaited_ < -audioOffsetMs_ / 1000.0) {
                    offsetWaited_ += boardSong;
                    return;
                }
                offsetWaited_ = 0;
                source.Stop();
                source.Play();
                // The player's offset: the music runs that far ahead of the board from its first note.
                if (audioOffsetMs_ > 0) source.SetTime(static_cast<float>(audioOffsetMs_) / 1000.0f);
                musicFromStart_ = true;
                ApplyRate(rate * static_cast<float>(step.rateFactor));
            }
        } else if (state == GameState::Playing) {
            source.UnPause();
            isBackgroundMusicPaused = false;
        }
    } else if (playing) {
        if (state == GameState::AutoPlay || state == GameState::Initialized) {
            source.Stop();
            isBackgroundMusicPaused = false;
        } else {
            source.Pause();
            isBackgroundMusicPaused = true;
        }
    }
}

}  // namespace Vantu::Keyfall
