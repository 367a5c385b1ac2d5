#pragma once
// The board's calls out into the rest of the game, answered by the real keepers: sound effects by id
// through the audio manager, the notes of a touched tile through the note player (which is silent:
// a run's music is the song's own track), and the one short vibration. Installed while this lives.
#include "gameplay/ports/GameplayPorts.h"

namespace Backends {

class BoardPorts : public GameplayPorts::AudioManager,
                   public GameplayPorts::MidiPlayer,
                   public GameplayPorts::Device {
public:
    BoardPorts();
    ~BoardPorts() override;
    BoardPorts(const BoardPorts&) = delete;
    BoardPorts& operator=(const BoardPorts&) = delete;

    void PlaySfx(int index, float volume) override;
    void PlayPianoNotes(const std::vector<NoteData>& notes, float speedRatio, bool keepTiming,
                        float delay) override;
    void PlayPianoNote(int note, float volume) override;
    void Vibrate() override;
};

}  // namespace Backends
