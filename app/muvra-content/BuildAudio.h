#pragma once
// Renders a song's playback MIDI file to audio with FluidSynth, and encodes Ogg Vorbis with oggenc.
// The tools are run directly (no shell), so no file name can become a command.
#include <string>
#include <vector>

namespace MuvraContent {

// Runs a program found on PATH with these arguments, its output discarded; its exit code, or -1 when
// it could not be started.
int RunTool(const std::vector<std::string>& argv);
bool ToolExists(const std::string& name);

// Writes `wav` (44.1 kHz) from `midi`; false with the reason in *error.
bool RenderWav(const std::string& midi, const std::string& wav, const std::string& soundFont,
               std::string* error);
// Writes `ogg` from `wav` with a fixed stream serial, so the same input gives the same bytes.
bool EncodeOgg(const std::string& wav, const std::string& ogg, unsigned serial, std::string* error);

}  // namespace MuvraContent
