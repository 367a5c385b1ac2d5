#pragma once
// Plays one run of a song on a built board with a simulated player, through the real note field and
// its touches: the start tile, then every tile as its bottom edge reaches the bottom line (long tiles
// held to their end, dual pairs in order), continues after losses, until a loss is final or the given
// number of passes has been touched. Everything the run does is reported as it happens (trace lines)
// and summed up at the end.
#include <functional>
#include <string>
#include <vector>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/SongTileData.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/sim/RunSummary.h"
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

    // The simulated seconds a run of `tiles` is given under `options` (see RunOptions::maxSeconds).
    static double TimeLimit(const SongTileData& tiles, const RunOptions& options);

    static const char* StateName(KeyfallGamePlay::GameState state);

private:
    struct Hold {
        int finger;
        NoteSimple* note;
    };
    void Subscribe();
    void Unsubscribe();
    void Play();
    RunSummary Play(const SongTileData& tiles, bool waitForStartTile);
    void Touch(NoteSimple& note, Platform::Vector2 screen);
    bool TouchEmptyCell(const NoteSimple& row);
    void ReleaseCompletedHolds();
    int NextFinger();
    Platform::Vector2 ScreenOf(Platform::Vector3 world) const;
    void Emit(Platform::Json::Value line) {
        if (trace) trace(line);
    }

    RunTouchHost& host_;
    RunBoard board_;
    RunOptions options_;
    RunSummary summary_;
    std::vector<Hold> holds_;
    std::vector<NoteSimple*> pressed_;  // pressed this frame: the note field sees it next frame
    int nextFinger_ = 1;
    int touchedSinceStart_ = 0;  // tiles the bot touched since the start or the last continue
    bool mistakeMade_ = false;
    bool lossPending_ = false;
    bool following_ = false;
    std::string lossReason_;
    std::vector<std::pair<RunEvent<>*, int>> plainTokens_;
    int tokens_[5] = {};
};

}  // namespace Vantu::Keyfall
