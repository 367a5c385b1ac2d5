/*
 * Shows the configured login reward each time the tile is enabled, and starts linking a social
 * account when touched, passing no callback.
 */
#include "meta/account/FbLoginTile.h"

#include "core/profile/ProfileHelper.h"
#include "core/services/FirebaseRemoteConfig.h"

namespace Vantu::Keyfall {

void FbLoginTile::OnEnable() {
    if (rewardLabel) rewardLabel->SetText(Framework::PlatformServices::FirebaseRemoteConfig::fbLoginReward);
}

void FbLoginTile::OnTouched() {
    ProfileHelper::Instance().LinkWithFB({});
}

}  // namespace Vantu::Keyfall
