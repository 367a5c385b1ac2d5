/*
 * Answers the profile's questions about totals from HighScoreManager and starts both keepers,
 * through one static instance whose address stays valid while the profile holds it.
 */
#include "economy/EconomyKeepers.h"

#include "core/profile/ProfileHelper.h"
#include "economy/HighScoreManager.h"
#include "economy/LivesManager.h"

namespace Vantu::Keyfall {

namespace {
EconomyKeepers keepers;
}

int EconomyKeepers::TotalStars() {
    return HighScoreManager::Instance().TotalStars();
}
int EconomyKeepers::TotalCrowns() {
    return HighScoreManager::Instance().TotalCrowns();
}
bool EconomyKeepers::TotalsReady() {
    // HasInstance comes first, so asking does not call Instance() before the manager exists.
    return HighScoreManager::HasInstance() && HighScoreManager::Instance().isInit;
}
void EconomyKeepers::InitializeKeepers() {
    Utils::LivesManager::Instance().Initialize();
    HighScoreManager::Instance().Initialize();
}

void EconomyKeepers::Install() {
    ProfileHelper::SetKeepers(&keepers);
}
void EconomyKeepers::Uninstall() {
    // Clears the hook only when it is still this instance; keepers installed later by someone else
    // stay.
    if (ProfileHelper::keepers() == &keepers) ProfileHelper::SetKeepers(nullptr);
}

}  // namespace Vantu::Keyfall
