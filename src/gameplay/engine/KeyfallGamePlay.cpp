// The run engine, in the order a run meets it:
//   tile data of the level       the song's document and record handed to the engine
//   run lifecycle                initialise, prepare, reset, start, pause, continue; prices and records
//   tiles                        where the next tile of the list goes, and a tile's finish
//   score, stars, speed          the tallies, the star steps and the speed each step sets
//   timing feedback              the grade of a touch and the texts it shows
//   auto play, losses, bonuses   playing itself, the end of a run, the bonus tiles
//   frame                        the per-frame step, and whether the run plays itself
#include "gameplay/engine/KeyfallGamePlay.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "economy/HighScoreManager.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/ports/GameplayPorts.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/app/AppEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

namespace {

// Entry 0 is the factor a run starts with. Star steps 3 to 6 read entries 1 to 4, so the third
// step runs at 1.2 times the base speed.
const std::vector<float>& DefaultSpeedTable() {
    static const std::vector<float> table{1.0f, 1.2f, 1.2f, 1.4f, 2.0f, 0.05f};
    return table;
}

// Shortest text that reads back to the same float.
std::string Text(float value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// "label" followed by the value's shortest text, built in `buf`: a log line at a star step without
// heap traffic during play.
std::string_view Line(char (&buf)[64], std::string_view label, float value) {
    // The label is cut to 32 characters so that the number always has 32 left. The returned view
    // points into `buf`, so it must be used before the buffer is written again.
    const size_t n = std::min(label.size(), sizeof buf - 32);
    std::copy_n(label.data(), n, buf);
    auto result = std::to_chars(buf + n, buf + sizeof buf, value);
    return {buf, static_cast<size_t>(result.ptr - buf)};
}

// Nearest integer, halves to the even neighbour.
int RoundHalfToEven(float value) {
    // 2.5 gives 2 and 3.5 gives 4. Results beyond an int stop at its ends; callers keep out values
    // that are not finite, since a NaN would pass both limits and reach the cast.
    float floor = std::floor(value);
    float diff = value - floor;
    double result = floor;
    if (diff > 0.5f || (diff == 0.5f && std::fmod(floor, 2.0f) != 0.0f)) result += 1.0;
    if (result >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (result <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(result);
}

// The y of the first tile of a run, and the extra gap before each later pass of the song, which is
// multiplied by the current music speed.
constexpr float FIX_START_HEIGHT = 1140;
constexpr float NEW_PASS_DISTANCE = 7500;

}  // namespace

KeyfallGamePlay::KeyfallGamePlay() {
    speedTableNotes.reserve(6);
}

// The injected services win, then the game manager's configuration, then the built-in defaults, so
// callers always get a valid reference.
const GameConfigModel& KeyfallGamePlay::Configs() const {
    if (services) return services->Configs();
    if (const GameManager* manager = GameManager::InstanceOrNull())
        if (const GameConfigModel* configs = manager->GameConfigs()) return *configs;
    return defaultConfigs_;
}

// ---------------------------------------------------------------- tile data of the level

void KeyfallGamePlay::SetLevelData(const LevelDataModel& dat) {
    currentLevelData = dat;
    hasLevelData = true;
    ticksPerTile = dat.songData.tickPerTile;
    denominator = dat.denominator;
    speedModifier = dat.songData.speedModifier;
    // The lower bound is rounded down and the upper one up, so rounding can only widen the
    // accepted band: 48 ticks with a tolerance of 0.1 give 43 to 53.
    minTickPerTile = static_cast<int>(std::floor((1.0f - tickTolerance) * static_cast<float>(ticksPerTile)));
    maxTickPerTile = static_cast<int>(std::ceil((tickTolerance + 1.0f) * static_cast<float>(ticksPerTile)));
}

bool KeyfallGamePlay::ApplyTilesData(const SongTileData& levelData) {
    // The version is checked before anything is written, so a refused document leaves the current
    // list and timing as they were.
    if (levelData.songDataModel.version != currentLevelData.songData.version) return false;
    listTilesData = levelData.titledata;
    hasTilesData = true;
    // `lastPlaced_` points into the old tile list, whose elements the assignment above has
    // replaced.
    lastPlaced_ = {};
    ticksPerTile = levelData.songDataModel.tickPerTile;
    currentLevelData.BPM = levelData.BPM;
    denominator = levelData.denominator;
    currentLevelData.denominator = levelData.denominator;
    currentLevelData.tickPerQuarterNote = levelData.tickPerQuarterNote;
    return true;
}

// A null document changes nothing but still refreshes the total from the list in use.
void KeyfallGamePlay::SetTilesData(const SongTileData* levelData) {
    if (levelData && !ApplyTilesData(*levelData))
        Platform::Log::Warning("tile data of version " + std::to_string(levelData->songDataModel.version) +
                               " does not match the song's version " +
                               std::to_string(currentLevelData.songData.version) +
                               (hasTilesData ? "; the list in use stays" : "; there is no tile list"));
    totalTileCount = static_cast<int>(listTilesData.size());
}

void KeyfallGamePlay::LoadTileData() {
    auto document = SaveBinarySongDataSystem::LoadTileDataFromResource(currentLevelData.songData.storeID);
    if (document) ApplyTilesData(*document);
}

float KeyfallGamePlay::ConvertTilePerSec2Speed(float tilesPerSecond) const {
    return tilesPerSecond * tileLengthInUnit * speedModifier;
}

void KeyfallGamePlay::setMusicLength(float _length) {
    musicLength = _length;
    Platform::Log::Info("music length is " + Text(_length));
}

// ---------------------------------------------------------------- run lifecycle

void KeyfallGamePlay::Initialize() {
    if (isInit) return;
    isInit = true;
    ResetLongTileCount();
    if (noteField) noteField->Setup(this);
}

void KeyfallGamePlay::PrepareNewGame() {
    // The reset must come first: it zeroes the tile counters and computes the speeds that
    // GenerateNextTile uses to place the opening tiles. A list shorter than BOARD_TILES simply
    // starts over.
    ResetGame();
    for (int i = 0; i < BOARD_TILES; ++i) GenerateNextTile();
    StartCoroutine(C_StartTileLoading());
}

Platform::Routine KeyfallGamePlay::C_StartTileLoading() {
    if (view) view->SetStartLoading(true);
    co_await Platform::WaitForSeconds(0.5f);
    if (view) view->SetStartLoading(false);
}

// The order matters. Tallies and running routines are cleared first, the speed table is chosen
// before ComputeBaseSpeed reads its entry 0, and the star thresholds exist before the zero score
// is shown. The length of a row must also be known before the base speed, which is a multiple of
// it.
void KeyfallGamePlay::ResetGame() {
    const SongDataModel& song = currentLevelData.songData;
    if (view) {
        view->SetUpPreviewPanel(currentLevelData);
        view->TogglePreviewPanel(false);
    }
    Counter::Of(world()).Clear();
    ResetLongTileCount();
    if (isIncreasingSpeed) StopCoroutine(speedRoutine_);
    speedRoutine_ = {};
    isIncreasingSpeed = false;
    // A continue of the last run that has not taken effect yet must not land in this one.
    StopCoroutine(continueRoutine_);
    continuePending_ = false;
    isListenThisSong = false;
    if (view) view->SetStopAutoPlayShown(false);
    PrepareSpeedTableNotes();
    if (view) {
        if (view->IsCrownViewShown()) view->ShowCrownRecord(0, true);
        if (view->IsStarViewShown()) view->ShowStarRecord(0, true);
    }
    currentNumStar = 0;
    tileRowHeight = normalTileHeightScreenRatio169;

    // Thresholds in tiles touched, for three star steps and then three crown steps. A song of 100
    // tiles gives 33, 66, 100, 132, 200, 300 and a sentinel of 10,000,000.
    const int n = GetTotalTitles();
    const int q = n / 3;
    // The last entry is a sentinel no run reaches; it is kept within an int for very long lists.
    const long long sentinel = 100000LL * n;
    starRecords = {
        q, 2 * q, n, 4 * q, 2 * n, 3 * n, sentinel > INT_MAX ? INT_MAX : static_cast<int>(sentinel)};
    Platform::Log::Info("Current bpm >>> " + Text(song.maxBPM));
    Platform::Log::Info(std::to_string(starRecords[0]) + " " + std::to_string(starRecords[1]) +
                        "  tile count " + std::to_string(n));

    // The first gift falls between the first and second star step: with thresholds 33 and 66 the
    // offset is 1 to 32, so it comes once 34 to 65 tiles are placed. The same offset is reused for
    // the later gifts. A span of one or less would leave nothing to draw from, hence the fixed 1.
    const int span = starRecords[1] - starRecords[0];
    tileDifferenceForGift = span <= 1 ? 1 : Platform::Random::Range(1, span);
    spawnGiftafterTiles = starRecords[0] + tileDifferenceForGift;
    isGiftSpawned = false;
    // True here means that the later gift is still due; GenerateNextTile clears each flag when it
    // arms that gift.
    isGiftSpawnedafter3Star = true;
    isGiftSpawnedafter2ndCrown = true;

    numTileConsumed = 0;
    numTileGenerated = 0;
    lastDualTileIndex = -1;
    songChangedTile = 0;
    lastPlaced_ = {};
    longNotePlayedData.clear();

    // Adds nothing, but sends the zero through the normal path so that the score and progress
    // displays are redrawn. It relies on the listening flag being off and on the tile count and
    // thresholds set above.
    IncreaseAndShowScore(0);

    numContinue = 0;
    diamondDropped = 0;
    if (view) {
        view->SetBackgroundTrigger(TRIGGER_NORMAL);
        view->SetBubbleShown(false);
        view->SetSnowShown(false);
        view->SetSongInfo(song.name,
                          HighScoreManager::Instance().GetHighScore(song.storeID, ScoreType::Score));
    }

    if (tileMarkArray.size() >= 2 && tileMarkArray[0] && tileMarkArray[1]) {
        tileLengthInUnit = tileMarkArray[0]->position().y - tileMarkArray[1]->position().y;
    } else {
        Platform::Log::Warning("the row markers are missing: the board cannot scroll");
        tileLengthInUnit = 0;
    }
    ComputeBaseSpeed();

    speedRatio = speedModifier;
    currentState = GameState::Initialized;
    if (view) {
        view->SetTilesContainerShown(true);
        view->ProgressReset();
    }
    if (noteField) noteField->ResetForNewGame();
    // Everything the run needs is allocated by now; play itself allocates nothing.
}

// Tiles per second come from the song's tempo, with `denominator` as a power of two. At 120 BPM,
// 96 ticks per quarter note, denominator 2 and 96 ticks per tile this is 2 * 96 * 4 / 4 / 96 = 2.
// `baseRunSpeed` scales it by the row length in world units for scrolling, `baseLocalRunSpeed` by
// the tile height for spacing: a height of 480 and a modifier of 1 give 960 per second.
void KeyfallGamePlay::ComputeBaseSpeed() {
    const float tilesPerSecond =
        (currentLevelData.BPM / 60.0f) * static_cast<float>(currentLevelData.tickPerQuarterNote) * 4.0f /
        std::pow(2.0f, static_cast<float>(denominator)) / static_cast<float>(ticksPerTile);
    baseRunSpeed = speedModifier * tileLengthInUnit * tilesPerSecond;
    baseLocalRunSpeed = speedModifier * tilesPerSecond * static_cast<float>(tileRowHeight);
    targetSpeed = baseRunSpeed * speedTableNotes[0];
    currentRunSpeed = targetSpeed;
    currentRunSpeedMp3 = 1.0f;
    Platform::Log::Info("targetSpeed resetgame" + Text(targetSpeed));
    OnSpeedStep.Raise(numTileConsumed, targetSpeed, currentRunSpeedMp3);
    // A run at least this fast starts at the lower speed, and C_IncreaseSpeed lifts it to the
    // target once play is under way.
    if (targetSpeed >= speedAfterContinue)
        IncreaseGameSpeed(speedAfterContinue, targetSpeed, 3.0f, 0.1f);
    else
        isIncreasingSpeed = false;
}

// The song's own table comes first, then the configured default, then the built-in one. Whichever
// is taken has at least one entry, which ComputeBaseSpeed needs. A first factor of zero in the
// song's table would make the starting speed zero, so that table is reported and replaced.
void KeyfallGamePlay::PrepareSpeedTableNotes() {
    SongDataModel& song = currentLevelData.songData;
    const GameConfigModel& cfg = Configs();
    if (!song.speedTable.empty()) {
        speedTableNotes = song.speedTable;
        if (speedTableNotes[0] == 0.0f) {
            Vantu::Utils::AnalyticsHelper::Instance().LogSpeedTableError();
            speedTableNotes = DefaultSpeedTable();
        }
    } else if (!cfg.defaultSpeedTable.empty()) {
        speedTableNotes = cfg.defaultSpeedTable;
        song.speedPerStar = cfg.defaultSpeedTable;
    } else {
        speedTableNotes = DefaultSpeedTable();
    }
    for (float v : speedTableNotes) Platform::Log::Info("speed table" + Text(v));
}

void KeyfallGamePlay::StartGame() {
    // ResetGame clears this flag, so a listening run has to set it after the preparation and
    // before this call. Listening starts the music flag at once and takes the full target speed; a
    // played run only marks the field as started.
    if (isListenThisSong) {
        SetAutoPlayUI();
        currentState = GameState::AutoPlay;
        currentRunSpeed = targetSpeed;
        if (noteField) noteField->gameMusicStarted = true;
        OnResumeBackgroundMusic.Raise();
    } else {
        currentState = GameState::Playing;
        if (noteField) noteField->gameStarted = true;
    }
    if (view) {
        view->SetTilesContainerShown(false);
        view->TogglePreviewPanel(false);
    }
}

void KeyfallGamePlay::PauseGame() {
    currentState = GameState::Paused;
}

void KeyfallGamePlay::ContinueGame(bool afterPausing) {
    // Coming back from a pause is free: only a granted continue raises the count that CanContinue
    // limits and the price grows with.
    if (!afterPausing) numContinue += 1;
    ResetLongTileCount();
    // While this is set, a state of GameOver no longer means a lost run, and OnApplicationPause
    // may pause it.
    continuePending_ = true;
    continueRoutine_ = StartCoroutine(C_ContinueAfterDelay());
}

Platform::Routine KeyfallGamePlay::C_ContinueAfterDelay() {
    co_await Platform::WaitForSeconds(0.5f);
    continuePending_ = false;
    currentState = GameState::Continue;
}

void KeyfallGamePlay::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        // A lost run stays lost: coming back must not turn it into a continue nobody granted (the
        // continue offer or the results are on screen). Before the first reset there is no run.
        if ((currentState == GameState::GameOver && !continuePending_) || currentState == GameState::Invalid)
            return;
        // Paused already (the player's pause panel is open): the run stays so when the app comes back,
        // and the panel decides how it goes on.
        if (currentState == GameState::Paused) return;
        // A continue that was about to take effect waits for the app to come back.
        StopCoroutine(continueRoutine_);
        continuePending_ = false;
        currentState = GameState::Paused;
        pausedByApp_ = true;
        return;
    }
    // Reads and clears the mark in one step, so only a pause made by the app's own suspension is
    // undone. A pause the player chose leaves the mark false and stays in place.
    if (!std::exchange(pausedByApp_, false)) return;
    // Unless something else took the run over while the app was away (a new run was prepared).
    if (currentState == GameState::Paused) ContinueGame(true);
}

void KeyfallGamePlay::Awake() {
    // The callback captures this object, so the token is kept for OnDestroy to unsubscribe with;
    // otherwise a later pause event would call into a destroyed engine.
    appPauseToken_ = world().Service<Platform::AppEvents>().SubscribePause(
        [this](bool paused) { OnApplicationPause(paused); });
}

void KeyfallGamePlay::OnDestroy() {
    OnDestroyed.Raise();
    world().Service<Platform::AppEvents>().UnsubscribePause(appPauseToken_);
}

bool KeyfallGamePlay::CanContinue() const {
    if (currentState == GameState::AutoPlay) return false;
    return numContinue < Configs().maxContinuePerGame;
}

// The starting price is raised to the number of the coming continue: a price of 10 asks 10, then
// 100, then 1000. The limit is compared as 2147483648 because a float cannot hold INT_MAX exactly.
int KeyfallGamePlay::GetPriceForContinuePlaying() const {
    const float price =
        std::pow(static_cast<float>(Configs().startingPriceToContinue), static_cast<float>(numContinue + 1));
    // Truncated toward zero; a price beyond an int stays at the largest one.
    if (!(price < 2147483648.0f)) return price > 0 ? INT_MAX : INT_MIN;
    if (price <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(price);
}

// With a threshold of 33 and 20 tiles touched the answer is 13. It goes negative once the
// threshold is passed, so a negative value does not by itself mean an invalid step.
int KeyfallGamePlay::GetNumTileTillNextStar(int currentStar) const {
    if (currentStar < 0 || currentStar >= 7) return -1;
    return starRecords[currentStar] - numTileConsumed;
}

int KeyfallGamePlay::GetTotalTitles() const {
    return static_cast<int>(listTilesData.size());
}

// ---------------------------------------------------------------- tiles

void KeyfallGamePlay::GenerateNextTile() {
    // Each call places one tile and walks the list round and round: with 100 tiles, tile number
    // 100 is entry 0 of the second pass. An entry's score is therefore written again on every
    // pass.
    const int n = GetTotalTitles();
    if (n < 1) return;
    if (numTileGenerated < 0) numTileGenerated = 0;
    const int index = numTileGenerated % n;
    if (numTileGenerated > 0 && index == 0) {
        // The first tile of a later pass is set further away, in proportion to the music speed: a
        // factor of 1.2 leaves 9000 units. Every other tile gets no extra gap.
        zz_rest_distance = currentRunSpeedMp3 * NEW_PASS_DISTANCE;
        // Written without a heap string: this runs in the middle of play.
        char line[64] = "Current run speed is ";
        constexpr size_t prefix = sizeof("Current run speed is ") - 1;
        auto end = std::to_chars(line + prefix, line + sizeof line, currentRunSpeedMp3).ptr;
        Platform::Log::Info(std::string_view(line, static_cast<size_t>(end - line)));
    } else {
        zz_rest_distance = 0;
    }
    TileData& data = listTilesData[index];

    int column = 0;
    float y = FIX_START_HEIGHT;
    if (numTileGenerated == 0) {
        column = 0;
        lastGeneratedTileColumn = 0;
    } else {
        GeneratedTileInfo last;
        // The note field's answer is preferred, and the last placement recorded here serves when
        // there is no field or it has no tile. If neither exists, a plain row at the start height
        // stands in, so `last.data` is never null below.
        if (!noteField || !noteField->GetLastNoteGenerate(last) || !last.data) last = lastPlaced_;
        if (!last.data) last = {&data, tileRowHeight, FIX_START_HEIGHT};
        const TileData& ld = *last.data;
        const bool lastDual = ld.subType == TileType::Dual;
        const bool thisDual = data.subType == TileType::Dual;
        // `lastDualTileIndex` records only second tiles, which is what splits a run of duals into
        // pairs. For duals at 4, 5, 6 and 7, tile 5 joins 4; tile 6 is only one past 5 and opens a
        // new row; tile 7 is two past and joins 6.
        if (lastDual && thisDual && numTileGenerated - lastDualTileIndex > 1) {
            // Second tile of a pair: the same row as the first, whatever the time between them.
            lastDualTileIndex = numTileGenerated;
            // Two columns on, wrapping round, so a pair always has a column between its tiles: 1
            // goes with 3, and 3 with 1.
            column = (lastGeneratedTileColumn + 2) % TILE_COLUMN;
            y = zz_rest_distance + last.y - FIX_START_HEIGHT;
        } else {
            if (lastDual || thisDual) {
                // Going into or out of a pair takes the next column rather than a random one, so
                // the tile never repeats the last column.
                column = (lastGeneratedTileColumn + 1) % TILE_COLUMN;
            } else {
                column = Platform::Random::Range(0, TILE_COLUMN);
                // A repeated column is moved on by 1 or 2, as the upper bound is excluded. Column
                // 3 becomes 0 or 1, and two single tiles in a row never share a column.
                if (column == lastGeneratedTileColumn)
                    column = (column + Platform::Random::Range(1, 3)) % TILE_COLUMN;
            }
            const float lastEnd = ld.startTime + ld.duration;
            // The place right after the end of the previous tile. A rest longer than the minimum
            // then adds its length in distance, so 0.5 seconds at 960 per second adds 480; a
            // shorter one is dropped and the tiles touch.
            const float base = zz_rest_distance + last.y + static_cast<float>(last.height) - FIX_START_HEIGHT;
            if (data.startTime > lastEnd + MINIMUM_TIME_DIFFERENT)
                y = base + (data.startTime - lastEnd) * baseLocalRunSpeed;
            else
                y = base;
        }
        lastGeneratedTileColumn = column;
    }

    int height = tileRowHeight;
    if (data.type == TileType::LongNote) {
        // A long tile of 240 ticks at 96 per row is 2.5 rows: with rows 480 high it is 1200 high
        // and, with halves going to even, scores 2. A tick length of zero gives a value that is
        // not finite, which ends up as an ordinary single row through the check below.
        const float rows = static_cast<float>(data.durationInTicks) / static_cast<float>(ticksPerTile);
        const float rowsHigh = rows * static_cast<float>(tileRowHeight);
        if (std::isfinite(rows) && std::isfinite(rowsHigh)) {
            data.score = RoundHalfToEven(rows);
            height = RoundHalfToEven(rowsHigh);
        } else {
            height = 0;
        }
        if (height < tileRowHeight) {
            data.score = 1;
            height = tileRowHeight;
        }
    } else {
        data.score = 1;
    }

    // Diamonds wait until the whole list has been placed once, and skip dual tiles. The random
    // draw stands last, so it is made only for tiles that meet every other condition. Tiles laid
    // out by PrepareNewGame get none, because the state is not Playing yet.
    const GameConfigModel& cfg = Configs();
    bool withDiamond = false;
    if (currentState == GameState::Playing && numTileGenerated > n && data.subType != TileType::Dual &&
        diamondDropped < cfg.maxDiamondPerGame && currentRunSpeed >= cfg.speedToDropDiamond &&
        Counter::Of(world()).GetQuantity(Counter::KeyScore) >= cfg.scoreToDropDiamond &&
        Platform::Random::Range(0.0f, 1.001f) <= cfg.diamondChance) {
        withDiamond = true;
        diamondDropped += 1;
    }

    const Platform::Vector3 spawn{0, y, 0};
    if (noteField)
        noteField->CreateNewNote(&data, spawn, numTileGenerated, column, height, withDiamond,
                                 BonusType::Diamond);
    // The start height is added because the next call subtracts it again. A tile at y 1140 and 480
    // high is stored as 2280, and the next one without a rest goes to 2280 + 480 - 1140 = 1620,
    // exactly on top of it.
    lastPlaced_ = {&data, height, y + FIX_START_HEIGHT};
    OnTilePlaced.Raise(TilePlacement{numTileGenerated, index, column, y, height, data.score, data.type,
                                     data.subType, withDiamond});
    numTileGenerated += 1;

    // The counter has already moved on, so it is compared as the number of tiles placed. Once a
    // gift is out, `isGiftSpawned` blocks the next until one of the windows below arms it again.
    if (numTileGenerated >= spawnGiftafterTiles && !isListenThisSong && !isGiftSpawned) {
        isGiftSpawned = true;
        spawnGiftafterTiles = numTileGenerated + tileDifferenceForGift;
        int others[TILE_COLUMN - 1];
        int count = 0;
        // Collects the columns the new tile does not use, so the gift never shares a column with
        // the tile it is placed by.
        for (int c = 0; c < TILE_COLUMN; ++c)
            if (c != column) others[count++] = c;
        const int giftColumn = others[Platform::Random::Range(0, count)];
        const Platform::Vector3 giftPos{0, Platform::Random::Range(y + 50.0f, y + 100.0f), 0};
        if (noteField) noteField->CreateNewGift(giftPos, giftColumn);
        OnGiftPlaced.Raise(numTileGenerated, giftPos, giftColumn);
    }

    const auto& sr = starRecords;
    // Arms one more gift after the third star and one after the second crown. For 100 tiles the
    // first window opens when tile 101 is placed; an offset of 10 then makes the gift due at 110.
    // Clearing the flag keeps each window from arming twice.
    if (sr[2] < numTileGenerated && numTileGenerated < sr[3] && isGiftSpawnedafter3Star) {
        isGiftSpawned = false;
        isGiftSpawnedafter3Star = false;
        spawnGiftafterTiles = sr[2] + tileDifferenceForGift;
    } else if (sr[4] < numTileGenerated && numTileGenerated < sr[5] && isGiftSpawnedafter2ndCrown) {
        isGiftSpawned = false;
        isGiftSpawnedafter2ndCrown = false;
        spawnGiftafterTiles = sr[4] + tileDifferenceForGift;
    }
}

void KeyfallGamePlay::TileFinished() {
    // Only counts. Star steps are checked when a score is added, so a tile has to be counted
    // before its score for the step to show in the same call.
    numTileConsumed += 1;
}

// ---------------------------------------------------------------- score, stars, speed

void KeyfallGamePlay::IncreaseAndShowScore(int score) {
    // Listening runs leave the tallies untouched, and since this returns early they do not reach
    // the star steps through here either.
    if (isListenThisSong || score < 0) return;
    if (view) view->PlayScoreAnimation();
    const int first = Counter::Of(world()).Count(Counter::KeyScore, score);
    if (view) view->SetScoreDisplay(first);
    const int second = Counter::Of(world()).Count(Counter::KeyScore, score);
    if (view) view->SetScoreText(second);
    TryIncreaseSpeed();
}

void KeyfallGamePlay::TryIncreaseSpeed() {
    // The number of steps earned is also the index of the next threshold. The first check keeps it
    // within the seven entries and the second leaves room for the one after. At most one step is
    // earned per call, and only while the count is below the following threshold.
    const int c = currentNumStar;
    const auto& sr = starRecords;
    if (c < 7 && view) view->ProgressUpdate(numTileConsumed, sr[c], c + 1, 6, sr);
    if (c < 6 && sr[c] <= numTileConsumed && numTileConsumed < sr[c + 1]) {
        currentNumStar = Counter::Of(world()).Count(Counter::KeyStar, 1);
        ShowRecordProgress(currentNumStar);
        if (currentNumStar >= 3) {
            // Step 3 is the first to change the speed and reads entry 1. The target is always
            // taken from the base speed, so factors do not pile up from step to step: 1.2 and then
            // 1.4 means 1.4 times the base.
            const size_t entry = static_cast<size_t>(currentNumStar - 2);
            if (entry < speedTableNotes.size()) {
                const float m = speedTableNotes[entry];
                targetSpeed = baseRunSpeed * m;
                currentRunSpeedMp3 = m;
                char line[64];
                Platform::Log::Info(Line(line, "mp3 speed", m));
                Platform::Log::Info(Line(line, "targetSpeed try increae", targetSpeed));
                OnSpeedStep.Raise(numTileConsumed, targetSpeed, currentRunSpeedMp3);
                IncreaseGameSpeed(currentRunSpeed, targetSpeed, 3.0f, 0.1f);
            } else {
                Platform::Log::Warning("the speed table has no factor for step " +
                                       std::to_string(currentNumStar));
            }
        }
    }
    // The third threshold is the length of the song, so this marks the end of a pass, but at least
    // 51 tiles after the last one marked. A song of 20 tiles is marked at 60 and then at 120.
    const int passLength = sr[2];
    if (numTileConsumed >= 3 && passLength > 0 && numTileConsumed % passLength == 0 &&
        numTileConsumed - songChangedTile >= 51) {
        songChangedTile = numTileConsumed;
        isSessionFinished = true;
    }
}

// The events go out before the view is looked at, so listeners hear of a step even when the engine
// runs without a screen. Steps 1 to 3 fill the star row; from step 4 the crown row takes over, so
// step 5 shows two crowns.
void KeyfallGamePlay::ShowRecordProgress(int stars) {
    Platform::Log::Info("current stars" + std::to_string(stars));
    OnStarStep.Raise(stars, numTileConsumed);
    // The screen's background follows the run: one picture per star step.
    OnProgresRecordChanged.Raise(stars);
    if (!view) {
        if (stars == 3) StartCoroutine(C_HideEndlessLabel());
        return;
    }
    const bool autoPlay =
        currentState == GameState::AutoPlay || (services ? services->IsPlayAuto() : GameConsts::isPlayAuto);
    if (!autoPlay) view->ProgressShowStar(stars - 1);
    if (stars == 2) {
        view->SetBubbleMaxParticles(10);
        view->SetBubbleShown(true);
    } else if (stars == 3) {
        view->SetBubbleMaxParticles(50);
    } else if (stars == 4) {
        view->SetSnowShown(true);
        view->PlaySnow();
    }
    if (stars > 3)
        view->ShowCrownRecord(stars - 3, true);
    else
        view->ShowStarRecord(stars, true);
    if (stars == 3) {
        view->SetEndlessLabelShown(true);
        StartCoroutine(C_HideEndlessLabel());
    }
}

Platform::Routine KeyfallGamePlay::C_HideEndlessLabel() {
    co_await Platform::WaitForSeconds(1.25f);
    if (view) view->SetEndlessLabelShown(false);
}

void KeyfallGamePlay::IncreaseGameSpeed(float startSpeed, float target, float duration, float timeStep) {
    // `duration` is only checked for sense here; the change itself depends on the time step alone.
    if (timeStep > duration || timeStep <= 0 || duration < 0) {
        Platform::Log::Warning("Invalid arguments when trying to increase game speed. Duration: " +
                               Text(duration) + ", TimeStep: " + Text(timeStep));
        return;
    }
    // Two routines at once would both write the current speed, so the older one is stopped first.
    if (isIncreasingSpeed) StopCoroutine(speedRoutine_);
    speedRoutine_ = StartCoroutine(C_IncreaseSpeed(startSpeed, target, timeStep));
}

// Not a gradual climb: after a wait of one time step the speed jumps to the target, provided the
// run is Playing. In any other state it keeps waiting and tries again. A target that is not above
// the start ends the loop at once and leaves the start speed in force.
Platform::Routine KeyfallGamePlay::C_IncreaseSpeed(float startSpeed, float target, float timeStep) {
    isIncreasingSpeed = true;
    currentRunSpeed = startSpeed;
    while (currentRunSpeed < target) {
        co_await Platform::WaitForSeconds(timeStep);
        if (currentState == GameState::Playing) {
            currentRunSpeed = target;
            speedRatio = target / baseRunSpeed * speedModifier;
        }
    }
    isIncreasingSpeed = false;
}

// ---------------------------------------------------------------- timing feedback

void KeyfallGamePlay::UpdateSyncLine(TimingGrade type) {
    // No hide is due while the new grade is being shown. The deadline set at the end is a quarter
    // of a second ahead, so quick touches keep pushing it back and the text stays on.
    disableEnergeticTextAt_ = -1;
    _longTileFullyTouchCount += 1;
    _perfectTileCount += 1;
    if (view) view->SetEnergeticTextShown(true);
    OnTimingJudged.Raise(type);
    // Both streaks were raised above, so any lesser grade has to take them back to zero. For the
    // best grade, a setting of 5 pays the bonus at the 5th, 10th and 15th in a row; zero or less
    // turns it off and avoids dividing by zero.
    if (type != TimingGrade::Shandar) {
        _longTileFullyTouchCount = 0;
        _perfectTileCount = 0;
    } else {
        const int every = Configs().perfectTileCount;
        if (every > 0 && _perfectTileCount % every == 0) IncreaseAndShowScore(Configs().perfectTileBonus);
    }
    if (view) view->ShowEnergeticSprite(type, _longTileFullyTouchCount);
    disableEnergeticTextAt_ = Platform::Time::timeAsDouble() + 0.25;
}

void KeyfallGamePlay::DisableEnergeticText() {
    disableEnergeticTextAt_ = -1;
    if (view) view->SetEnergeticTextShown(false);
}

void KeyfallGamePlay::ResetLongTileCount() {
    _longTileFullyTouchCount = 0;
    _perfectTileCount = 0;
    _longTileUnableToTouchCount = 0;
    if (view) view->SetEnergeticTextShown(false);
    ResetSyncTile.Raise();
}

// ---------------------------------------------------------------- auto play, losses, bonuses

void KeyfallGamePlay::SetAutoPlayUI() {
    if (!view) return;
    view->SetBubbleShown(true);
    view->SetBackgroundTrigger(TRIGGER_SECOND_CROWN);
    view->SetSnowShown(true);
    view->PlaySnow();
    view->SetStopAutoPlayShown(true);
}

void KeyfallGamePlay::StopAutoPlay() {
    // The full reset ends listening and lays out a fresh board. The field's flags are set
    // afterwards because the reset also runs the field's own ResetForNewGame.
    PrepareNewGame();
    if (noteField) {
        noteField->gameMusicStarted = false;
        noteField->gameStarted = true;
    }
}

void KeyfallGamePlay::ChangeStatusToGameOver() {
    // A run that plays itself cannot be lost through this call.
    if (currentState == GameState::AutoPlay) return;
    currentState = GameState::GameOver;
    if (noteField) noteField->gameMusicStarted = false;
}

void KeyfallGamePlay::ProcessGameOverEvent() {
    // Listeners run before the state changes, so they still see the one the run was in.
    OnGameOver.Raise();
    currentState = GameState::GameOver;
    if (noteField) noteField->gameMusicStarted = false;
}

void KeyfallGamePlay::ProcessBonusTile(BonusType bonusType) {
    auto& profile = ProfileHelper::Instance();
    if (bonusType == BonusType::Diamond)
        profile.AddDiamonds(1);
    else if (bonusType == BonusType::Life)
        profile.AddLives(1);
}

void KeyfallGamePlay::OnSongFinished() {
    isSessionFinished = true;
}

void KeyfallGamePlay::ScaleWorldSpeeds(float ratio) {
    // Written as a negation so that a NaN is refused along with zero and negative ratios.
    if (!(ratio > 0) || ratio == 1) return;
    // All world speeds grow together, so their proportions hold: at a ratio of 1.5 a target of 600
    // becomes 900. `baseLocalRunSpeed` is left out because it is built from the tile height and
    // not from the world length.
    tileLengthInUnit *= ratio;
    baseRunSpeed *= ratio;
    targetSpeed *= ratio;
    currentRunSpeed *= ratio;
    // A speed-up under way aims at a speed of the old scale: it ends here, at its scaled target.
    if (isIncreasingSpeed) {
        StopCoroutine(speedRoutine_);
        speedRoutine_ = {};
        isIncreasingSpeed = false;
        currentRunSpeed = targetSpeed;
    }
}

// ---------------------------------------------------------------- frame

void KeyfallGamePlay::Update() {
    // A negative deadline means that nothing is waiting to be hidden.
    if (disableEnergeticTextAt_ >= 0 && Platform::Time::timeAsDouble() >= disableEnergeticTextAt_)
        DisableEnergeticText();
    if (!noteField) return;
    // Input is handled in every state and before the tiles move, so a touch is handled before this
    // frame's scroll step. The board advances only in the states named below and stands still when
    // paused, lost or waiting to continue.
    noteField->OnProcessInputControl();
    if (currentState == GameState::Playing || currentState == GameState::AutoPlay ||
        currentState == GameState::Resting)
        noteField->ProcessUpdate(currentRunSpeed);
}

bool KeyfallGamePlay::IsAutoPlaying() const {
    return isListenThisSong || (services && services->IsPlayAuto());
}

}  // namespace Vantu::Keyfall
