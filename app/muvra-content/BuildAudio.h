#pragma once
// Renders a song's playback MIDI file to audio with FluidSynth, and encodes Ogg Vorbis with oggenc.
// The tools are run directly (no shell), so no file name can become a command.
#include <atomic>
#include <string>
#include <vector>

namespace MuvraContent {

// How long a tool may run, and a flag that ends it early (a signal to the program); 0 / null: no limit.
struct ToolLimit {
    double seconds = 0;
    const std::atomic<bool>* stop = nullptr;
};
constexpr int TOOL_NOT_STARTED = -1;
constexpr int TOOL_STOPPED = -2;  // killed: past its time limit or asked to stop

// Runs a program found on PATH with these arguments, its output discarded; its exit code, -1 when it
// could not be started, -2 when it was killed for running past the limit or being asked to stop.
int RunTool(const std::vector<std::string>& argv, ToolLimit limit = {});
bool ToolExists(const std::string& name);

// Writes `wav` (44.1 kHz) from `midi`; false with the reason in *error.
bool RenderWav(const std::string& midi, const std::string& wav, const std::string& soundFont,
               std::string* error, ToolLimit limit = {});
// Writes `ogg` from `wav` with a fixed stream serial, so the same input gives the same bytes.
bool EncodeOgg(const std::string& wav, const std::string& ogg, unsigned serial, std::string* error);

}  // namespace MuvraContent
