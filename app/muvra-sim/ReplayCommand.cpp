// muvra-sim replay: a replay written by `run --record` played back headless on the game screen, as the
// run was played, and its summary printed (the same JSON as `run`). A summary other than the recorded
// one fails (exit 1): the replay did not come to what the run came to.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "GameScreenRun.h"
#include "RunRecording.h"
#include "SongSource.h"
#include "backends/headless/HeadlessHost.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameConfigModel.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/replay/ReplayCheck.h"
#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayPlayer.h"
#include "meta/game/MainGameSceneController.h"
#include "platform/Json.h"

namespace MuvraSim {
namespace {

using namespace Vantu::Keyfall;

constexpr const char* USAGE =
    "replay FILE [--tiles FILE | --song STOREID --content URL [--data DIR]] [--trace FILE]   "
    "(without --tiles or --song: assets/songs/STOREID.bytes)";

// Exit code 2 covers bad arguments and anything that keeps the replay from being played; 1 is kept
// for a replay that played but came to another summary.
int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-sim replay: %s\n", message.c_str());
    return 2;
}

// Unlike the run's host, this one is told the length of each frame by its caller, so the player
// decides how far the clock moves.
class FrameHost : public ReplayFrameHost {
public:
    explicit FrameHost(Platform::HeadlessHost& host) : host_(host) {}
    Platform::World& world() override { return host_.world(); }
    void StepFrame(double seconds) override { host_.StepFrame(seconds); }

private:
    Platform::HeadlessHost& host_;
};

// The cheap checks come first: arguments, then the replay file, then the song and its admission,
// and only then is the screen opened. The host is built from the replay's header, so the file has
// to be read before a song can be fetched.
int Replay(const std::vector<std::string>& args) {
    std::string replayPath, tilesPath, tracePath;
    SongRequest song;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only the start of the argument is tested: anything without a leading "--" is the replay
        // file, and a second one is refused.
        if (a.rfind("--", 0) != 0) {
            if (!replayPath.empty()) return Fail("unexpected argument '" + a + "'");
            replayPath = a;
            continue;
        }
        // Each option takes the next argument as its value whatever it looks like, so an option at
        // the end of the line is an error.
        if (i + 1 >= args.size()) return Fail(a + " needs a value");
        const std::string& value = args[++i];
        if (a == "--tiles")
            tilesPath = value;
        else if (a == "--song")
            song.storeID = value;
        else if (a == "--content")
            song.contentUrl = value;
        else if (a == "--data")
            song.dataDir = value;
        else if (a == "--trace")
            tracePath = value;
        else
            return Fail("unknown option " + a);
    }
    if (replayPath.empty()) return Fail("a replay FILE is required");
    if (!tilesPath.empty() && !song.storeID.empty()) return Fail("--tiles or --song, not both");
    if (!song.storeID.empty() && song.contentUrl.empty()) return Fail("--song needs --content URL");

    std::string bytes, error;
    if (!ReadWholeFile(replayPath, bytes)) return Fail("cannot read " + replayPath);
    auto replay = ReplayFile::Read(bytes, &error);
    if (!replay) return Fail(replayPath + " is refused: " + error);
    const ReplayHeader& h = replay->header;

    // Screen size and seed come from the recording. The rate of 60 does not set the length of the
    // replay's frames, since those are stepped with an explicit length.
    Platform::HeadlessHost host(h.screenWidth, h.screenHeight, 60, h.seed);
    std::optional<SongTileData> tiles;
    std::optional<SongDataModel> record;
    // `record` is filled only for a fetched song. For a tile file it stays empty and Admit gets a
    // null pointer in its place.
    if (!song.storeID.empty()) {
        SongTileData fetched;
        SongDataModel catalogue;
        if (!FetchSong(host, song, fetched, catalogue, &error)) return Fail(error);
        tiles = std::move(fetched);
        record = catalogue;
    } else {
        // With neither --tiles nor --song the header names the song: a storeID of "abc" reads
        // "assets/songs/abc.bytes", relative to the working directory.
        if (tilesPath.empty()) tilesPath = "assets/songs/" + h.storeID + ".bytes";
        tiles = SaveBinarySongDataSystem::LoadDocumentFile(tilesPath, &error);
        if (!tiles) return Fail(error + " (the song \"" + h.storeID + "\": --tiles FILE or --song)");
    }
    // Admit answers with the reason for a refusal, and an empty text means the replay may be
    // played on these tiles.
    error = ReplayCheck::Admit(*replay, *tiles, record ? &*record : nullptr);
    if (!error.empty()) return Fail(replayPath + " is refused: " + error);
    // An empty configuration in the header means the run was recorded without --config, so the
    // default values stay as they are.
    GameConfigModel config;
    if (!h.config.empty() && !Platform::Json::FromText(h.config, config, &error))
        return Fail(replayPath + " is refused: its game configuration cannot be read: " + error);

    // Opened only after the replay is admitted, because "wb" empties an existing file and a
    // refused replay should not cost an earlier trace.
    std::FILE* trace = nullptr;
    if (!tracePath.empty() && !(trace = std::fopen(tracePath.c_str(), "wb")))
        return Fail("cannot write " + tracePath);

    // As the recorded run: the same frames from the same seed prepare the same run on the same screen.
    SimRunServices services(config);
    GameScreenRun screen;
    const double frame = h.frameSeconds;
    FrameHost frames(host);
    std::unique_ptr<ReplayPlayer> player;
    // The limit is worked out from the tiles and the options kept in the header, so it follows the
    // recorded options and not this command line.
    const double timeLimit = RunDriver::TimeLimit(*tiles, ReplayCheck::OptionsOf(h));
    // The player tallies from before the screen prepares the run, as the recorded run was followed.
    auto opened = [&](MainGameSceneController& game) {
        player = std::make_unique<ReplayPlayer>(frames, *game.gamelogic, *replay, timeLimit);
        // The same call that `run` gives its driver, so a continue takes the same path through the
        // screen in both.
        player->continueRun = [g = &game] { g->ContinueGame(false); };
        if (trace)
            player->trace = [trace](const Platform::Json::Value& line) {
                std::fprintf(trace, "%s\n", Platform::Json::Dump(line).c_str());
            };
    };
    // Preparation is stepped with the recorded frame length too, since another length would put
    // the screen at a different moment when play begins.
    if (!OpenGameScreen(
            host, *tiles, services, [&] { host.StepFrame(frame); }, screen, &error, opened)) {
        if (trace) std::fclose(trace);
        return Fail(error);
    }
    // The trace stays open until Play returns, because the player's callback writes to it during
    // the run.
    const RunSummary summary = player->Play();
    if (trace) std::fclose(trace);
    const std::string replayed = Platform::Json::Dump(summary.ToJson());
    std::printf("%s\n", replayed.c_str());
    // The summaries are compared as JSON text, character by character. A change to the order of
    // keys or the way numbers are written therefore makes older replays fail, even when the
    // figures agree.
    if (replayed != replay->summary) {
        std::fprintf(
            stderr,
            "muvra-sim replay: the replay came to another summary than the run it recorded:\n  recorded "
            "%s\n",
            replay->summary.c_str());
        return 1;
    }
    return 0;
}

// Initialising this constant registers the command at program start, so no other code has to name
// Replay.
const bool registered = RegisterCommand({"replay", USAGE, Replay});

}  // namespace
}  // namespace MuvraSim
