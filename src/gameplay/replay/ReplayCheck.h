#pragma once
// A replay checked against its song without a window: the file read, the tile document matched to the
// one it was recorded on, a bare board built in a fresh World of the recorded screen, the run prepared
// as the simulator's bare board prepares it and the replay played on it to its end. The summary it
// comes to is set beside the one recorded: equal, the run is what the file says it was.
//
// The board itself is built by the caller (the board scene's builder lives above this layer): it makes
// the board in the World it is given, hands the engine the run's services and its view, fills the
// references, and returns whatever must live as long as the run (its view).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/tiles/LevelDataModel.h"
#include "content/tiles/SongDataModel.h"
#include "content/tiles/SongTileData.h"
#include "gameplay/engine/KeyfallRunServices.h"
#include "gameplay/replay/ReplayFile.h"
#include "gameplay/sim/RunDriver.h"
#include "platform/core/World.h"

namespace Vantu::Keyfall {

using ReplayBoardBuilder = std::function<std::shared_ptr<void>(
    Platform::World& world, KeyfallRunServices& services, RunBoard& board)>;

struct ReplayVerdict {
    std::string error;  // why the replay was refused ("" when it was played)
    std::optional<ReplayHeader> header;
    RunSummary summary;           // what the replay came to
    std::string recordedSummary;  // what the file says the run came to (JSON text)
    std::string replayedSummary;  // `summary` as the same JSON text

    bool played() const { return error.empty(); }
    bool matches() const { return played() && replayedSummary == recordedSummary; }
};

class ReplayCheck {
public:
    // `record`: the catalogue's record of the song (its speeds must be the replay's); null: the speeds
    // the replay names are taken as they are.
    static ReplayVerdict Run(std::string_view replay, std::string_view tileDocument,
                             const SongDataModel* record, const ReplayBoardBuilder& buildBoard);

    // The checks a replay and its song pass before anything is played: the song's id, the document's
    // hash, the speeds, and the replay's length against the song's (a replay longer than its song is
    // refused). `tiles` (as read from its document) gets the speeds the run was played at. "" when all
    // hold.
    static std::string Admit(const Replay& replay, SongTileData& tiles, const SongDataModel* record);

    // The hash of a tile document as read (before a catalogue record replaces its own): of its
    // canonical bytes, so that a document written another way still matches.
    static uint64_t HashOf(const SongTileData& asRead);

    // What a recorded run's header holds. `asRead`: the document as read; `played`: the record whose
    // speeds the run used.
    struct RunShape {
        int screenWidth = 1080, screenHeight = 1920;
        double frameSeconds = 1.0 / 60;
        uint64_t seed = 1;
        int audioOffsetMs = 0;
        std::string player = "player";
        std::string config;  // the game configuration as JSON text, "" for the defaults
    };
    static ReplayHeader HeaderFor(const SongTileData& asRead, const SongDataModel& played,
                                  const RunOptions& options, const RunShape& shape);

    // The run's options as the header bounds them.
    static RunOptions OptionsOf(const ReplayHeader& header);
    // The level a bare board's run is prepared with for a document.
    static LevelDataModel LevelOf(const SongTileData& tiles);
};

}  // namespace Vantu::Keyfall
