#pragma once
// A headless World with the embedded cloud backend in a fresh folder, the social login and games
// sign-in stand-ins, a fixed device identifier and the platform services on an object of the scene.
#include <filesystem>
#include <functional>
#include <string>

#include "backends/local/LocalCloudBackend.h"
#include "backends/local/LocalGamesSignIn.h"
#include "backends/local/LocalSocialLogin.h"
#include "core/game/DeviceIdentifier.h"
#include "core/services/PlatformServices.h"
#include "core/services/PlayfabManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/CloudBackend.h"
#include "platform/services/SocialLogin.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

namespace MuvraTest {

class AccountsTest : public HeadlessTest {
protected:
    using PlatformServices = Vantu::Framework::PlatformServices::PlatformServices;

    AccountsTest() {
        Platform::PlayerPrefs::SetDirectory(folder.path() / "prefs");
        Vantu::Keyfall::DeviceIdentifier::SetProvider([this] { return deviceId; });
        Vantu::Framework::PlatformServices::Playfab::PlayfabManager::PlayfabId.clear();
        backend.clock = [this] { return serverNow; };
        Platform::CloudBackend::SetCurrent(&backend);
        social.AttachTo(backend);
        games.AttachTo(backend);
        Platform::SocialLogin::SetCurrent(&social);
        Platform::GamesSignIn::SetCurrent(&games);
    }
    ~AccountsTest() override {
        PlatformServices::PlayformServiceLoginSuccess.DisconnectAllListeners();
        PlatformServices::onFbLogin.DisconnectAllListeners();
        Platform::SocialLogin::SetCurrent(nullptr);
        Platform::GamesSignIn::SetCurrent(nullptr);
        Platform::CloudBackend::SetCurrent(nullptr);
        Vantu::Keyfall::DeviceIdentifier::SetProvider(nullptr);
        Vantu::Framework::PlatformServices::Playfab::PlayfabManager::PlayfabId.clear();
    }

    PlatformServices& services() {
        if (!services_)
            services_ = &world().CreateObject("PlatformServices").AddComponent<PlatformServices>();
        return *services_;
    }
    // Frames until nothing is waiting for an answer (at most `frames`).
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) host.Step();
    }
    const std::string& playerId() const {
        return Vantu::Framework::PlatformServices::Playfab::PlayfabManager::PlayfabId;
    }
    // The cloud's text of a key for a player, read straight from the store.
    std::string CloudValue(const std::string& player, const std::string& key) {
        Platform::CloudBackend::UserData data;
        std::string error;
        backend.store()->ReadUserData(player, {key}, data, error);
        auto it = data.find(key);
        return it == data.end() ? std::string() : it->second.value;
    }

    TempDirectory folder;
    std::string deviceId = "0123456789abcdef0123456789abcdef";
    double serverNow = 1'800'000'000;
    Platform::LocalCloudBackend backend{world(), folder.path() / "cloud"};
    Platform::LocalSocialLogin social{world()};
    Platform::LocalGamesSignIn games{world()};

private:
    PlatformServices* services_ = nullptr;
};

}  // namespace MuvraTest
