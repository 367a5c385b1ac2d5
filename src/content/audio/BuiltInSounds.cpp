/*
 * Loads the built-in effects, menu music and background MIDI file through the resource paths in
 * SoundResources, and hands them to the players or the caller. Each missing resource is logged by
 * its path, and the result tells the caller about it.
 */
#include "content/audio/BuiltInSounds.h"

#include "content/audio/SoundResources.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/resources/Resources.h"

namespace Vantu::Utils {

bool BuiltInSounds::LoadEffects(Platform::World& world, AudioManager& audio) {
    auto& system = world.Service<Platform::AudioSystem>();
    bool all = true;
    // All slots exist from the start, so a clip's index stays its effect id even when an earlier
    // one is missing: if id 1 fails, id 2 is still found at 2.
    audio.cachedSound.assign(SoundResources::SFX.size(), nullptr);
    for (size_t id = 0; id < SoundResources::SFX.size(); ++id) {
        audio.cachedSound[id] = system.LoadResourceClip(SoundResources::SFX[id]);
        if (!audio.cachedSound[id]) {
            Platform::Log::Warning(std::string("Sound effect ") + std::to_string(id) +
                                   " missing: " + SoundResources::SFX[id]);
            all = false;
        }
    }
    return all;
}

Platform::AudioClipPtr BuiltInSounds::LoadMenuMusic(Platform::World& world) {
    auto clip = world.Service<Platform::AudioSystem>().LoadResourceClip(SoundResources::MENU_MUSIC);
    if (!clip) Platform::Log::Warning(std::string("Menu music missing: ") + SoundResources::MENU_MUSIC);
    return clip;
}

bool BuiltInSounds::LoadBackgroundMidi(MidiPlayer& player) {
    auto bytes = Platform::Resources::LoadBytes(SoundResources::BACKGROUND_MIDI);
    if (!bytes) {
        Platform::Log::Warning(std::string("Background MIDI missing: ") + SoundResources::BACKGROUND_MIDI);
        return false;
    }
    player.LoadSong(std::span<const uint8_t>(*bytes));
    // LoadSong returns nothing, so the outcome is read from notesData; a file that parses but has
    // no notes on its first track leaves an empty list there, which still counts as loaded.
    return player.notesData.has_value();
}

}  // namespace Vantu::Utils
