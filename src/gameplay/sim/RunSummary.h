#pragma once
// What a simulated run came to: the run tallies, the engine's counts and the speed steps.
#include <array>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace Vantu::Keyfall {

struct RunSpeedStep {
    int consumed = 0;
    float targetSpeed = 0;
    float currentRunSpeedMp3 = 0;
};

struct RunSummary {
    std::string state;
    std::string endReason;  // "miss", "wrong", "passes" or "time"
    int score = 0;
    int starSteps = 0;
    int smallTiles = 0;
    int bigTiles = 0;
    int gifts = 0;  // gifts collected
    int giftsPlaced = 0;
    int tilesConsumed = 0;
    int tilesGenerated = 0;
    int diamondTiles = 0;
    int continues = 0;
    std::array<int, 7> starRecords{};
    std::vector<int> starAt;  // consumed-tile count at each star step
    std::vector<RunSpeedStep> speeds;
    std::array<int, 4> grades{};  // by TimingGrade value
    double simSeconds = 0;
    double timeLimit = 0;  // the simulated seconds the run was given; reached when endReason is "time"

    Platform::Json::Value ToJson() const;
};

}  // namespace Vantu::Keyfall
