#pragma once
// The game in a World: the screen stack that opens the splash screen at its first frame, the game's
// scenes registered by name, the platform services and the player's profile beside it, and the menu
// music switched by each scene's music setting. Programs and flow tests install it the same way.
#include <memory>

#include "platform/core/World.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/GameStartupServices.h"

namespace Vantu::Keyfall {

class UiMusicControll;

// The game's screen stack: its first scene is the splash screen.
class GameSceneStack : public Platform::SceneStack {
public:
    static constexpr const char* FIRST_SCENE = "NewSplashScreen";

protected:
    void OnFirstSceneLoaded() override;
};

class GameScenes {
public:
    explicit GameScenes(Platform::World& world);
    // Takes every object of the World with it.
    ~GameScenes();
    GameScenes(const GameScenes&) = delete;
    GameScenes& operator=(const GameScenes&) = delete;

    GameSceneStack& stack() { return *stack_; }
    StartupServices& services() { return services_; }
    UiMusicControll& music() { return *music_; }

private:
    void Register();
    void OnMusic(const Platform::SceneMusic& music);

    Platform::World& world_;
    GameStartupServices services_;
    GameSceneStack* stack_ = nullptr;
    UiMusicControll* music_ = nullptr;
};

}  // namespace Vantu::Keyfall
