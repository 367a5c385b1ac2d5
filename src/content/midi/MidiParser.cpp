/*
 * Turns MIDI events into notes with ticks and seconds. The first overload has the installed reader
 * decode the bytes and hands the result to the second, which makes two passes: one over the tracks
 * for the timing, one over the wanted tracks to pair note-ons with note-offs. The timing has to
 * come first, because the seconds of each note are worked out from it.
 */
#include "content/midi/MidiParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/midi/MidiFileReader.h"

using Platform::Log;
using Platform::MidiEvent;

// The whole-number division drops the fraction before scaling: 450,000 gives 133, not 133.33, and
// with exponent 1 that is 0.5 × 133 = 66.5, rounded to the even 66. The divisor must not be zero;
// the caller skips such tempo events.
float MidiParser::TempoOf(uint32_t mpqn, int denominator) {
    double beats = double(60000000u / mpqn);
    return float(std::nearbyint(std::ldexp(0.25, denominator) * beats));  // default rounding: half to even
}

int MidiParser::ParseNotesData(std::span<const uint8_t> midiData, MidiData& levelData,
                               const std::vector<int>* tracksToParse) {
    const Platform::MidiFileReader* reader = Platform::MidiFileReader::Installed();
    if (!reader) {
        Log::Error("MIDI file not read: no MIDI reader installed");
        return -1;
    }
    Platform::MidiFile file;
    std::string why;
    if (!reader->Read(midiData, file, &why)) {
        Log::Error("MIDI file not read: " + why);
        return -1;
    }
    ParseNotesData(file, levelData, tracksToParse);
    return 0;
}

void MidiParser::ParseNotesData(const Platform::MidiFile& file, MidiData& levelData,
                                const std::vector<int>* tracksToParse) {
    // The first usable Time Signature and Tempo events of the file decide its timing for good.
    int denominator = DEFAULT_DENOMINATOR;
    uint32_t mpqn = DEFAULT_MPQN;
    float tempo = DEFAULT_BPM;
    bool haveSignature = false, haveTempo = false;
    // Goes through tracks in file order, not by tick, and through those outside tracksToParse as
    // well, since the timing may sit in a track nobody asked for.
    for (const auto& track : file.tracks) {
        for (const MidiEvent& e : track.events) {
            if (!haveSignature && e.IsTimeSignature()) {
                // The exponent is the second byte. A skipped event leaves the flag unset, so a
                // later one can still count.
                if (e.payload.size() < 2) {
                    Log::Warning("Time signature with " + std::to_string(e.payload.size()) +
                                 " data bytes at tick " + std::to_string(e.tick) + " skipped");
                    continue;
                }
                denominator = e.payload[1];
                haveSignature = true;
            } else if (!haveTempo && e.IsTempo()) {
                uint32_t q = e.MicrosecondsPerQuarterNote();
                if (q == 0) {  // short or zero: no tempo can be derived, and it would divide by zero
                    Log::Warning("Tempo event without a tempo at tick " + std::to_string(e.tick) +
                                 " skipped");
                    continue;
                }
                mpqn = q;
                haveTempo = true;
            }
        }
    }
    // Without a tempo event the default stays as it is, whatever the time signature says.
    if (haveTempo) tempo = TempoOf(mpqn, denominator);

    levelData.beatsPerMinute = tempo;
    levelData.denominator = denominator;
    levelData.deltaTickPerQuarterNote = float(file.ticksPerQuarterNote);
    levelData.notesData = {};
    // One factor serves the whole file: 500,000 µs at 480 ticks per quarter is 0.5 / 480 s, so
    // tick 960 lies at 1 second.
    const double secondsPerTick = (mpqn / 1000000.0) / file.ticksPerQuarterNote;

    // Note-ons still waiting for their end, by note number. The pointers lead into `file`, which
    // stays unchanged meanwhile.
    std::array<std::vector<const MidiEvent*>, 128> open;
    for (size_t position = 0; position < file.tracks.size(); ++position) {
        if (tracksToParse &&
            std::find(tracksToParse->begin(), tracksToParse->end(), int(position)) == tracksToParse->end())
            continue;
        // A note left open in one track must not be closed by the next; it yields no record.
        for (auto& stack : open) stack.clear();
        std::vector<NoteData> notes;
        notes.reserve(TRACK_CAPACITY);
        for (const MidiEvent& e : file.tracks[position].events) {
            if (e.IsMeta()) continue;
            if (e.IsNoteOn()) {
                open[size_t(e.NoteNumber())].push_back(&e);
            } else if (e.IsNoteOff()) {
                auto& stack = open[size_t(e.NoteNumber())];
                if (stack.empty()) {
                    Log::Warning("Note-off of note " + std::to_string(e.NoteNumber()) + " at tick " +
                                 std::to_string(e.tick) + " without a note-on skipped");
                    continue;
                }
                // The latest note-on closes first: starts at 0 and 10 with ends at 20 and 30 give
                // 10-20, then 0-30.
                const MidiEvent& on = *stack.back();
                stack.pop_back();
                NoteData note;
                note.tickAppear = int32_t(on.tick);
                note.durationInTick = int32_t(e.tick - on.tick);
                note.timeAppear = float(secondsPerTick * double(on.tick));
                note.duration = note.durationInTick > 0 ? float(secondsPerTick * note.durationInTick) : 0.0f;
                note.nodeID = on.NoteNumber();
                note.volume = float(on.Velocity()) / 127.0f;
                notes.push_back(note);
            }
        }
        // A track without notes still gets its empty list, which tells it apart from a track that
        // was not read.
        levelData.notesData[int(position)] = std::move(notes);
    }
}
