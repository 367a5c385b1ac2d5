// muvra-sim run: one run of a tile-data document on the headless game screen with a simulated player.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "GameScreenRun.h"
#include "HeadlessRunHost.h"
#include "RunRecording.h"
#include "ScreenshotModuleLoader.h"
#include "SongSource.h"
#include "backends/curl/NetworkServices.h"
#include "backends/headless/HeadlessHost.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/GameConfigModel.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/sim/RunDriver.h"
#include "gameplay/sim/SimRunServices.h"
#include "meta/game/MainGameSceneController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/storage/Storage.h"

namespace MuvraSim {
namespace {

// Saves a picture of the board every `every` frames (half the run's screen size) when a folder is given.
class ScreenshotRunHost : public HeadlessRunHost {
public:
    // The base class keeps its own host reference private, so a second one is held here to reach
    // the world for pictures.
    ScreenshotRunHost(Platform::HeadlessHost& host, std::string dir, int every)
        : HeadlessRunHost(host), host_(host), dir_(std::move(dir)), every_(every) {}
    void StepFrame() override {
        HeadlessRunHost::StepFrame();
        // Counted after the frame has been stepped: with every = 30 the pictures show the board
        // after frames 30, 60, 90 and so on. Without a folder the test ends early and the counter
        // stays at 0.
        if (dir_.empty() || ++frames_ % every_ != 0) return;
        // 32 bytes hold the longest name: 7 characters of prefix, up to 10 digits, 4 of suffix and
        // the terminator make 22.
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.png", frames_);
        auto& world = host_.world();
        // The result is ignored, so a picture that cannot be drawn doesn't stop the run.
        screen_.Shoot(world, world.screenWidth() / 2, world.screenHeight() / 2, dir_ + name);
    }

private:
    Platform::HeadlessHost& host_;
    std::string dir_;
    int every_;
    int frames_ = 0;
    ScreenshotModuleLoader screen_;
};

using namespace Vantu::Keyfall;

// A data folder of the run's own, gone when the run is: a run of a tile document neither reads nor
// writes the player's data (their best scores, their settings), and runs side by side do not share one.
class OwnDataFolder {
public:
    OwnDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "muvra-sim-run-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~OwnDataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    OwnDataFolder(const OwnDataFolder&) = delete;
    OwnDataFolder& operator=(const OwnDataFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

constexpr const char* USAGE =
    "run --tiles FILE | --song STOREID --content URL [--data DIR] "
    "[--bot perfect|auto|miss-after=N|wrong-after=N] [--passes P] [--continues C] [--seed S] "
    "[--fps F] [--aspect W:H] [--max-seconds S] [--config FILE] [--trace FILE] [--screenshots DIR [--every "
    "N]] [--record FILE]";

int Fail(const std::string& message) {
    std::fprintf(stderr, "muvra-sim run: %s\n", message.c_str());
    return 2;
}

// Accepts the text only if the number uses all of it: "30" passes, while "30x", " 30", "+30" and
// an empty string fail. A value too large for the type fails as well, through ec.
template <class T>
bool Number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Binary mode keeps the bytes as they are on disk. False covers both a file that won't open and
// one that breaks off with a read error; an empty file reads as an empty text and is left to the
// parser to judge.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    auto bytes = SaveBinarySongDataSystem::ReadFully(in);
    if (in.bad()) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// What the command line asks of a run.
struct RunArgs {
    std::string tilesPath, configPath, tracePath, screenshotDir;
    std::string recordPath;  // the run's replay is written there
    int every = 30;
    SongRequest song;
    SimBot bot;
    RunOptions options;
    uint64_t seed = 1;
    double fps = 60;
    double aspectW = 9, aspectH = 16;
};

// Reads the flags into `a`; what is wrong with them, or nullopt.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, RunArgs& a) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag.rfind("--", 0) != 0) return "unexpected argument '" + flag + "'";
        if (i + 1 >= args.size()) return flag + " needs a value";
        const std::string& value = args[++i];
        if (flag == "--tiles") {
            a.tilesPath = value;
        } else if (flag == "--song") {
            a.song.storeID = value;
        } else if (flag == "--content") {
            a.song.contentUrl = value;
        } else if (flag == "--data") {
            a.song.dataDir = value;
        } else if (flag == "--config") {
            a.configPath = value;
        } else if (flag == "--trace") {
            a.tracePath = value;
        } else if (flag == "--record") {
            a.recordPath = value;
        } else if (flag == "--screenshots") {
            a.screenshotDir = value;
        } else if (flag == "--every") {
            if (!Number(value, a.every) || a.every < 1) return "--every needs a whole number of frames ≥ 1";
        } else if (flag == "--bot") {
            auto parsed = SimBot::Parse(value);
            if (!parsed) return "unknown bot '" + value + "' (perfect, auto, miss-after=N, wrong-after=N)";
            a.bot = *parsed;
        } else if (flag == "--passes") {
            if (!Number(value, a.options.passes) || a.options.passes < 1)
                return "--passes needs a whole number ≥ 1";
        } else if (flag == "--continues") {
            if (!Number(value, a.options.continues) || a.options.continues < 0)
                return "--continues needs a whole number ≥ 0";
        } else if (flag == "--max-seconds") {
            if (!Number(value, a.options.maxSeconds) || !(a.options.maxSeconds > 0))
                return "--max-seconds needs a number of simulated seconds above 0";
        } else if (flag == "--seed") {
            if (!Number(value, a.seed)) return "--seed needs a whole number";
        } else if (flag == "--fps") {
            if (!Number(value, a.fps) || !(a.fps >= 1 && a.fps <= 1000))
                return "--fps needs a number from 1 to 1000";
        } else if (flag == "--aspect") {
            auto colon = value.find(':');
            if (colon == std::string::npos || !Number(value.substr(0, colon), a.aspectW) ||
                !Number(value.substr(colon + 1), a.aspectH) ||
                !(a.aspectW >= 1 && a.aspectH >= 1 && a.aspectW <= 100 && a.aspectH <= 100 &&
                  a.aspectH / a.aspectW <= 10))
                return "--aspect needs W:H, e.g. 9:16";
        } else {
            return "unknown option " + flag;
        }
    }
    if (a.tilesPath.empty() == a.song.storeID.empty()) return "--tiles FILE or --song STOREID is required";
    if (!a.song.storeID.empty() && a.song.contentUrl.empty()) return "--song needs --content URL";
    a.options.bot = a.bot;
    return std::nullopt;
}

// The game configuration of the file at `path`; false and the reason in *error when it does not read.
bool ReadConfig(const std::string& path, GameConfigModel& config, std::string* error) {
    std::string text, why;
    if (!ReadFile(path, text)) {
        *error = "cannot read " + path;
        return false;
    }
    if (Platform::Json::FromText(text, config, &why)) return true;
    *error = path + " is not a game configuration: " + why;
    return false;
}

// The data folder the run reads and writes: a run of a document gets one of its own (in `own`), or the
// one --data names; a fetched song keeps the folder its fetch set. False when no folder could be made.
bool UseDataFolder(const SongRequest& song, std::optional<OwnDataFolder>& own) {
    if (song.storeID.empty() && song.dataDir.empty()) {
        own.emplace();
        if (own->path().empty()) return false;
        Platform::Storage::SetWritablePath(own->path());
        Platform::PlayerPrefs::SetDirectory(own->path());
    } else if (song.storeID.empty()) {
        Platform::Storage::SetWritablePath(song.dataDir);
    }
    return true;
}

int Run(const std::vector<std::string>& args) {
    RunArgs a;
    if (auto wrong = ParseArgs(args, a)) return Fail(*wrong);
    const std::string &tilesPath = a.tilesPath, &configPath = a.configPath, &tracePath = a.tracePath;
    const std::string &screenshotDir = a.screenshotDir, &recordPath = a.recordPath;
    const SongRequest& song = a.song;
    const RunOptions& options = a.options;
    const uint64_t seed = a.seed;

    std::string error;
    std::optional<SongTileData> tiles;
    if (!tilesPath.empty()) {
        tiles = SaveBinarySongDataSystem::LoadDocumentFile(tilesPath, &error);
        if (!tiles) return Fail(error);
    }
    std::optional<SongTileData> asRead = tiles;  // the document as read, for a replay's header

    GameConfigModel config;
    if (!configPath.empty() && !ReadConfig(configPath, config, &error)) return Fail(error);

    std::ofstream trace;
    if (!tracePath.empty()) {
        trace.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) return Fail("cannot write " + tracePath);
    }

    std::optional<OwnDataFolder> ownData;
    if (!UseDataFolder(song, ownData)) return Fail("cannot make a data folder for the run");

    const int width = 1080;
    const int height = static_cast<int>(std::lround(width * a.aspectH / a.aspectW));
    Platform::HeadlessHost host(width, height, a.fps, seed);
    // The game's text table comes from the content server as in the game (file:// by default).
    std::optional<Backends::NetworkServices> network;
    if (song.storeID.empty()) network.emplace(host.world(), false);
    if (!song.storeID.empty()) {
        SongTileData fetched;
        SongDataModel record;
        if (!FetchSong(host, song, fetched, record, &error)) return Fail(error);
        asRead = fetched;
        fetched.songDataModel = record;  // the catalogue's record: its speeds, not the document's copy
        tiles = std::move(fetched);
    }
    // The run is played on the game screen itself, as in the game: the screen prepares it from the
    // session's level (the document handed in as a built-in song) and the player touches its board.
    SimRunServices services(config);
    ScreenshotRunHost runHost(host, screenshotDir, a.every);
    std::unique_ptr<RunDriver> driver;
    // Followed from before the screen prepares the run: the trace holds every tile from tile 0.
    auto opened = [&](MainGameSceneController& screen) {
        driver = std::make_unique<RunDriver>(
            runHost,
            RunBoard{screen.gamelogic, screen.noteField, screen.noteField->noteCamera,
                     screen.noteField->lineRoot, screen.noteField->StartTile()},
            options);
        driver->continueRun = [g = &screen] { g->ContinueGame(false); };
        if (trace.is_open())
            driver->trace = [&trace](const Platform::Json::Value& line) {
                trace << Platform::Json::Dump(line) << '\n';
            };
        driver->Follow();
    };
    GameScreenRun screen;
    if (!OpenGameScreen(
            host, *tiles, services, [&] { runHost.StepFrame(); }, screen, &error, opened))
        return Fail(error);
    MainGameSceneController* game = screen.game;
    std::unique_ptr<ReplayRecorder> recorder;
    if (!recordPath.empty()) {
        std::string why;
        recorder = StartRecording(*asRead, game->TilesData()->songDataModel, options, host, seed,
                                  configPath.empty() ? std::string() : Platform::Json::ToText(config), &why);
        if (!recorder) return Fail(why);
        driver->recorder = recorder.get();
    }
    RunSummary summary = driver->RunPrepared(*game->TilesData());
    std::printf("%s\n", Platform::Json::Dump(summary.ToJson()).c_str());
    if (recorder && !WriteReplay(recordPath, recorder->bytes(), &error)) return Fail(error);
    if (summary.endReason == "time")
        std::fprintf(stderr,
                     "muvra-sim run: stopped at the time bound of %g simulated seconds before the run ended "
                     "(--max-seconds S sets another)\n",
                     summary.timeLimit);
    return 0;
}

// Initializing this constant is what makes the call, before main looks the command up; the value
// itself is not read.
const bool registered = RegisterCommand({"run", USAGE, Run});

}  // namespace
}  // namespace MuvraSim
