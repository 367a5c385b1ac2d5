#include "scenes/GameScenes.h"

#include "content/audio/BuiltInSounds.h"
#include "content/audio/UiMusicControll.h"
#include "core/profile/ProfileHelper.h"
#include "core/services/PlatformServices.h"
#include "core/startup/FireBaseInitializer.h"
#include "core/startup/NewGameInitializer.h"
#include "meta/landing/LandingSceneController.h"
#include "meta/landing/NewSplashScreenController.h"
#include "platform/audio/AudioSource.h"
#include "scenes/LandingScene.h"
#include "scenes/NoInternetPopup.h"
#include "scenes/SplashScreenScene.h"

namespace Vantu::Keyfall {

using namespace Platform;

void GameSceneStack::OnFirstSceneLoaded() {
    Open(FIRST_SCENE, {}, SceneKind::Screen);
}

GameScenes::GameScenes(World& world) : world_(world) {
    auto& root = world.CreateObject("ScenesManager");
    world.DontDestroyOnLoad(&root);
    root.AddComponent<FireBaseInitializer>();
    root.AddComponent<Framework::PlatformServices::PlatformServices>();
    music_ = &root.AddComponent<UiMusicControll>();
    music_->backgroundMusicSource = &root.AddComponent<AudioSource>();
    music_->backgroundMusicClip = Utils::BuiltInSounds::LoadMenuMusic(world);
    stack_ = &root.AddComponent<GameSceneStack>();
    stack_->musicHandler = [this](const SceneMusic& m) { OnMusic(m); };
    Register();
}

GameScenes::~GameScenes() {
    // The screens hold the start-up services this object owns: they go first, with every object of
    // the game in the World.
    while (!world_.roots().empty()) world_.DestroyImmediate(world_.roots().back().get());
    services_.DisconnectLoginSuccess();
}

void GameScenes::OnMusic(const SceneMusic& m) {
    if (m.mode == SceneMusic::Mode::Play)
        music_->PlayBGM(m.track);
    else if (m.mode == SceneMusic::Mode::Stop)
        music_->StopBGM("MainGame");
}

void GameScenes::Register() {
    stack_->Register(
        GameSceneStack::FIRST_SCENE,
        [this](SceneBuild& build) -> SceneController* {
            auto* splash = SplashScreenScene::Build(build);
            splash->services = &services_;
            splash->GameInitializer->SetServices(&services_);
            splash->navigation.openLanding = [this] { stack_->Open("Landing", {}, SceneKind::Screen); };
            splash->navigation.isNoInternetPopupOpen = [this] {
                return stack_->Find(NoInternetPopup::NAME) != nullptr;
            };
            splash->navigation.showNoInternetPopup = [this, splash] {
                std::function<void()> retry = [splash] { splash->RetryAfterNoInternet(); };
                stack_->Open(NoInternetPopup::NAME, retry, SceneKind::Popup);
            };
            return splash;
        },
        SceneMusic::Play(NewSplashScreenController::BACKGROUND_MUSIC));
    stack_->Register(
        "Landing",
        [this](SceneBuild& build) -> SceneController* {
            auto* landing = LandingScene::Build(build);
            music_->LandindSceneController = landing;
            landing->openExitConfirmation = [] {};
            return landing;
        },
        SceneMusic::Play(LandingSceneController::BACKGROUND_MUSIC));
    stack_->Register(NoInternetPopup::NAME,
                     [](SceneBuild& build) -> SceneController* { return NoInternetPopup::Build(build); });
}

}  // namespace Vantu::Keyfall
