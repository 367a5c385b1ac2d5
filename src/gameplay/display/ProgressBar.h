#pragma once
// The run's progress: six step marks and a bar, each step one sixth of it.
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
}

namespace Vantu::Keyfall {

class ProgressBar : public Platform::Behaviour {
public:
    std::vector<Platform::GameObject*> inactiveStars;
    std::vector<Platform::GameObject*> activeStars;
    Platform::GameObject* progressBar = nullptr;
    float progressPortion = 0;
    float prevProgression = 0;

    void Reset();
    // `starRec` holds the tile counts of the steps (at least `nextStar` entries).
    void updateProgressBar(int currentClickedTiles, int maxTiles, int nextStar, int maxStar,
                           const int* starRec);
    void ShowStar(int count);
    // Lays the bar and its marks across a view `viewWidth` wide (the last mark whole inside its right
    // edge): when the board is built and when the screen changes shape.
    void LayOut(float viewWidth);
    static constexpr float MARK_SIZE = 44;
};

}  // namespace Vantu::Keyfall
