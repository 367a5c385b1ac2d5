#pragma once
// Plays one run of a song on a built board with a simulated player, through the real note field and
// its touches: the start tile, then every tile as its bottom edge reaches the bottom line (long tiles
// held to their end, dual pairs in order), continues after losses, until a loss is final or the given
// number of passes has been touched. Everything the run does is reported as it happens (trace lines)
// and summed up at the end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/SongTileData.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/sim/RunRecorder.h"
#include "gameplay/sim/RunSummary.h"
#include "gameplay/sim/RunTally.h"
#include "gameplay/sim/RunTouchHost.h"
#include "gameplay/sim/SimBot.h"
#include "platform/Json.h"

class InGameUIController;
class NoteSimple;
class NoteStart;
namespace Platform {
class Camera;
class Transform;
}  // namespace Platform

namespace Vantu::Keyfall {

struct RunOptions {
    SimBot bot;
    int passes = 3;     // the run ends (as a loss) once passes × tile count tiles are touched
    int continues = 0;  // continues accepted after losses
    // Simulated seconds after which the run stops (endReason "time"). 0: long enough for the passes at
    // the song's slowest pace, but never past SECONDS_BOUND, however long the song's gaps or tiles.
    double maxSeconds = 0;
    // An hour of play: more than any run of a real song takes, and a few seconds of stepping.
    static constexpr double SECONDS_BOUND = 3600;
};

// The pieces of the board the driver plays on.
struct RunBoard {
    KeyfallGamePlay* gameplay = nullptr;
    InGameUIController* noteField = nullptr;
    Platform::Camera* fieldCamera = nullptr;
    Platform::Transform* lineRoot = nullptr;
    NoteStart* noteStart = nullptr;
};

class RunDriver {
public:
    RunDriver(RunTouchHost& host, RunBoard board, RunOptions options);

    // One JSON object per generated tile and per star step, speed change, gift and loss.
    std::function<void(const Platform::Json::Value&)> trace;

    RunSummary Run(const LevelDataModel& level, const SongTileData& tiles);
    // A run the game screen has prepared (it handed the level and tiles to the engine and started
    // judging touches): the start tile once it can be touched, then the same play.
    RunSummary RunPrepared(const SongTileData& tiles);
    // Starts following the engine before the screen prepares the run, so that the trace and the
    // summary hold every tile from the first one placed; RunPrepared goes on from there.
    void Follow();
    // How a continue is taken after a loss (the game screen's own); empty: the engine's ContinueGame.
    std::function<void()> continueRun;
    // When set, the run is recorded: its randomness starts from the recorder's seed, every input and
    // frame from the start of play goes into it, and it is finished with the run's end and summary.
    RunRecorder* recorder = nullptr;

    // A bare board's run prepared to wait for its start tile: the engine given the level and tiles over
    // the first frames, as Run does before it plays.
    static void Prepare(RunTouchHost& host, const RunBoard& board, const LevelDataModel& level,
                        const SongTileData& tiles);

    // The simulated seconds a run of `tiles` is given under `options` (see RunOptions::maxSeconds).
    static double TimeLimit(const SongTileData& tiles, const RunOptions& options);

    static const char* StateName(KeyfallGamePlay::GameState state);

private:
    struct Hold {
        int finger;
        NoteSimple* note;
    };
    void StartTally();
    void Play();
    RunSummary Play(const SongTileData& tiles, bool waitForStartTile);
    void Touch(NoteSimple& note, Platform::Vector2 screen);
    bool TouchEmptyCell(const NoteSimple& row);
    void ReleaseCompletedHolds();
    int NextFinger();
    double HumanJitter();  // in [0, 1)
    Platform::Vector2 ScreenOf(Platform::Vector3 world) const;

    RunTouchHost& host_;
    RunBoard board_;
    RunOptions options_;
    RunSummary summary_;
    std::unique_ptr<RunTally> tally_;
    std::vector<Hold> holds_;
    std::vector<NoteSimple*> pressed_;  // pressed this frame: the note field sees it next frame
    int nextFinger_ = 1;
    int touchedSinceStart_ = 0;  // tiles the bot touched since the start or the last continue
    bool mistakeMade_ = false;
    uint64_t humanState_ = 0;
    double humanEarly_ = 0;  // frames early (negative: late) the human touches the next tile
    bool lossPending_ = false;
    bool following_ = false;
    std::string lossReason_;
};

}  // namespace Vantu::Keyfall
