/*
 * Hands the board's requests for sounds, notes and vibration on to the game's singletons. The
 * constructor puts this object into three global port pointers, and each override passes its
 * arguments on unchanged, looking its singleton up at the time of the call.
 */
#include "backends/desktop/BoardPorts.h"

#include "content/audio/AudioManager.h"
#include "content/audio/MidiPlayer.h"
#include "platform/services/Haptics.h"

namespace Backends {

BoardPorts::BoardPorts() {
    GameplayPorts::Ports::audioManager = this;
    GameplayPorts::Ports::midiPlayer = this;
    GameplayPorts::Ports::device = this;
}

BoardPorts::~BoardPorts() {
    // Each pointer is cleared only if it still refers to this object, so destroying an older
    // instance leaves a newer one installed.
    if (GameplayPorts::Ports::audioManager == this) GameplayPorts::Ports::audioManager = nullptr;
    if (GameplayPorts::Ports::midiPlayer == this) GameplayPorts::Ports::midiPlayer = nullptr;
    if (GameplayPorts::Ports::device == this) GameplayPorts::Ports::device = nullptr;
}

void BoardPorts::PlaySfx(int index, float volume) {
    Vantu::Utils::AudioManager::Instance().PlaySfx(index, volume);
}

void BoardPorts::PlayPianoNotes(const std::vector<NoteData>& notes, float speedRatio, bool keepTiming,
                                float delay) {
    Vantu::Utils::MidiPlayer::Instance().PlayPianoNotes(notes, speedRatio, keepTiming, delay);
}

void BoardPorts::PlayPianoNote(int note, float volume) {
    Vantu::Utils::MidiPlayer::Instance().PlayPianoNote(note, volume);
}

void BoardPorts::Vibrate() {
    Platform::Haptics::Get().Vibrate();
}

}  // namespace Backends
