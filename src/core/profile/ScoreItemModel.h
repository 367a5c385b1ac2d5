#pragma once
// One song's best results.
#include <cstdint>
#include <string>

#include "platform/Json.h"

namespace Vantu::Keyfall {

class ScoreItemModel {
public:
    int32_t highestScore = 0;
    int32_t highestStar = 0;
    int32_t highestCrown = 0;
    std::string itemName;  // the song's storeID

    MUVRA_RECORD(ScoreItemModel, highestScore, highestStar, highestCrown, itemName)
};

}  // namespace Vantu::Keyfall
