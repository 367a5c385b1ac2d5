#include "content/audio/MidiPlayer.h"

#include "content/audio/AudioManager.h"
#include "platform/Log.h"

namespace Vantu::Utils {

void MidiPlayer::Initialize(std::function<void()> onComplete) {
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
    if (midiData.empty()) return;
    if (!notesReader_) {
        Platform::Log::Warning("MidiPlayer: no MIDI reader installed; the background MIDI is not read");
        return;
    }
    std::map<int, std::vector<NoteData>> tracks;
    if (!notesReader_(midiData, tracks)) return;
    auto first = tracks.find(0);
    notesData = first == tracks.end() ? std::vector<NoteData>{} : first->second;
    BuildNoteData();
}

void MidiPlayer::BuildNoteData() {
    if (!notesData) return;
    std::map<float, std::vector<int>> chords;  // by time; notes of a chord keep their list order
    for (const auto& note : *notesData) chords[note.timeAppear].push_back(note.nodeID);
    queueNoteData.clear();
    for (auto& [time, chord] : chords) queueNoteData.push_back(std::move(chord));
}

}  // namespace Vantu::Utils
