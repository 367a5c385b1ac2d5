#pragma once
// The settings page's rate button: reports the touch and opens the rating popup.
#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class RateButton : public Platform::Behaviour {
public:
    static constexpr const char* CLICK_NAME = "Rate in SETTING";
    void OpenExternalRatingUI();
};

}  // namespace Vantu::Keyfall
