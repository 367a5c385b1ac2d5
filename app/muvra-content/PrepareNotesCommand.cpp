// muvra-content notes SONG.mid: the note lists the game reads from a MIDI file, as JSON, so that another
// reader can be held against them (tools/midi-check).
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "PrepareSong.h"
#include "backends/midi/StandardMidiFileReader.h"
#include "content/midi/MidiParser.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace MuvraContent {
namespace {

int RunNotes(const std::vector<std::string>& args) {
    // Exactly one argument, with no options: anything else prints the usage and returns 2, as the
    // failures below do.
    if (args.size() != 1) {
        std::fprintf(stderr, "muvra-content notes: usage: notes SONG.mid\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(args[0], bytes)) {
        std::fprintf(stderr, "muvra-content notes: cannot read %s\n", args[0].c_str());
        return 2;
    }
    Platform::MidiFile file;
    std::string why;
    if (!Platform::StandardMidiFileReader().Read(bytes, file, &why)) {
        std::fprintf(stderr, "muvra-content notes: %s: %s\n", args[0].c_str(), why.c_str());
        return 2;
    }
    // The JSON goes to the console, so lesser log lines from the parser are turned off before it
    // runs.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    MidiData midi;
    MidiParser::ParseNotesData(file, midi);
    Platform::Json::Value out = Platform::Json::Value::object();
    out["beatsPerMinute"] = midi.beatsPerMinute;
    out["deltaTickPerQuarterNote"] = midi.deltaTickPerQuarterNote;
    out["denominator"] = midi.denominator;
    // Created even when there is nothing to put in it, so a file without notes gives an empty
    // array and not a missing or null field.
    out["tracks"] = Platform::Json::Value::array();
    // The position key is not written. An index in "tracks" counts the lists in the order
    // notesData yields them, so it should not be read as the position itself.
    for (auto& [position, notes] : midi.notesData) {
        Platform::Json::Value list = Platform::Json::Value::array();
        for (const NoteData& n : notes) {
            Platform::Json::Value v;
            // The note's own to_json decides which fields appear, so a change there changes this
            // output too.
            to_json(v, n);
            list.push_back(std::move(v));
        }
        out["tracks"].push_back(std::move(list));
    }
    // The whole document is built first and printed in one go, so a failure above leaves no
    // partial JSON behind.
    std::printf("%s\n", Platform::Json::Dump(out).c_str());
    return 0;
}

const bool registered = RegisterCommand({"notes", "notes SONG.mid", RunNotes});

}  // namespace
}  // namespace MuvraContent
