#pragma once
// Puts the built-in sounds where the players look for them: the four sound effects into the audio
// manager's clips by id, the menu music clip, and the note player's background MIDI file. Called once
// when the audio keepers are set up; a missing resource is logged and leaves its slot empty.
#include "content/audio/AudioManager.h"
#include "content/audio/MidiPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"

namespace Vantu::Utils {

class BuiltInSounds {
public:
    // True when every effect was found.
    static bool LoadEffects(Platform::World& world, AudioManager& audio);
    static Platform::AudioClipPtr LoadMenuMusic(Platform::World& world);
    // True when the file was found and read as a MIDI file.
    static bool LoadBackgroundMidi(MidiPlayer& player);
};

}  // namespace Vantu::Utils
