#pragma once
// Built-in sounds by resource path (Platform::Resources). Sound effects by id: 0 a song is chosen,
// 1 a run is lost, 2 the results open, 3 the continue offer's countdown (eight seconds of ticks).
#include <array>

namespace Vantu::Utils::SoundResources {

inline constexpr std::array SFX{"sounds/sfx_play_song", "sounds/sfx_lose", "sounds/sfx_results",
                                "sounds/sfx_countdown"};
inline constexpr const char* MENU_MUSIC = "sounds/menu_music";
// The note player's background MIDI file (a bytes resource with its extension).
inline constexpr const char* BACKGROUND_MIDI = "midi/background.mid";

}  // namespace Vantu::Utils::SoundResources
