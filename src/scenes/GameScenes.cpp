#include "scenes/GameScenes.h"

#include "content/audio/BuiltInSounds.h"
#include "content/audio/UiMusicControll.h"
#include "core/services/PlatformServices.h"
#include "core/startup/FireBaseInitializer.h"
#include "core/startup/NewGameInitializer.h"
#include "meta/navigation/KeyfallSceneManager.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/audio/AudioSource.h"
#include "scenes/ScreenCatalogue.h"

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

// Every screen and popup comes from the one catalogue.
void GameScenes::Register() {
    ScreenCatalogue::Install(*stack_, *popups_, {popups_, music_, &services_});
}

}  // namespace Vantu::Keyfall
