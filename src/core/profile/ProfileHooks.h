#pragma once
// What the player's profile asks of the layers above it: the best-score keeper's totals and the start of
// the economy's keepers, and the screens (is the game screen open, open a prepared popup). The upper
// layers install their implementations; while none is installed the totals read 0, no screen is open
// and a popup cannot open.
#include <string>

namespace Vantu::Keyfall {

class ProfileKeepers {
public:
    virtual ~ProfileKeepers() = default;
    virtual int TotalStars() = 0;
    virtual int TotalCrowns() = 0;
    // The totals have been counted from the record (they are zeros before).
    virtual bool TotalsReady() = 0;
    // The lives and best-score keepers, once the player's record is ready.
    virtual void InitializeKeepers() = 0;
};

class ProfileScreens {
public:
    virtual ~ProfileScreens() = default;
    virtual bool IsOnGameScreen() = 0;
    // False when the popup could not be opened.
    virtual bool OpenPopup(const std::string& name) = 0;
    virtual void CloseTopPopup() = 0;
};

}  // namespace Vantu::Keyfall
