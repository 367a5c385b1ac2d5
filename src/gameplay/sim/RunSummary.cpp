/*
 * Turns the tallies of a simulated run into a JSON object, one key per field and in the record's
 * own units.
 */
#include "gameplay/sim/RunSummary.h"

namespace Vantu::Keyfall {

Platform::Json::Value RunSummary::ToJson() const {
    Platform::Json::Value j = Platform::Json::Value::object();
    j["state"] = state;
    j["endReason"] = endReason;
    j["score"] = score;
    j["starSteps"] = starSteps;
    j["smallTiles"] = smallTiles;
    j["bigTiles"] = bigTiles;
    j["gifts"] = gifts;
    j["giftsPlaced"] = giftsPlaced;
    j["tilesConsumed"] = tilesConsumed;
    j["tilesGenerated"] = tilesGenerated;
    j["diamondTiles"] = diamondTiles;
    j["continues"] = continues;
    j["starRecords"] = starRecords;
    j["starAt"] = starAt;
    // The key is written even when there are no speed steps, as an empty array. The reference into
    // j is last used in the loop, before more keys are added.
    auto& speedList = j["speeds"] = Platform::Json::Value::array();
    for (const auto& s : speeds)
        speedList.push_back({{"consumed", s.consumed},
                             {"targetSpeed", s.targetSpeed},
                             {"currentRunSpeedMp3", s.currentRunSpeedMp3}});
    // The position in the array picks the key, so reordering the grade values would silently
    // relabel these counts.
    j["grades"] = {{"Shandar", grades[0]}, {"Ghazab", grades[1]}, {"Sabash", grades[2]}, {"none", grades[3]}};
    j["simSeconds"] = simSeconds;
    j["timeLimit"] = timeLimit;
    return j;
}

}  // namespace Vantu::Keyfall
