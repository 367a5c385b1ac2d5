/*
 * Sorts the two MIDI tracks a level needs into its note lists.
 */
#include "content/midi/MidiLevelNotes.h"

#include <algorithm>

namespace Vantu::Keyfall {
namespace {

std::vector<NoteData> InStartOrder(const MidiData& midi, int track) {
    auto found = midi.notesData.find(track);
    if (found == midi.notesData.end()) return {};
    std::vector<NoteData> notes = found->second;
    std::stable_sort(notes.begin(), notes.end(),
                     [](const NoteData& a, const NoteData& b) { return a.tickAppear < b.tickAppear; });
    return notes;
}

}  // namespace

// The test is for the track's presence, not for notes in it: an empty note track still gives true,
// and a missing playback track just leaves its list empty.
bool MidiLevelNotes::Fill(const MidiData& midi, LevelDataModel& level) {
    level.noteData.clear();
    level.playbackData.clear();
    if (!midi.notesData.contains(NoteTrack)) return false;
    level.noteData = InStartOrder(midi, NoteTrack);
    level.playbackData = InStartOrder(midi, PlaybackTrack);
    return true;
}

}  // namespace Vantu::Keyfall
