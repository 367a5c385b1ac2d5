#pragma once
// The game in a World: the screen stack whose first scene is the splash screen, every scene and
// template popup of the screen catalogue registered by name, the platform services beside them, and the menu
// music switched by each scene's music setting. Programs and flow tests install it the same way.
#include "platform/core/World.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/GameStartupServices.h"

namespace Vantu::Keyfall {

class PopupManager;
class UiMusicControll;

class GameScenes {
public:
    explicit GameScenes(Platform::World& world);
    // Takes every object of the World with it.
    ~GameScenes();
    GameScenes(const GameScenes&) = delete;
    GameScenes& operator=(const GameScenes&) = delete;

    Platform::SceneStack& stack() { return *stack_; }
    PopupManager& popups() { return *popups_; }
    StartupServices& services() { return services_; }
    UiMusicControll& music() { return *music_; }

private:
    void Register();
    void OnMusic(const Platform::SceneMusic& music);

    Platform::World& world_;
    GameStartupServices services_;
    Platform::SceneStack* stack_ = nullptr;
    PopupManager* popups_ = nullptr;
    UiMusicControll* music_ = nullptr;
};

}  // namespace Vantu::Keyfall
