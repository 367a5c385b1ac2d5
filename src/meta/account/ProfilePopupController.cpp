/*
 * Fills the profile popup from the social profile or the device identifier and changes between
 * them when the player links an account or signs out. Enabling, linking and signing out all go
 * through RestartDetails, so a single coroutine writes the name and the picture. The guest flag
 * sets the two buttons on enable; the link and sign-out handlers then flip them directly.
 */
#include "meta/account/ProfilePopupController.h"

#include "core/game/DeviceIdentifier.h"
#include "core/game/StaticDataManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/services/FirebaseRemoteConfig.h"
#include "platform/Log.h"
#include "platform/net/Reachability.h"
#include "platform/services/SocialLogin.h"

namespace Vantu::Keyfall {

using Framework::PlatformServices::FirebaseRemoteConfig;
using Platform::Log;

namespace {
void Show(Platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void ProfilePopupController::OnEnable() {
    if (loginReward) loginReward->SetText(FirebaseRemoteConfig::fbLoginReward);
    // Taken before RestartDetails, whose coroutine may overwrite dpImage; its guest branch puts
    // this sprite back.
    if (dpImage) Guestdp = dpImage->sprite;
    bool guest = StaticDataManager::isGuestLogin;
    Show(FBConnectPanel, guest);
    Show(signOutBtn, !guest);
    RestartDetails();
}

std::string ProfilePopupController::GuestName() {
    std::string device = DeviceIdentifier::Fetch();
    // An id "a1b2c3d4e5f60718" gives "Guest_d4e5f60718". An id of ten characters or fewer is used
    // whole, which also keeps the unsigned subtraction from wrapping.
    return "Guest_" +
           (device.size() > GUEST_ID_LENGTH ? device.substr(device.size() - GUEST_ID_LENGTH) : device);
}

void ProfilePopupController::RestartDetails() {
    // The earlier run may still be waiting for the social name or picture and would write them
    // over the guest's details after a sign-out.
    StopCoroutine(details_);
    details_ = StartCoroutine(C_ShowDetails());
}

Platform::Routine ProfilePopupController::C_ShowDetails() {
    Platform::SocialLogin* sdk = Platform::SocialLogin::Current();
    if (!StaticDataManager::isGuestLogin && sdk && sdk->IsLoggedIn()) {
        auto& profile = ProfileHelper::Instance();
        // The name is shown as soon as it arrives, without waiting for the picture. There is no
        // time limit: until then the label keeps its earlier text.
        co_await Platform::WaitUntil([&profile] { return !profile.fbProfile.name.empty(); });
        if (GuestID) GuestID->SetText(profile.fbProfile.name);
        co_await Platform::WaitUntil([&profile] { return profile.fbProfile.dpProcessingDone; });
        FbDp = profile.fbProfile.dp;
        if (dpImage) dpImage->sprite = FbDp;
        co_return;
    }
    std::string device = DeviceIdentifier::Fetch();
    deviceID = device.size() > GUEST_ID_LENGTH ? device.substr(device.size() - GUEST_ID_LENGTH) : device;
    if (GuestID) GuestID->SetText(GuestName());
    if (dpImage) dpImage->sprite = Guestdp;
}

void ProfilePopupController::FBConnect() {
    if (!Platform::Reachability::IsReachable()) {
        if (auto* screens = ProfileHelper::screens()) screens->OpenPopup("noInternetPopup");
        return;
    }
    Log::Info("fb connect req");
    ProfileHelper::Instance().LinkWithFB([this](bool success) {
        // A failed link leaves the buttons and the details as they were.
        if (!success) return;
        Show(FBConnectPanel, false);
        Show(signOutBtn, true);
        Log::Info("fb login success");
        RestartDetails();
    });
}

void ProfilePopupController::signOut() {
    Show(FBConnectPanel, true);
    Show(signOutBtn, false);
    // Comes before the restart because C_ShowDetails picks its branch from the login state.
    ProfileHelper::Instance().logOut({});
    RestartDetails();
}

void ProfilePopupController::CloseScene() {
    if (auto* screens = ProfileHelper::screens()) screens->CloseTopPopup();
}

}  // namespace Vantu::Keyfall
