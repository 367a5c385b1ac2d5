#pragma once
// The economy's answers to the player's profile: the best-score keeper's totals, and starting the lives
// and best-score keepers once the record is ready. Install() puts the one instance in place.
#include "core/profile/ProfileHooks.h"

namespace Vantu::Keyfall {

class EconomyKeepers : public ProfileKeepers {
public:
    int TotalStars() override;
    int TotalCrowns() override;
    bool TotalsReady() override;
    void InitializeKeepers() override;

    static void Install();
    static void Uninstall();
};

}  // namespace Vantu::Keyfall
