#pragma once
// The song's title and best score, shown on the board before the start.
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {
class Label;
}

namespace Vantu::Keyfall {

class InfoTile : public Platform::Behaviour {
public:
    Platform::Label* lbSongTitle = nullptr;
    Platform::Label* lbHighScore = nullptr;
    void SetSongInfo(const std::string& title, int score);
};

}  // namespace Vantu::Keyfall
