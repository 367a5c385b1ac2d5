#pragma once
// The game manager's part of the start without its screens, for the programs' direct modes (one song,
// the song list): the local game record, the version file, the configuration, the catalogue and the
// built-in text table, refreshed and fallen back exactly as the start-up steps do. Frames run through
// `step` while the network answers.
#include <functional>
#include <string>

namespace Vantu::Keyfall {

class GameDataRefresh {
public:
    // True when a version record and a catalogue are held (GameManager::StoreData()); else *error says
    // why. `step` runs one frame and returns false when the program is closing.
    static bool Run(const std::function<bool()>& step, std::string* error, int maxFrames = 20000);
};

}  // namespace Vantu::Keyfall
