#pragma once
// The game screen ("MainGame"): takes the level the player chose from the session, gets its tile data
// and music (built in, or through the level loader with its progress on screen), spends a life, shows
// the tutorial while it is due, and hands the run to the engine. During the run it plays the music at
// the engine's rate, kept on the board by MusicDrift and shifted by the player's audio offset. A lost
// run goes to the continue offer while continues remain, else to the results screen; both are opened
// by name with this controller as their data. The window, the simulator and the tests all play
// through it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/SongTileData.h"
#include "meta/game/MusicDrift.h"
#include "meta/navigation/ContinueOfferHost.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Routine.h"
#include "platform/scenes/SceneController.h"

namespace Platform {
class AudioSource;
class GameObject;
class Image;
class Label;
class Slider;
}  // namespace Platform
class InGameUIController;

namespace Vantu::Keyfall {

class GameRunRecording;
class KeyfallGamePlay;
class ReplayFrameHost;
class ReplayPlayer;
struct WatchRequest;
class LevelLoader;
class PausePanel;

class MainGameSceneController : public Platform::SceneController, public ContinueOfferHost {
public:
    enum class UIState : int32_t {
        Initialized = 0,
        Downloading = 1,
        DownloadError = 2,
        ParsingLevelData = 3,
        ParseError = 4,
        TransitioningToGamePlay = 5,
    };

    static constexpr const char* PREF_TUTORIAL_SHOWN = "TutorialShown";
    static constexpr const char* PREF_TUTORIAL = "Tutorial";
    static constexpr const char* PREF_DONT_SHOW_TUTORIAL = "DontShowTutorial";
    // Milliseconds; positive: the board is drawn later than the music is heard.
    static constexpr const char* PREF_AUDIO_OFFSET = "AudioOffsetMs";
    static constexpr const char* BUILT_IN_DOWNLOAD_EXTENSION = ".ogg";
    static constexpr int MAX_TUTORIAL_PER_DAY = 2;
    static constexpr int MAX_TUTORIAL_IN_ALL = 5;

    UIState currentState = UIState::Initialized;
    LevelLoader* levelLoader = nullptr;
    LevelDataModel levelData;
    KeyfallGamePlay* gamelogic = nullptr;
    InGameUIController* noteField = nullptr;
    Platform::Slider* progressbar = nullptr;  // its fill is the download progress fill
    Platform::Label* lbMessage = nullptr;
    Platform::Label* lbInternetMessage = nullptr;
    Platform::GameObject* backButton = nullptr;
    Platform::GameObject* retryButton = nullptr;
    Platform::GameObject* downloadUI = nullptr;
    Platform::GameObject* settingTilesUI = nullptr;
    Platform::Image* downloadingSongPoster = nullptr;
    Platform::Image* fakePoster1 = nullptr;
    Platform::Image* fakePoster2 = nullptr;
    Platform::Slider* downloadingLoader = nullptr;
    Platform::Slider* settingTilesLoader = nullptr;
    std::vector<Platform::GameObject*> listToDisable;
    Platform::AudioClipPtr backgroundMusicClip;
    Platform::AudioSource* backgroundMusicSource = nullptr;
    bool isBackgroundMusicPaused = false;
    float currentSpeed = 0;
    std::string command;
    Platform::GameObject* ProgressbarVFX = nullptr;
    Platform::GameObject* pauseButton = nullptr;  // shown while a run can be paused
    // The board the scene built beside the screen's canvas; it goes when the screen does (and the
    // screen hears of it when the World takes the board first).
    void AdoptBoard(Platform::GameObject& root);
    // Fits the board to the screen's present shape (the window was resized or went full screen): the
    // columns fill the view's width again and a run goes on where it was on the board, at its pace.
    void RefitBoard();
    Platform::GameObject* boardRoot = nullptr;

    // Where the built-in songs' resources are read; tests hand their own.
    std::function<std::optional<SongTileData>(const std::string& storeID)> loadBuiltInTiles;
    std::function<Platform::AudioClipPtr(const std::string& storeID)> loadBuiltInMusic;
    // A song the program hands in (a tile document of its own, with its music), read in place of the
    // resources when the screen has no loader of its own.
    static inline std::function<std::optional<SongTileData>(const std::string& storeID)> programTiles;
    static inline std::function<Platform::AudioClipPtr(const std::string& storeID)> programMusic;
    // Tools that play many runs in a row (the simulator) leave the tutorial and its counts alone.
    bool offersTutorial = true;
    // Every run is recorded (kept with the player's replays and handed to the session as its last run's
    // replay); tools that drive runs on this screen and record them their own way turn it off.
    bool recordsRuns = true;
    // Where the kept replays live ("" : the data folder's "replays").
    std::string replayFolder;
    // The replay being watched (opened with a WatchRequest), null in a run of the player's. Its Step()
    // plays a frame; the screen goes back once it has ended.
    ReplayPlayer* Watching() const { return watchPlayer_.get(); }
    // Replay frames played each frame while watching without a host of its own (1, or 2: twice as fast).
    int watchSpeed = 1;
    Platform::GameObject* watchBar = nullptr;    // shown while a replay is watched
    Platform::Label* watchSpeedLabel = nullptr;  // "×1" or "×2"
    // How long the board stays as a watched replay left it before the screen goes back.
    static constexpr float WATCH_END_SECONDS = 1.5f;
    void ToggleWatchSpeed();
    // Told when a run has been prepared and waits for its start tile (the simulator's player).
    std::function<void()> onRunPrepared;
    // Told instead of opening the results when a run ends (a tool that plays runs on this screen and
    // reads their figures itself, the simulator); empty: the results screen opens.
    std::function<void()> onRunEnded;

    // SceneController.
    void OnFirstEnable() override;
    void OnSet(const Platform::SceneData& data) override;
    void OnShown() override;
    void OnHidden() override;
    void OnKeyBack() override;

    void LoadLevel();
    void StartNewGame();
    bool CheckTutorial();
    void InitGame();
    void OnGameOver();
    void OnRetryButtonClicked();
    void OnHomeButtonClicked();
    void ChangeState(UIState state);
    void RefreshUI(UIState state);
    void OnSongDownloading(float progress);
    void OnSongDownloadError(std::string message);
    void OnSongDownloadFinished();
    void OnSongParsed(bool isSucceed, std::shared_ptr<LevelDataModel> level,
                      std::shared_ptr<const SongTileData> tileData, Platform::AudioClipPtr clip);
    void unPauseBgMusic();

    // The pause of a run by the player (the back key, the pause button): the run stops where it is and
    // the pause panel opens. Resume goes on as after the app's return (the next touch, "tap to go on");
    // restart plays the song again (a new run, a new life); home gives the run up.
    void PauseRun();
    void ResumeRun();
    void RestartRun();
    void LeaveRunForHome();
    // A run is on the board and can be paused (started or waiting for its start tile, not lost).
    bool RunInProgress() const;
    bool RunPausedByPlayer() const { return pausedByPlayer_; }

    // ContinueOfferHost.
    void ContinueGame(bool afterPause) override;
    void EndGame() override;
    float MusicPlayedTime() const override;
    KeyfallGamePlay* GamePlay() override { return gamelogic; }
    const LevelDataModel& LevelData() const override { return levelData; }

    // Forgets the song kept for a replay (tests; a changed catalogue).
    static void ForgetHeldSong();
    // How well the music kept to the board since the screen opened.
    const MusicDrift::Figures& MusicFigures() const { return drift_.figures(); }
    // The rate correction learnt for this device's sound card (0.05: its clock runs 5 % slow).
    double MusicClockCorrection() const { return drift_.learntError(); }
    int audioOffsetMs() const { return audioOffsetMs_; }
    // The tile data the engine plays (kept here: the engine holds a pointer to it).
    const SongTileData* TilesData() const { return tiles_.get(); }

protected:
    void Awake() override;
    void Update() override;
    // The music is steered once the board has moved this frame: against the board's move of the frame
    // before, every uneven frame would read as drift.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Platform::Routine C_Prepare();
    Platform::Routine C_AfterDownload(std::shared_ptr<LevelDataModel> level,
                                      std::shared_ptr<const SongTileData> tileData,
                                      Platform::AudioClipPtr clip);
    Platform::Routine C_HandToEngine(LevelDataModel level);
    Platform::Routine C_DisableLater();
    void Subscribe();
    void Unsubscribe();
    void SetupMusicPlayer();
    void ShowPosters();
    bool Drawable(const struct PosterImage& image);
    void UpdateMusic();
    void ApplyRate(float rate);
    void ShowParseError(std::string why);

    // The song last handed to an engine: a replay, on this screen or the next one the results open,
    // plays it again without loading or downloading anything.
    struct HeldSong {
        std::string storeID;
        int version = 0;
        std::shared_ptr<const SongTileData> tiles;
        std::shared_ptr<const SongTileData> asRead;  // before the catalogue's record replaced its own
        Platform::AudioClipPtr clip;
    };
    static HeldSong& Held();
    bool ReplayHeldSong();
    class BoardLink;
    BoardLink* boardLink_ = nullptr;
    std::shared_ptr<const SongTileData> tiles_;
    std::shared_ptr<const SongTileData> tilesAsRead_;  // what a replay's header names (its hash)
    void BeginRecording(bool recorded);
    void FinishRecording();
    std::shared_ptr<GameRunRecording> recording_;
    void BeginWatching();
    void EndWatching();
    Platform::Routine C_LeaveWatching();
    std::shared_ptr<WatchRequest> watch_;
    std::shared_ptr<ReplayFrameHost> watchFrames_;
    std::shared_ptr<ReplayPlayer> watchPlayer_;
    bool watchEnded_ = false;
    MusicDrift drift_;
    int audioOffsetMs_ = 0;
    float appliedRate_ = 0;
    double offsetWaited_ = 0;  // board seconds the music has waited for a negative offset
    int gameOverToken_ = 0;
    int resumeToken_ = 0;
    int pauseToken_ = 0;
    int tutorialCloseToken_ = 0;
    bool subscribed_ = false;
    bool musicFromStart_ = false;
    bool downloadFailed_ = false;  // this load's download failed: its later answers are dropped
    bool pausedByPlayer_ = false;
    int boardScreenWidth_ = 0;  // the screen size the board was last fitted to
    int boardScreenHeight_ = 0;
    PausePanel* pausePanel_ = nullptr;
    int pausedFrom_ = 0;  // the engine's state when the player paused
    Platform::RoutineHandle prepare_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vantu::Keyfall
