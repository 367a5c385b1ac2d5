// MIDI files come from song packages and downloads: the reader and the note pairing must take any bytes.
#include <cstdint>

#include "backends/midi/StandardMidiFileReader.h"
#include "content/midi/MidiLevelNotes.h"
#include "content/midi/MidiParser.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        Platform::StandardMidiFileReader::Install();
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        return true;
    }();
    (void)ready;
    MidiData midi;
    if (MidiParser::ParseNotesData({data, size}, midi) != 0) return 0;
    Vantu::Keyfall::LevelDataModel level;
    Vantu::Keyfall::MidiLevelNotes::Fill(midi, level);
    return 0;
}
