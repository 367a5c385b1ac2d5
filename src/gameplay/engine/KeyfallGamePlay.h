#pragma once
// One run of one song: the run's states, where each tile of the song's list goes on the four-column
// board, how fast the view scrolls, the star and crown thresholds, the score, diamond and gift drops,
// continues, and the hand-over of a lost run. The note field holds the tiles, scrolls and reads the
// touches; it reports back through the operations here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/LongNotePlayedData.h"
#include "content/tiles/SongTileData.h"
#include "content/tiles/TileData.h"
#include "gameplay/engine/BoardGeometry.h"
#include "gameplay/engine/BonusType.h"
#include "gameplay/engine/KeyfallNoteField.h"
#include "gameplay/engine/KeyfallRunServices.h"
#include "gameplay/engine/KeyfallRunView.h"
#include "gameplay/engine/RunEvent.h"
#include "gameplay/engine/TimingGrade.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <map>

namespace Vantu::Keyfall {

class KeyfallGamePlay : public Platform::Behaviour {
public:
    enum class GameState : int32_t {
        Invalid = 0,
        Initialized = 1,
        Playing = 2,
        Paused = 3,
        GameOver = 4,
        Continue = 5,
        AutoPlay = 6,
        Resting = 7,
        Waiting = 8,
    };

    static constexpr int TILE_COLUMN = BoardGeometry::kColumns;
    static constexpr float MINIMUM_TIME_DIFFERENT = 0.05f;
    static constexpr int MAX_RETRY = 3;
    static constexpr const char* TRIGGER_NORMAL = "Reset";
    static constexpr const char* TRIGGER_FIRST_STAR = "FirstStar";
    static constexpr const char* TRIGGER_FIRST_CROWN = "FirstCrown";
    static constexpr const char* TRIGGER_SECOND_CROWN = "SecondCrown";
    static constexpr const char* TRIGGER_THIRD_CROWN = "ThirdCrown";
    // Tiles on the board ahead of the player.
    static constexpr int BOARD_TILES = 12;

    // --- Tile data of the level ---
    LevelDataModel currentLevelData;
    bool hasLevelData = false;
    std::vector<TileData> listTilesData;
    bool hasTilesData = false;  // a list has been applied (an empty one counts)
    int totalTileCount = 0;
    int ticksPerTile = 96;
    int denominator = 2;
    float tickTolerance = 0.125f;
    int minTickPerTile = 0;
    int maxTickPerTile = 0;
    float speedModifier = 1.0f;
    float musicLength = 0;

    // --- Scene values ---
    int normalTileHeightScreenRatio169 = 484;
    int tileRowHeight = 480;
    float speedAfterContinue = 2.0f;
    int tileDifferenceForGift = 100;
    int spawnGiftafterTiles = 15;
    std::vector<Platform::Transform*> tileMarkArray;  // row markers, one row apart

    // --- Run state ---
    bool isGiftSpawned = false;
    bool isGiftSpawnedafter3Star = true;
    bool isGiftSpawnedafter2ndCrown = true;
    float tileLengthInUnit = 0;
    int numTileGenerated = 0;
    int lastDualTileIndex = -1;
    int lastGeneratedTileColumn = 0;
    int numTileConsumed = 0;
    float baseRunSpeed = 0.75f;
    float baseLocalRunSpeed = 0;
    float currentRunSpeed = 0.75f;
    float targetSpeed = 0;
    float currentRunSpeedMp3 = 1.0f;
    bool isIncreasingSpeed = false;
    float speedRatio = 0;
    std::vector<float> speedTableNotes;
    GameState currentState = GameState::Invalid;
    std::array<int, 7> starRecords{};
    int currentNumStar = 0;
    int numContinue = 0;
    int diamondDropped = 0;
    bool isListenThisSong = false;
    bool isSessionFinished = false;
    int songChangedTile = 0;
    float zz_rest_distance = 0;
    bool isInit = false;
    int _longTileFullyTouchCount = 0;
    int _perfectTileCount = 0;
    int _longTileUnableToTouchCount = 0;
    std::map<int, LongNotePlayedData> longNotePlayedData;  // created and cleared, never filled

    // --- Collaborators, set by the game screen ---
    KeyfallNoteField* noteField = nullptr;   // the note field (InGameUIController)
    KeyfallRunView* view = nullptr;          // none in a bare headless run
    KeyfallRunServices* services = nullptr;  // none: a new configuration record, no profile

    // --- Events ---
    RunEvent<> OnGameOver;
    // Raised as the engine goes (its object destroyed): whoever listens lets go of it.
    RunEvent<> OnDestroyed;
    static inline RunEvent<> OnResumeBackgroundMusic;
    static inline RunEvent<> ResetSyncTile;
    static inline RunEvent<int> OnProgresRecordChanged;

    KeyfallGamePlay();

    // Tile data of the level.
    void SetLevelData(const LevelDataModel& dat);
    void SetTilesData(const SongTileData* levelData);
    void LoadTileData();
    float ConvertTilePerSec2Speed(float tilesPerSecond) const;
    void setMusicLength(float _length);

    // The run.
    void Initialize();
    void PrepareNewGame();
    void ResetGame();
    void StartGame();
    void PauseGame();
    void ContinueGame(bool afterPausing);
    // The app going to the background (true) or coming back (false); the engine hears it from the
    // World's app events itself. Going: `Paused`; back: ContinueGame(true), so the next touch resumes.
    void OnApplicationPause(bool pauseStatus);
    bool CanContinue() const;
    int GetPriceForContinuePlaying() const;
    int NumberOfContinueClicked() const { return numContinue; }
    int GetNumTileTillNextStar(int currentStar) const;
    int GetTotalTitles() const;
    GameState CurrentGameStage() const { return currentState; }
    const LevelDataModel& CachedLevelData() const { return currentLevelData; }
    float GetSpeedRatio() const { return speedRatio; }
    float GetCurrentSpeed() const { return currentRunSpeed; }
    void GenerateNextTile();
    void TileFinished();
    void IncreaseAndShowScore(int score);
    void TryIncreaseSpeed();
    void ShowRecordProgress(int stars);
    void IncreaseGameSpeed(float startSpeed, float targetSpeed, float duration, float timeStep);
    void PrepareSpeedTableNotes();
    void UpdateSyncLine(TimingGrade type);
    void DisableEnergeticText();
    void ResetLongTileCount();
    void SetAutoPlayUI();
    void StopAutoPlay();
    // Whether the run plays itself: the player listens to the song, or the game is set to play alone.
    bool IsAutoPlaying() const;
    void ChangeStatusToGameOver();
    void ProcessGameOverEvent();
    void ProcessBonusTile(BonusType bonusType);
    void OnSongFinished();
    // The board was fitted to another screen shape mid-run: its world units per field unit changed by
    // `ratio`, and so do the speeds and the row length kept in world units.
    void ScaleWorldSpeeds(float ratio);

    // The configuration in effect: the services', else the game manager's, else a new record's.
    const GameConfigModel& Configs() const;

    // Where a generated tile went, for tools that follow a run (the simulator's trace).
    struct TilePlacement {
        int tile = 0;   // generation number in the run
        int index = 0;  // position in the tile list
        int column = 0;
        float y = 0;  // spawn height
        int height = 0;
        int score = 0;
        TileType type = TileType::Empty;
        TileType subType = TileType::Normal;
        bool diamond = false;
    };
    // Observers for tools; nothing in the game needs them.
    RunEvent<const TilePlacement&> OnTilePlaced;
    RunEvent<int, float, float> OnSpeedStep;             // consumed tiles, targetSpeed, currentRunSpeedMp3
    RunEvent<int, Platform::Vector3, int> OnGiftPlaced;  // generation count, position, column
    RunEvent<int, int> OnStarStep;                       // step count after the step, consumed tiles
    RunEvent<TimingGrade> OnTimingJudged;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool ApplyTilesData(const SongTileData& levelData);
    void ComputeBaseSpeed();
    Platform::Routine C_IncreaseSpeed(float startSpeed, float target, float timeStep);
    Platform::Routine C_StartTileLoading();
    Platform::Routine C_ContinueAfterDelay();
    Platform::Routine C_HideEndlessLabel();

    Platform::RoutineHandle speedRoutine_;
    Platform::RoutineHandle continueRoutine_;  // the 0.5 s wait before `Continue`
    bool continuePending_ = false;
    int appPauseToken_ = 0;
    bool pausedByApp_ = false;  // the run was `Paused` by the app leaving and waits for it to return
    double disableEnergeticTextAt_ = -1;  // scaled time of the pending DisableEnergeticText, −1 none
    GeneratedTileInfo lastPlaced_;        // what the engine itself last handed to the note field
    GameConfigModel defaultConfigs_;
};

}  // namespace Vantu::Keyfall
