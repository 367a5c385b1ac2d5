/*
 * Replays a recorded run without a window and reports what it came to. Run parses the replay and
 * the tile document, lets Admit compare them and put the right speeds into the tiles, then builds
 * a board in a CheckHost's own World and plays the steps through ReplayPlayer. A refusal before
 * play leaves its reason in the verdict's error and returns early. HeaderFor is the recording
 * side: it fills the header fields that Admit and Run later read back.
 */
#include "gameplay/replay/ReplayCheck.h"

#include <bit>
#include <cstdio>

#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameConfigModel.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/replay/ReplayPlayer.h"
#include "gameplay/sim/RunTouchHost.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/Json.h"
#include "platform/Random.h"

namespace Vantu::Keyfall {

namespace {

// A World stepped by the check itself, as the headless host steps one.
class CheckHost : public RunTouchHost, public ReplayFrameHost {
public:
    CheckHost(const ReplayHeader& h) : frameSeconds_(h.frameSeconds) {
        world_.SetScreenSize(h.screenWidth, h.screenHeight);
    }
    Platform::World& world() override { return world_; }
    // Presses and releases asked of the host itself are dropped, so they cannot mix with the
    // recorded input.
    void Press(Platform::Vector2, int) override {}
    void Release(int) override {}
    void StepFrame() override { StepFrame(frameSeconds_); }
    void StepFrame(double seconds) override {
        world_.MakeCurrent();
        world_.input().BeginFrame(seconds);
        world_.Tick(seconds);
    }
    double frameSeconds() const override { return frameSeconds_; }

private:
    Platform::World world_;
    double frameSeconds_;
};

// Bits are compared, not values: 0.0 and -0.0 differ, while two NaNs with the same bits match.
bool SameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    return true;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

}  // namespace

RunOptions ReplayCheck::OptionsOf(const ReplayHeader& h) {
    RunOptions o;
    o.passes = h.passes;
    o.continues = h.continues;
    o.maxSeconds = h.maxSeconds;
    return o;
}

LevelDataModel ReplayCheck::LevelOf(const SongTileData& tiles) {
    LevelDataModel level;
    level.songData = tiles.songDataModel;
    level.denominator = tiles.denominator;
    level.BPM = tiles.BPM;
    level.tickPerQuarterNote = tiles.tickPerQuarterNote;
    return level;
}

uint64_t ReplayCheck::HashOf(const SongTileData& asRead) {
    return ReplayFile::DocumentHash(SaveBinarySongDataSystem::WriteDocument(asRead));
}

ReplayHeader ReplayCheck::HeaderFor(const SongTileData& asRead, const SongDataModel& played,
                                    const RunOptions& options, const RunShape& shape) {
    ReplayHeader h;
    // The played record's id wins; the document's own id stands in when the record has none, and
    // ReplayFile::Read refuses a header without one.
    h.storeID = played.storeID.empty() ? asRead.songDataModel.storeID : played.storeID;
    h.documentVersion = asRead.songDataModel.version;
    h.documentHash = HashOf(asRead);
    h.speedModifier = played.speedModifier;
    h.speedPerStar = played.speedPerStar;
    h.speedTable = played.speedTable;
    h.seed = shape.seed;
    h.audioOffsetMs = shape.audioOffsetMs;
    h.screenWidth = shape.screenWidth;
    h.screenHeight = shape.screenHeight;
    h.frameSeconds = shape.frameSeconds;
    h.passes = options.passes;
    h.continues = options.continues;
    h.maxSeconds = options.maxSeconds;
    h.player = shape.player;
    h.config = shape.config;
    return h;
}

std::string ReplayCheck::Admit(const Replay& replay, SongTileData& tiles, const SongDataModel* record) {
    const ReplayHeader& h = replay.header;
    // This must come before the lines below replace the song data in tiles, since the hash is of
    // the document as read.
    if (HashOf(tiles) != h.documentHash)
        return "the replay was recorded on other tiles of the song than these";
    if (record) {
        if (record->storeID != h.storeID)
            return "the replay is of the song \"" + h.storeID + "\", not \"" + record->storeID + "\"";
        if (std::bit_cast<uint32_t>(record->speedModifier) != std::bit_cast<uint32_t>(h.speedModifier) ||
            !SameFloats(record->speedPerStar, h.speedPerStar) ||
            !SameFloats(record->speedTable, h.speedTable))
            return "the replay was played at other speeds than the song's";
        // A matching record replaces the document's song data whole; without one only the id and
        // the speeds are taken from the header.
        tiles.songDataModel = *record;
    } else {
        tiles.songDataModel.storeID = h.storeID;
        tiles.songDataModel.speedModifier = h.speedModifier;
        tiles.songDataModel.speedPerStar = h.speedPerStar;
        tiles.songDataModel.speedTable = h.speedTable;
    }
    // Taken after the speeds are set, because the limit is worked out from tiles. With a limit of
    // 90 s, a replay of 91 s passes and one of 91.5 s is refused; the 1 s of slack equals the
    // longest frame that ReplayFile::Read accepts.
    const double limit = RunDriver::TimeLimit(tiles, OptionsOf(h));
    // The run stops at its bound between two frames, so it may pass it by the last frame's length.
    if (replay.Seconds() > limit + 1.0)
        return "the replay lasts " + Seconds(replay.Seconds()) + " s, longer than its song allows (" +
               Seconds(limit) + " s)";
    return "";
}

ReplayVerdict ReplayCheck::Run(std::string_view bytes, std::string_view document, const SongDataModel* record,
                               const ReplayBoardBuilder& buildBoard) {
    ReplayVerdict v;
    auto replay = ReplayFile::Read(bytes, &v.error);
    if (!replay) return v;
    v.header = replay->header;
    v.recordedSummary = replay->summary;
    auto tiles = SaveBinarySongDataSystem::ParseDocument(document, &v.error);
    if (!tiles) {
        v.error = "the song's tiles cannot be read: " + v.error;
        return v;
    }
    // An empty string means admitted; it also clears the error, which played() reads.
    v.error = Admit(*replay, *tiles, record);
    if (!v.error.empty()) return v;
    GameConfigModel config;
    if (!replay->header.config.empty() &&
        !Platform::Json::FromText(replay->header.config, config, &v.error)) {
        v.error = "the replay's game configuration cannot be read: " + v.error;
        return v;
    }

    Counter::Clear();
    // Declaration order matters: locals are destroyed in reverse, so the player and the kept board
    // objects go before the services and the World they were built on.
    CheckHost host(replay->header);
    SimRunServices services(config);
    RunBoard board;
    std::shared_ptr<void> keep = buildBoard(host.world(), services, board);
    if (!board.gameplay || !board.noteField) {
        v.error = "no board to play the replay on";
        return v;
    }
    const LevelDataModel level = LevelOf(*tiles);
    ReplayPlayer player(host, *board.gameplay, *replay,
                        RunDriver::TimeLimit(*tiles, OptionsOf(replay->header)));
    // Seeded after the board and player are built and just before Prepare, so random numbers drawn
    // while building do not shift the sequence the run starts from.
    Platform::Random::InitState(replay->header.seed);
    RunDriver::Prepare(host, board, level, *tiles);
    v.summary = player.Play();
    // matches() compares this text with the recorded one exactly, so a change in how the summary
    // is written as JSON also makes the two differ.
    v.replayedSummary = Platform::Json::Dump(v.summary.ToJson());
    return v;
}

}  // namespace Vantu::Keyfall
