#include "desktop/PlayerServices.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/game/GameManager.h"
#include "core/game/StaticDataManager.h"
#include "core/profile/ProfileHelper.h"
#include "core/services/FirebaseRemoteConfig.h"
#include "core/services/PlatformServices.h"
#include "core/services/PlayfabManager.h"
#include "economy/EconomyKeepers.h"
#include "economy/HighScoreManager.h"
#include "economy/LivesManager.h"
#include "events/MessageBus.h"
#include "meta/account/SocialConsentController.h"
#include "meta/navigation/PopupManager.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "reporting/push/FirebaseCloudMessaging.h"

namespace Backends {

using Platform::Log;
using Vantu::Framework::PlatformServices::FirebaseRemoteConfig;
using Vantu::Framework::PlatformServices::PlatformServices;
using Vantu::Keyfall::ProfileHelper;

namespace {
// The stand-in social providers' key, shared with the cloud service (muvra-cloud --provider-key), read
// from the file MUVRA_CLOUD_PROVIDER_KEY_FILE names; empty without one.
std::string ProviderKey() {
    const char* file = std::getenv("MUVRA_CLOUD_PROVIDER_KEY_FILE");
    if (!file || !*file) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

PlayerServices::PlayerServices(Platform::World& world, const std::filesystem::path& dataDir, bool login,
                               const std::string& cloudUrl)
    : world_(world),
      backend_(world, dataDir / Platform::LocalCloudBackend::FOLDER_NAME),
      social_(world),
      games_(world),
      remote_(world) {
    if (!backend_.ok()) Log::Warning("The cloud backend is not available: " + backend_.openError());
    backend_.clock = [ahead = serverAhead_] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count() + ahead->load();
    };
    std::string url = cloudUrl;
    if (url.empty()) {
        // The configuration says where the cloud is; the bus first, as for every record.
        auto& bus = Vantu::Utils::MessageBus::Instance();
        if (!bus.IsInitialized()) bus.Initialize();
        auto& manager = Vantu::Keyfall::GameManager::Instance();
        if (!manager.GameConfigs()) manager.LoadGameConfigDataFromLocal();
        if (auto* configs = manager.GameConfigs()) url = configs->cloudURL;
    }
    Platform::CloudBackend* chosen = &backend_;
#ifdef __EMSCRIPTEN__
    // The page has no HTTP backend of the cloud yet (the service's client is written over curl).
    if (!url.empty())
        Log::Warning("The page keeps the player on this device; the cloud at " + url + " is not used");
#else
    if (!url.empty()) {
        service_ = std::make_unique<Platform::HttpCloudBackend>(world, url, ProviderKey());
        chosen = service_.get();
        Log::Info("The player is kept by the cloud service at " + url);
    }
#endif
    Platform::CloudBackend::SetCurrent(chosen);
    social_.AttachTo(*chosen);
    games_.AttachTo(*chosen);
    Platform::SocialLogin::SetCurrent(&social_);
    Platform::GamesSignIn::SetCurrent(&games_);
    Platform::RemoteSettings::SetCurrent(&remote_);
    Vantu::Keyfall::EconomyKeepers::Install();
    ProfileHelper::SetScreens(this);
    Begin(login);
}

// The members outlive this body, so the pointers to them are withdrawn while still valid. Each
// check leaves alone a service that has since been replaced by another.
PlayerServices::~PlayerServices() {
    if (ProfileHelper::screens() == this) ProfileHelper::SetScreens(nullptr);
    Vantu::Keyfall::EconomyKeepers::Uninstall();
    if (Platform::RemoteSettings::Current() == &remote_) Platform::RemoteSettings::SetCurrent(nullptr);
    if (Platform::SocialLogin::Current() == &social_) Platform::SocialLogin::SetCurrent(nullptr);
    if (Platform::GamesSignIn::Current() == &games_) Platform::GamesSignIn::SetCurrent(nullptr);
}

// Sets up the bus, the game configuration and the platform components in any case; `login` decides
// only whether the profile work below them happens here.
void PlayerServices::Begin(bool login) {
    // Hearts and diamonds are announced on the bus: it must run before the record is touched.
    auto& bus = Vantu::Utils::MessageBus::Instance();
    if (!bus.IsInitialized()) bus.Initialize();
    auto& manager = Vantu::Keyfall::GameManager::Instance();
    if (!manager.GameConfigs()) manager.LoadGameConfigDataFromLocal();
    auto& objects = world_.CreateObject("PlatformServices");
    world_.DontDestroyOnLoad(&objects);
    auto& services = objects.AddComponent<PlatformServices>();
    objects.AddComponent<FirebaseRemoteConfig>();
    // Push registration announces the service's readiness, which the remote settings wait for. Where no
    // push service is installed (or it cannot start) nothing would announce it: the readiness is now.
    auto& push = objects.AddComponent<Vantu::Keyfall::FirebaseCloudMessaging>();
    if (!push.isFirebaseInitialized)
        Vantu::Keyfall::FirebaseCloudMessaging::OnFirebaseSdkIntialized.Dispatch();

    // Without a login ready_ stays false on this object, since only the load callback below sets
    // it; WaitUntilReady is meant for the login case.
    if (!login) return;
    ProfileHelper::Instance().Initialize({});
    // Success and failure both lead here, and a failed guest login can arrive through the failure
    // event as well as the login callback. started_ lets only the first through, so the record is
    // loaded once.
    auto start = [this] {
        if (started_) return;
        started_ = true;
        ProfileHelper::Instance().InitializeUserData([this](bool success) {
            // The keepers start only on a loaded record, but ready_ is set either way, so a failed
            // load does not keep the caller waiting.
            if (success)
                if (auto* keepers = ProfileHelper::keepers()) keepers->InitializeKeepers();
            ready_ = true;
        });
    };
    // A failed login leaves the record to the device: the start goes on without the cloud.
    if (Platform::PlayerPrefs::GetInt("FBLoggedIn") == 1) {
        services.LoginwithFB([start](bool) { start(); });
        return;
    }
    Vantu::Keyfall::StaticDataManager::isGuestLogin = true;
    loginFailed_ = Vantu::Framework::Events::Delegate<void(std::string)>::FromCallable(
        [start](std::string) { start(); });
    // Connected before the login is requested, so a failure reported during that call is not
    // missed.
    services.GetService<Vantu::Framework::PlatformServices::AuthService::IAuthService>()
        ->onLoginFailure.Connect(loginFailed_);
    services.LoginWithAuthService([start](bool) { start(); });
}

// ready_ is tested before each step, so a record that is already ready costs no frame. A step
// returning false ends the wait early.
bool PlayerServices::WaitUntilReady(const std::function<bool()>& step, int maxFrames) {
    for (int i = 0; i < maxFrames && !ready_; ++i)
        if (!step()) break;
    if (!ready_) Log::Warning("The player's record is not ready yet");
    return ready_;
}

// The check comes before the deduction, so a refused run leaves the count untouched.
bool PlayerServices::SpendHeart() {
    auto& lives = Vantu::Utils::LivesManager::Instance();
    if (!lives.CanPlaySong()) return false;
    lives.ReduceLife();
    return true;
}

// Uses InstanceOrNull so that asking for the time does not create the manager; with no manager or
// no countdown the answer is 0.
int PlayerServices::SecondsToNextHeart() const {
    auto* lives = Vantu::Utils::LivesManager::InstanceOrNull();
    return lives && lives->isCountingDown ? lives->secondsRemaining : 0;
}

void PlayerServices::RunEnded(const std::string& storeID, int score, int starSteps) {
    auto& best = Vantu::Keyfall::HighScoreManager::Instance();
    using Vantu::Keyfall::ScoreType;
    // Stars and crowns count only with a new best score, as on the results screen.
    if (best.UpdateHighScore(storeID, score, ScoreType::Score)) {
        // The first three steps are stars and those beyond are crowns: 5 gives 3 stars and 2
        // crowns, 2 gives 2 stars and no crown. A negative value gives neither, and zeros are not
        // recorded.
        int stars = std::clamp(starSteps, 0, 3), crowns = std::max(starSteps - 3, 0);
        if (crowns > 0) best.UpdateHighScore(storeID, crowns, ScoreType::Crown);
        if (stars > 0) best.UpdateHighScore(storeID, stars, ScoreType::Star);
    }
    // Pushed after every run, even one that did not beat the best score.
    ProfileHelper::Instance().PushUserData(true);
}

void PlayerServices::AskSocialConsent() {
    // The panel receives the decision callback itself, so the social login gets its answer when
    // that is called, not when Ask returns.
    social_.askConsent = [](std::function<void(bool)> decide) {
        Vantu::Keyfall::SocialConsentController::Ask(std::move(decide));
    };
}

bool PlayerServices::OpenPopup(const std::string& name) {
    // Where the game's screens run, the popup manager shows the popup; a program without screens (a single
    // song) cannot, and the profile settles by itself.
    auto* popups = Vantu::Keyfall::PopupManager::Instance();
    // A popup that is listed but has no build function counts as unknown, and the caller gets
    // false just as when no manager exists.
    const bool known = popups && std::any_of(popups->allPopUps.begin(), popups->allPopUps.end(),
                                             [&name](const auto& t) { return t.name == name && t.build; });
    if (!known) {
        Log::Info("popup " + name + " is not shown by this program");
        return false;
    }
    popups->ShowPopup(name);
    return true;
}

void PlayerServices::CloseTopPopup() {
    if (auto* popups = Vantu::Keyfall::PopupManager::Instance()) popups->ClosePopup();
}

// The moves add up: 3600 followed by 86400 leaves the backend's clock 90000 seconds ahead.
void PlayerServices::MoveServerClock(double seconds) {
    serverAhead_->store(serverAhead_->load() + seconds);
}

}  // namespace Backends
