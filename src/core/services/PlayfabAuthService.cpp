/*
 * Logs the device in to the cloud backend and links a social account to that player. A successful
 * login stores the player's identifier in PlayfabManager, where the linking, the leaderboards and
 * the user data all read it, so login has to come before them. The result of a login goes out
 * through the two signals.
 */
#include "core/services/PlayfabAuthService.h"

#include "core/game/DeviceIdentifier.h"
#include "core/services/ISocialAuthService.h"
#include "core/services/PlatformServices.h"
#include "core/services/PlayfabManager.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/CloudBackend.h"

namespace Vantu::Framework::PlatformServices::AuthService {

using Platform::CloudBackend;
using Platform::Log;
using Platform::PlayerPrefs;

void PlayfabAuthService::Login() {
    CloudBackend* backend = CloudBackend::Current();
    if (!backend) {
        onLoginFailure.Dispatch("no cloud backend is installed");
        return;
    }
    std::weak_ptr<int> alive = alive_;
    backend->LoginWithDevice(
        Keyfall::DeviceIdentifier::Fetch(), true,
        [this, alive](const CloudBackend::LoginResult& result) {
            if (alive.expired()) return;
            // Set before the signal: PlatformServices answers it by making the user-data service,
            // whose constructor skips its first read when this is empty.
            Playfab::PlayfabManager::PlayfabId = result.playerId;
            onLoginSuccess.Dispatch();
            PlayerPrefs::SetInt("GuestLoggedIn", 1);
            PlayerPrefs::Save();
        },
        [this, alive](const std::string& message) {
            if (!alive.expired()) onLoginFailure.Dispatch(message);
        });
}

void PlayfabAuthService::LinkSocialAccount(ISocialAuthService& social) {
    CloudBackend* backend = CloudBackend::Current();
    if (!backend) return;
    const std::string& player = Playfab::PlayfabManager::PlayfabId;
    PlatformServices* services = PlatformServices::Instance();
    // With no live component the choice falls to the social network, the same as the flag's
    // default.
    bool facebook = !services || services->useFacebookServices;
    if (facebook) {
        backend->LinkSocial(
            player, "facebook", social.GetAuthToken(), true,
            [] {
                // Clears the guest mark that Login sets; both flags change together and one Save
                // stores them.
                PlayerPrefs::SetInt("FBLoggedIn", 1);
                PlayerPrefs::SetInt("GuestLoggedIn", 0);
                PlayerPrefs::Save();
                Log::Info("FB account linked");
            },
            [](const std::string& message) { Log::Error("FB account failed to link: " + message); });
    } else {
        // Neither answer changes anything: the games account is only a second way in.
        backend->LinkSocial(player, "games", social.GetAuthToken(), true, {}, {});
    }
}

}  // namespace Vantu::Framework::PlatformServices::AuthService
