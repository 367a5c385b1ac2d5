#pragma once
// The note player. It reads the app's background MIDI file at start-up and groups its notes into chords;
// the note operations that tiles and buttons call are silent: the music of a run is the song's own track.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "content/midi/MidiData.h"
#include "content/tiles/NoteData.h"
#include "platform/core/MonoSingleton.h"

namespace Vantu::Utils {

class MidiPlayer : public Platform::MonoSingleton<MidiPlayer> {
public:
    // Reads a MIDI file's notes per track position (0 = the first track); false when it is no MIDI file.
    using NotesReader =
        std::function<bool(std::span<const uint8_t> bytes, std::map<int, std::vector<NoteData>>& tracks)>;

    // Once per app start: a one-frame loading routine, then IsInitialized. Sets the effects volume to 0.8.
    void Initialize(std::function<void()> onComplete = {});
    bool IsInitialized() const { return isInitialized; }

    // Empty or unreadable bytes leave notesData and the chord queue as they were.
    void LoadSong(std::span<const uint8_t> midiData);
    // A MIDI file; a relative path lies in the writable directory. A missing file reads as empty.
    void LoadSong(std::string_view filePath, bool isAbsoluteFilePath);
    // Regroups notesData into chords of equal timeAppear, in time order.
    void BuildNoteData();

    void Play() { shouldPlay = true; }
    void Pause() { shouldPlay = false; }
    void Stop() { shouldPlay = false; }

    // Silent by design: a touched tile makes no sound of its own.
    void PlayPianoNote(int /*noteID*/, float /*volume*/) {}
    void PlayAudioNotes(int /*noteID*/) {}
    void PlayPianoNotes(const std::vector<NoteData>& /*listNotes*/, float /*timeRatio*/,
                        bool /*respectTimeStampDifferent*/, float /*delay*/) {}
    void PlayNote(const NoteData& /*note*/) {}
    void PlayNextNote() {}

    MidiData data;
    std::optional<std::vector<NoteData>> notesData;  // the first track's notes; unset until a file was read
    bool shouldPlay = true;
    std::deque<std::vector<int>> queueNoteData;  // chords of note numbers; nothing consumes them

private:
    Platform::Routine C_Load(std::function<void()> onComplete);

    bool isInitialized = false;
    bool loading_ = false;
};

}  // namespace Vantu::Utils
