/*
 * Sets up the objects that outlast a single scene and ties the game's scenes and popups together.
 * The constructor creates the music, the popup manager and the scene stack, then Register hands
 * the last two the builders for the screens. Splash and landing are registered here with
 * callbacks, so that those screens open others without knowing the managers. Scene changes come
 * back through OnMusic, which drives the menu music. The start-up services are a member lent out
 * by pointer, which fixes the order of destruction.
 */
#include "scenes/GameScenes.h"

#include "content/audio/BuiltInSounds.h"
#include "content/audio/UiMusicControll.h"
#include "core/services/PlatformServices.h"
#include "core/startup/FireBaseInitializer.h"
#include "core/startup/NewGameInitializer.h"
#include "meta/landing/LandingSceneController.h"
#include "meta/landing/NewSplashScreenController.h"
#include "meta/navigation/KeyfallSceneManager.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "platform/audio/AudioSource.h"
#include "scenes/AccountScenes.h"
#include "scenes/AdScenes.h"
#include "scenes/ForceUpdatePopup.h"
#include "scenes/HomeScenes.h"
#include "scenes/LandingScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/NavigationScenes.h"
#include "scenes/NoInternetPopup.h"
#include "scenes/ResultScenes.h"
#include "scenes/ShopScenes.h"
#include "scenes/SplashScreenScene.h"

namespace Vantu::Keyfall {

using namespace Platform;
using Scenes = ProjectConstants::Scenes;

namespace {
std::string NameOf(Scenes scene) {
    return std::string(ProjectConstants::GetSceneName(scene));
}
}  // namespace

GameScenes::GameScenes(World& world) : world_(world) {
    auto& root = world.CreateObject(NameOf(Scenes::ScenesManager));
    // The managers live on this one object, so it has to survive scene changes.
    world.DontDestroyOnLoad(&root);
    root.AddComponent<FireBaseInitializer>();
    // An instance that already exists is kept, so a second one is not added beside it.
    if (!Framework::PlatformServices::PlatformServices::Instance())
        root.AddComponent<Framework::PlatformServices::PlatformServices>();
    music_ = &root.AddComponent<UiMusicControll>();
    music_->backgroundMusicSource = &root.AddComponent<AudioSource>();
    music_->backgroundMusicClip = Utils::BuiltInSounds::LoadMenuMusic(world);
    popups_ = &PopupManager::Create(world);
    stack_ = &root.AddComponent<KeyfallSceneManager>();
    // The handler uses music_ and holds this object's address, so music_ must be set first and
    // this object must outlive the calls.
    stack_->musicHandler = [this](const SceneMusic& m) { OnMusic(m); };
    // Comes last because it dereferences both the stack and the popup manager.
    Register();
}

GameScenes::~GameScenes() {
    // The screens hold the start-up services this object owns: they go first, with every object of
    // the game in the World.
    while (!world_.roots().empty()) world_.DestroyImmediate(world_.roots().back().get());
    services_.DisconnectLoginSuccess();
}

// The menu music follows the scene that became active: the splash and landing screens ask for it, the
// game screen for silence.
void GameScenes::OnMusic(const SceneMusic& m) {
    // Any other mode falls through both tests and leaves the current music as it is.
    if (m.mode == SceneMusic::Mode::Play)
        music_->PlayBGM(m.track);
    else if (m.mode == SceneMusic::Mode::Stop)
        music_->StopBGM(NameOf(Scenes::MainGame));
}

void GameScenes::Register() {
    NavigationScenes::RegisterScenes(*stack_);
    NavigationScenes::RegisterPopups(*popups_);
    AccountScenes::RegisterPopups(*popups_);
    HomeScenes::Register(*popups_);
    ShopScenes::Register(*stack_, *popups_);
    AdScenes::Register(*stack_, *popups_);
    MainGameScene::Register(*stack_, *popups_);
    // The key is the enum's own text, the same text the splash screen's check below compares with
    // a popup's name.
    popups_->allPopUps.push_back({std::string(ToString(PopupName::noInternetPopup)), NoInternetPopup::Build});
    popups_->allPopUps.push_back({std::string(ToString(PopupName::ForceUpdate)), ForceUpdatePopup::Build});
    ResultScenes::Register(*stack_);

    stack_->Register(
        NameOf(Scenes::NewSplashScreen),
        [this](SceneBuild& build) -> SceneController* {
            auto* splash = SplashScreenScene::Build(build);
            // The splash screen and its initializer share this one set of services. They get its
            // address, not ownership.
            splash->services = &services_;
            splash->GameInitializer->SetServices(&services_);
            splash->navigation.openLanding = [] {
                SceneManager::Instance().OpenScene(Scenes::Landing, {}, false);
            };
            splash->navigation.isNoInternetPopupOpen = [this] {
                // The whole stack is searched, so the popup is found even when another one lies
                // over it.
                for (auto* popup : popups_->popUpStack)
                    if (popup->name() == ToString(PopupName::noInternetPopup)) return true;
                return false;
            };
            splash->navigation.showNoInternetPopup = [this, splash] {
                popups_->ShowPopup(PopupName::noInternetPopup);
                // The popup must be shown first, as the retry hook is put on whatever is current
                // afterwards. If there is no current popup, or it has no such controller, no hook
                // is set.
                if (auto* shown = popups_->CurrentPopUp())
                    if (auto* popup = shown->GetComponentInChildren<NoInternetPopupController>(true))
                        popup->onRetry = [splash] { splash->RetryAfterNoInternet(); };
            };
            return splash;
        },
        SceneMusic::Play(NewSplashScreenController::BACKGROUND_MUSIC));
    stack_->Register(
        NameOf(Scenes::Landing),
        [this](SceneBuild& build) -> SceneController* {
            auto* landing = LandingScene::Build(build);
            // Set each time the landing scene is built, so the music refers to the newest
            // controller.
            music_->LandindSceneController = landing;
            landing->openExitConfirmation = [] { SceneManager::Instance().OpenExitConfirmation(); };
            landing->openLeaderboardPopup = [this] { popups_->ShowPopup(PopupName::LeaderBoardPopup); };
            return landing;
        },
        SceneMusic::Play(LandingSceneController::BACKGROUND_MUSIC));
}

}  // namespace Vantu::Keyfall
