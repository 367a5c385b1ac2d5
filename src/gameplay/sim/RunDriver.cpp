#include "gameplay/sim/RunDriver.h"

#include <algorithm>
#include <cmath>

#include "gameplay/engine/Counter.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteMulti.h"
#include "gameplay/notes/NoteSimple.h"
#include "gameplay/notes/NoteStart.h"
#include "platform/BoardGeometry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace Vantu::Keyfall {

namespace {
using GameState = KeyfallGamePlay::GameState;
constexpr int TILE_LAYER = 11;
constexpr int NEUTRAL_LAYER = 12;
constexpr float COLUMN = Platform::BoardGeometry::kColumnWidth;
constexpr int MAX_FINGER = 9;  // finger 0 is the note field's own record for automatic play
}  // namespace

RunDriver::RunDriver(RunTouchHost& host, RunBoard board, RunOptions options)
    : host_(host), board_(board), options_(options) {}

const char* RunDriver::StateName(GameState state) {
    switch (state) {
        case GameState::Invalid:
            return "Invalid";
        case GameState::Initialized:
            return "Initialized";
        case GameState::Playing:
            return "Playing";
        case GameState::Paused:
            return "Paused";
        case GameState::GameOver:
            return "GameOver";
        case GameState::Continue:
            return "Continue";
        case GameState::AutoPlay:
            return "AutoPlay";
        case GameState::Resting:
            return "Resting";
        case GameState::Waiting:
            return "Waiting";
    }
    return "Invalid";
}

void RunDriver::Subscribe() {
    KeyfallGamePlay& g = *board_.gameplay;
    tokens_[0] = g.OnTilePlaced.Add([this](const KeyfallGamePlay::TilePlacement& t) {
        Emit({{"tile", t.tile},
              {"index", t.index},
              {"column", t.column},
              {"y", t.y},
              {"height", t.height},
              {"score", t.score},
              {"type", static_cast<int>(t.type)},
              {"subType", static_cast<int>(t.subType)},
              {"diamond", t.diamond}});
    });
    tokens_[1] = g.OnStarStep.Add([this](int step, int consumed) {
        summary_.starAt.push_back(consumed);
        Emit({{"event", "star"}, {"step", step}, {"consumed", consumed}});
    });
    tokens_[2] = g.OnSpeedStep.Add([this](int consumed, float target, float mp3) {
        summary_.speeds.push_back({consumed, target, mp3});
        Emit({{"event", "speed"},
              {"consumed", consumed},
              {"targetSpeed", target},
              {"currentRunSpeedMp3", mp3}});
    });
    tokens_[3] = g.OnGiftPlaced.Add([this](int generated, Platform::Vector3 pos, int column) {
        ++summary_.giftsPlaced;
        Emit({{"event", "gift"}, {"tile", generated - 1}, {"column", column}, {"y", pos.y}});
    });
    tokens_[4] = g.OnTimingJudged.Add([this](TimingGrade grade) {
        int i = static_cast<int>(grade);
        if (i >= 0 && i < 4) ++summary_.grades[static_cast<size_t>(i)];
    });
    plainTokens_.push_back({&g.OnGameOver, g.OnGameOver.Add([this] {
                                lossPending_ = true;
                                if (lossReason_.empty()) lossReason_ = "miss";
                                Emit({{"event", "loss"},
                                      {"reason", lossReason_},
                                      {"consumed", board_.gameplay->numTileConsumed},
                                      {"continues", board_.gameplay->numContinue}});
                            })});
}

void RunDriver::Unsubscribe() {
    following_ = false;
    KeyfallGamePlay& g = *board_.gameplay;
    g.OnTilePlaced.Remove(tokens_[0]);
    g.OnStarStep.Remove(tokens_[1]);
    g.OnSpeedStep.Remove(tokens_[2]);
    g.OnGiftPlaced.Remove(tokens_[3]);
    g.OnTimingJudged.Remove(tokens_[4]);
    for (auto [event, token] : plainTokens_) event->Remove(token);
    plainTokens_.clear();
}

Platform::Vector2 RunDriver::ScreenOf(Platform::Vector3 world) const {
    Platform::Vector3 s = board_.fieldCamera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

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
    for (int step = 2; step <= 4; ++step) {  // the far columns first: a tile's touch area is wider than it
        const int c = (row.indexColumn + step) % 4;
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
    const float lead = g.currentRunSpeed * static_cast<float>(host_.frameSeconds()) * 1.25f + 1.0f;
    for (NoteSimple* note : field.listNoteActive) {
        if (note->GetFinish() || !note->IsClickable()) continue;
        const Platform::Vector3 p = note->transform().position();
        if (state == GameState::Playing && p.y > bottom + lead) break;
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
        const float y = std::max(p.y, bottom + 0.5f);
        Touch(*note, ScreenOf({p.x + COLUMN / 2 * scale, y, 0}));
        if (state == GameState::Continue) return;  // the first touch resumes play; the rest follow
    }
}

double RunDriver::TimeLimit(const SongTileData& tiles, const RunOptions& options) {
    if (options.maxSeconds > 0) return options.maxSeconds;
    // Generous: every tile of the passes at the song's own pace, plus the waits of every loss.
    double perTile = 0;
    for (const auto& t : tiles.titledata) perTile = std::max<double>(perTile, t.duration);
    const double passes =
        static_cast<double>(std::max(options.passes, 0)) * static_cast<double>(tiles.titledata.size());
    const double limit = 30 + (options.continues + 1) * 5.0 + passes * std::max(1.0, perTile * 2);
    // A document's own lengths must not keep the simulator stepping for days.
    return std::min(limit, RunOptions::SECONDS_BOUND);
}

RunSummary RunDriver::Run(const LevelDataModel& level, const SongTileData& tiles) {
    KeyfallGamePlay& g = *board_.gameplay;
    InGameUIController& field = *board_.noteField;
    summary_ = {};
    holds_.clear();
    Subscribe();

    host_.StepFrame();  // the screen starts
    g.Initialize();
    g.SetLevelData(level);
    host_.StepFrame();
    g.SetTilesData(&tiles);
    host_.StepFrame();
    g.PrepareNewGame();
    field.gameStarted = true;
    return Play(tiles, false);
}

void RunDriver::Follow() {
    if (following_) return;
    following_ = true;
    summary_ = {};
    holds_.clear();
    Subscribe();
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

    summary_.state = StateName(g.currentState);
    summary_.endReason = endReason;
    summary_.score = Counter::GetQuantity(Counter::KeyScore);
    summary_.starSteps = Counter::GetQuantity(Counter::KeyStar);
    summary_.smallTiles = Counter::GetQuantity(Counter::KeySmallTile);
    summary_.bigTiles = Counter::GetQuantity(Counter::KeyBigTile);
    summary_.gifts = Counter::GetQuantity(Counter::KeyGift);
    summary_.tilesConsumed = g.numTileConsumed;
    summary_.tilesGenerated = g.numTileGenerated;
    summary_.diamondTiles = g.diamondDropped;
    summary_.starRecords = g.starRecords;
    summary_.simSeconds = host_.world().time().time - start;
    Unsubscribe();
    return summary_;
}

}  // namespace Vantu::Keyfall
