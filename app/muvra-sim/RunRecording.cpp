/*
 * Turns a run's options and its host's state into a replay header for a new recorder, and moves
 * whole replay files to and from disk. StartRecording comes before the run is played, and
 * WriteReplay takes the recorder's bytes afterwards.
 */
#include "RunRecording.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "gameplay/replay/ReplayCheck.h"

namespace MuvraSim {

using namespace Vantu::Keyfall;

std::unique_ptr<ReplayRecorder> StartRecording(const SongTileData& asRead, const SongDataModel& played,
                                               const RunOptions& options, Platform::HeadlessHost& host,
                                               uint64_t seed, std::string config, std::string* error) {
    if (options.bot.kind == SimBot::Kind::Auto) {
        if (error) *error = "--record needs a player who touches: the auto bot lets the board play itself";
        return nullptr;
    }
    // The bounds are inclusive: 100 passes are recorded, 101 are refused before the run is played.
    if (options.passes > 100 || options.continues > 100) {
        if (error) *error = "--record takes runs of at most 100 passes and 100 continues";
        return nullptr;
    }
    // Screen size and frame length are read from the host itself, so the header holds what the run
    // really uses, after any rounding of the height.
    ReplayCheck::RunShape shape;
    shape.screenWidth = host.world().screenWidth();
    shape.screenHeight = host.world().screenHeight();
    shape.frameSeconds = host.frameSeconds();
    shape.seed = seed;
    shape.player = options.bot.Name();
    shape.config = std::move(config);
    return std::make_unique<ReplayRecorder>(ReplayCheck::HeaderFor(asRead, played, options, shape));
}

bool WriteReplay(const std::string& path, std::string_view bytes, std::string* error) {
    // The temporary lies in the target's own folder, which keeps the rename within one file
    // system. The inner block closes the stream before that rename.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            if (error) *error = "cannot write " + path;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

// An empty file is read successfully and gives empty `bytes`; false means it could not be opened
// or read.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return !in.bad();
}

}  // namespace MuvraSim
