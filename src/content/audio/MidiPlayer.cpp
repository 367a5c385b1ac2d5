/*
 * Parses MIDI bytes, keeps the notes of track 0 and groups them into a queue of chords ordered by
 * time. Initialize is separate from loading a song: it runs a one-frame coroutine that calls the
 * callback and then marks the player ready.
 */
#include "content/audio/MidiPlayer.h"

#include <map>
#include "content/audio/AudioManager.h"
#include "content/files/FileUtilities.h"
#include "content/midi/MidiParser.h"

namespace Vantu::Utils {

void MidiPlayer::Initialize(std::function<void()> onComplete) {
    // loading_ covers the frame before isInitialized is set, so a second call in between starts no
    // second routine.
    if (isInitialized || loading_) return;
    loading_ = true;
    StartCoroutine(C_Load(std::move(onComplete)));
    AudioManager::Instance().SetVolume(0.8f);
}

Platform::Routine MidiPlayer::C_Load(std::function<void()> onComplete) {
    co_await Platform::NextFrame();
    if (onComplete) onComplete();
    shouldPlay = true;
    isInitialized = true;
    loading_ = false;
}

void MidiPlayer::LoadSong(std::span<const uint8_t> midiData) {
    // The parsed data is cleared for each load, even one that then fails, while notesData is
    // replaced only after a successful parse.
    data = MidiData();
    if (midiData.empty()) return;
    if (MidiParser::ParseNotesData(midiData, data) != 0) return;  // the parser has logged why
    auto first = data.notesData.find(0);
    notesData = first == data.notesData.end() ? std::vector<NoteData>{} : first->second;
    BuildNoteData();
}

void MidiPlayer::LoadSong(std::string_view filePath, bool isAbsoluteFilePath) {
    auto bytes = FileUtilities::LoadFile(filePath, isAbsoluteFilePath);
    LoadSong(bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>());
}

void MidiPlayer::BuildNoteData() {
    if (!notesData) return;
    std::map<float, std::vector<int>> chords;  // by time; notes of a chord keep their list order
    // Notes 60 at 0.5, 62 at 0 and 64 at 0.5 become the chords {62} and {60, 64}; only exactly
    // equal times share a chord.
    for (const auto& note : *notesData) chords[note.timeAppear].push_back(note.nodeID);
    queueNoteData.clear();
    for (auto& [time, chord] : chords) queueNoteData.push_back(std::move(chord));
}

}  // namespace Vantu::Utils
