#include "gameplay/sim/RunDriver.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gameplay/engine/BoardGeometry.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteMulti.h"
#include "gameplay/notes/NoteSimple.h"
#include "gameplay/notes/NoteStart.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace Vantu::Keyfall {

namespace {
using GameState = KeyfallGamePlay::GameState;
constexpr int TILE_LAYER = 11;
constexpr int NEUTRAL_LAYER = 12;
constexpr float COLUMN = Vantu::Keyfall::BoardGeometry::kColumnWidth;
constexpr int MAX_FINGER = 9;  // finger 0 is the note field's own record for automatic play
}  // namespace

RunDriver::RunDriver(RunTouchHost& host, RunBoard board, RunOptions options)
    : host_(host),
      board_(board),
      options_(options),
      humanState_(static_cast<uint64_t>(static_cast<uint32_t>(options.bot.after))) {}

void RunDriver::StartTally() {
    tally_ = std::make_unique<RunTally>(*board_.gameplay, summary_, trace);
    tally_->onLoss = [this] {
        lossPending_ = true;
        if (lossReason_.empty()) lossReason_ = "miss";
        return lossReason_;
    };
}

const char* RunDriver::StateName(GameState state) {
    return RunTally::StateName(state);
}

// Projects through the field camera and drops the depth, as a touch has only x and y.
Platform::Vector2 RunDriver::ScreenOf(Platform::Vector3 world) const {
    Platform::Vector3 s = board_.fieldCamera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Hands out fingers 1 to 9 in turn, skipping those that hold a long tile; after 9 the step 9 % 9 +
// 1 leads back to 1. With all nine held it returns the next in turn.
int RunDriver::NextFinger() {
    for (int tries = 0; tries < MAX_FINGER; ++tries) {
        int f = nextFinger_;
        nextFinger_ = nextFinger_ % MAX_FINGER + 1;
        bool holding =
            std::any_of(holds_.begin(), holds_.end(), [f](const Hold& h) { return h.finger == f; });
        if (!holding) return f;
    }
    return nextFinger_;
}

// A long tile keeps its finger down and is entered in holds_ for ReleaseCompletedHolds; other
// tiles are pressed and released at once. Both raise the count that decides when the bot errs.
void RunDriver::Touch(NoteSimple& note, Platform::Vector2 screen) {
    const int finger = NextFinger();
    host_.Press(screen, finger);
    if (note.isLongNote)
        holds_.push_back({finger, &note});
    else
        host_.Release(finger);
    pressed_.push_back(&note);
    ++touchedSinceStart_;
}

void RunDriver::ReleaseCompletedHolds() {
    for (auto it = holds_.begin(); it != holds_.end();) {
        // The cast relies on Touch, which records only notes marked isLongNote; such a note must
        // be a NoteMulti.
        auto* multi = static_cast<NoteMulti*>(it->note);
        // A completed tile, or one that went back to its pool, needs the finger no more.
        if (multi->IsMoveCompleted() || !multi->GetFinish()) {
            host_.Release(it->finger);
            it = holds_.erase(it);
        } else {
            ++it;
        }
    }
}

bool RunDriver::TouchEmptyCell(const NoteSimple& row) {
    const float bottom = board_.noteField->GetBottomPosition().y;
    const Platform::Vector3 tileWorld = row.transform().position();
    const float scale = row.transform().lossyScale().y;
    const float y = std::max(tileWorld.y, bottom + 1.0f) + 100.0f * scale;
    const Platform::Vector3 local = board_.lineRoot->InverseTransformPoint({0, y, 0});
    constexpr int kColumns = Vantu::Keyfall::BoardGeometry::kColumns;
    for (int step = 2; step <= kColumns;
         ++step) {  // the far columns first: a tile's touch area is wider than it
        const int c = (row.indexColumn + step) % kColumns;
        const Platform::Vector3 world =
            board_.lineRoot->TransformPoint({COLUMN * c + COLUMN / 2, local.y, 0});
        const uint32_t mask =
            Platform::Physics2D::LayerBit(TILE_LAYER) | Platform::Physics2D::LayerBit(NEUTRAL_LAYER);
        if (c == row.indexColumn || Platform::Physics2D::OverlapPoint(world.xy(), mask)) continue;
        const int finger = NextFinger();
        host_.Press(ScreenOf(world), finger);
        host_.Release(finger);
        return true;
    }
    return false;
}

void RunDriver::Play() {
    KeyfallGamePlay& g = *board_.gameplay;
    InGameUIController& field = *board_.noteField;
    pressed_.clear();
    ReleaseCompletedHolds();
    const GameState state = g.currentState;
    if (state != GameState::Playing && state != GameState::Continue) return;
    if (mistakeMade_) return;

    const float bottom = field.GetBottomPosition().y;
    // A tile is touched in the frame before its bottom edge would pass the bottom line.
    const float frameMove = g.currentRunSpeed * static_cast<float>(host_.frameSeconds());
    const float lead = frameMove * 1.25f + 1.0f;
    const bool human = options_.bot.kind == SimBot::Kind::Human;
    for (NoteSimple* note : field.listNoteActive) {
        if (note->GetFinish() || !note->IsClickable()) continue;
        const Platform::Vector3 p = note->transform().position();
        // A hand is up to two and a half frames early or one late, a different amount every tile.
        const float due = human ? lead + frameMove * static_cast<float>(humanEarly_) : lead;
        if (state == GameState::Playing && p.y > bottom + due) break;
        const bool limited =
            options_.bot.kind == SimBot::Kind::MissAfter || options_.bot.kind == SimBot::Kind::WrongAfter;
        if (limited && touchedSinceStart_ >= options_.bot.after) {
            mistakeMade_ = true;
            if (options_.bot.kind == SimBot::Kind::WrongAfter && state == GameState::Playing &&
                TouchEmptyCell(*note)) {
                lossReason_ = "wrong";
            } else {
                lossReason_ = "miss";
            }
            return;
        }
        // At the bottom edge (which judges best for every kind), or just above the line when it is late.
        const float scale = note->transform().lossyScale().x;
        float x = p.x + COLUMN / 2 * scale;
        float y = std::max(p.y, bottom + 0.5f);
        if (human) {  // off the middle and a little into the tile, then the next tile's timing
            x += static_cast<float>(HumanJitter() - 0.5) * 0.7f * COLUMN / 2 * scale;
            y += static_cast<float>(HumanJitter()) * 60.0f * scale;
            humanEarly_ = HumanJitter() * 3.4 - 0.9;
        }
        Touch(*note, ScreenOf({x, y, 0}));
        if (state == GameState::Continue) return;  // the first touch resumes play; the rest follow
    }
}

double RunDriver::HumanJitter() {
    // splitmix64: the same numbers from the same seed on every build, and none of the game's own
    // randomness drawn (the board's gifts and columns stay those of the seed).
    uint64_t z = (humanState_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// A positive maxSeconds is returned as given, without the upper bound; zero or less asks for an
// estimate.
double RunDriver::TimeLimit(const SongTileData& tiles, const RunOptions& options) {
    if (options.maxSeconds > 0) return options.maxSeconds;
    // Generous: every tile of the passes at the song's own pace, plus the waits of every loss.
    double perTile = 0;
    for (const auto& t : tiles.titledata) perTile = std::max<double>(perTile, t.duration);
    const double passes =
        static_cast<double>(std::max(options.passes, 0)) * static_cast<double>(tiles.titledata.size());
    // Each tile gets twice the longest duration, but at least one second. Three passes of 100
    // tiles, longest 1.5, with one continue give 30 + 10 + 300 * 3 = 940.
    const double limit = 30 + (options.continues + 1) * 5.0 + passes * std::max(1.0, perTile * 2);
    // A document's own lengths must not keep the simulator stepping for days.
    return std::min(limit, RunOptions::SECONDS_BOUND);
}

RunSummary RunDriver::Run(const LevelDataModel& level, const SongTileData& tiles) {
    summary_ = {};
    holds_.clear();
    StartTally();
    // The run's preparation draws from the randomness too (its gift plan).
    if (recorder) Platform::Random::InitState(recorder->runSeed());
    Prepare(host_, board_, level, tiles);
    return Play(tiles, false);
}

void RunDriver::Prepare(RunTouchHost& host, const RunBoard& board, const LevelDataModel& level,
                        const SongTileData& tiles) {
    KeyfallGamePlay& g = *board.gameplay;
    host.StepFrame();  // the screen starts
    g.Initialize();
    g.SetLevelData(level);
    host.StepFrame();
    g.SetTilesData(&tiles);
    host.StepFrame();
    g.PrepareNewGame();
    board.noteField->gameStarted = true;
}

void RunDriver::Follow() {
    if (following_) return;
    following_ = true;
    summary_ = {};
    holds_.clear();
    StartTally();
}

RunSummary RunDriver::RunPrepared(const SongTileData& tiles) {
    Follow();
    return Play(tiles, true);
}

RunSummary RunDriver::Play(const SongTileData& tiles, bool waitForStartTile) {
    KeyfallGamePlay& g = *board_.gameplay;
    InGameUIController& field = *board_.noteField;
    const int n = g.GetTotalTitles();
    const long long target = static_cast<long long>(std::max(options_.passes, 0)) * n;
    const double maxSeconds = TimeLimit(tiles, options_);
    summary_.timeLimit = maxSeconds;
    // A recorded run starts from its own seed, so that its replay starts from the same randomness
    // wherever it is played.
    if (recorder) {
        Platform::Random::InitState(recorder->runSeed());
        recorder->Attach(host_.world().input());
    }
    const double start = host_.world().time().time;

    // A run taken up again after a continue has no start tile: its next touch resumes it.
    const bool resuming =
        waitForStartTile && (g.currentState == GameState::Continue || g.currentState == GameState::GameOver ||
                             g.currentState == GameState::Playing);
    if (n > 0 && !resuming) {
        if (options_.bot.kind == SimBot::Kind::Auto) {
            field.PlayAutoGame();
        } else {
            const double loadingUntil = host_.world().time().time + 0.6;
            while (host_.world().time().time < loadingUntil) host_.StepFrame();
            // A screen that prepared the run holds the start until its tutorial closes and the start
            // tile has loaded: the player waits for both.
            const double giveUpAt = host_.world().time().time + 5;
            while (waitForStartTile && board_.noteStart &&
                   !(field.gameStarted && board_.noteStart->IsClickable()) &&
                   host_.world().time().time < giveUpAt)
                host_.StepFrame();
            if (board_.noteStart) {
                const auto& t = board_.noteStart->transform();
                const float s = t.lossyScale().x;
                const int finger = NextFinger();
                host_.Press(ScreenOf(t.position() + Platform::Vector3{COLUMN / 2 * s, 240 * s, 0}), finger);
                host_.Release(finger);
            }
        }
    }

    std::string endReason;
    while (true) {
        if (n <= 0) {
            endReason = "empty";
            break;
        }
        if (lossPending_) {
            lossPending_ = false;
            if (summary_.continues < options_.continues && g.CanContinue()) {
                if (recorder) recorder->Continued();
                if (continueRun)
                    continueRun();
                else
                    g.ContinueGame(false);
                ++summary_.continues;
                touchedSinceStart_ = 0;
                mistakeMade_ = false;
                lossReason_.clear();
            } else {
                endReason = lossReason_.empty() ? "miss" : lossReason_;
                break;
            }
        }
        if (g.numTileConsumed >= target) {
            lossReason_ = "passes";
            for (auto& h : holds_) host_.Release(h.finger);
            holds_.clear();
            g.ChangeStatusToGameOver();
            g.ProcessGameOverEvent();
            lossPending_ = false;
            endReason = "passes";
            break;
        }
        if (host_.world().time().time - start > maxSeconds) {
            endReason = "time";
            break;
        }
        if (options_.bot.kind != SimBot::Kind::Auto) Play();
        host_.StepFrame();
    }
    for (auto& h : holds_) host_.Release(h.finger);
    holds_.clear();

    tally_->Finish(endReason, host_.world().time().time - start);
    tally_.reset();
    following_ = false;
    if (recorder) recorder->Finished(endReason, Platform::Json::Dump(summary_.ToJson()));
    return summary_;
}

}  // namespace Vantu::Keyfall
