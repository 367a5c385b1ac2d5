#pragma once
// Process-wide switches.
namespace Vantu::Keyfall {

struct GameConsts {
    static inline bool isPlayAuto = false;
    static inline bool speedTableDebug = false;
    static inline bool NavigatetoHearts = false;     // the landing screen opens on its shop tab
    static inline bool isPlayingLockedSong = false;  // the run in progress is a trial of a locked song
    static inline bool BUILD_LIVE = false;
};

}  // namespace Vantu::Keyfall
