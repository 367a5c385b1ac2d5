#pragma once
// Values handed from one screen to the next.
#include <any>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Vantu::Keyfall {

struct StaticDataManager {
    static inline float syncLinePercentage = 1.7f;
    static inline bool syncLineEnable = true;
    static inline Platform::Vector3 syncPos{};
    static inline bool isGuestLogin = false;
    static inline bool DataUploadBlock = false;  // true while the data chooser is open
    static inline std::vector<std::string> generalPopUpMessageFormats;
    // Arguments for the general and reward popups; a text format reads a std::vector<std::string>.
    static inline std::any generalObj;
    static inline std::vector<std::any> generalObjs;
};

}  // namespace Vantu::Keyfall
