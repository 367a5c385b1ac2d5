#pragma once
// The game's front to the screen stack: opens the game's screens and framework popups by their
// ProjectConstants::Scenes value, closes the top scene, shows the loading overlay, tells listeners
// which screen an animated change is about to open, keeps the current and the previous screen, stops
// the menu music for the game screen, counts results screens for the rating prompt, and opens the
// quit confirmation.
//
//   SceneManager::Instance().Initialize();                          // once, by the start-up
//   SceneManager::Instance().OpenScene(Scenes::Landing);
//   SceneManager::Instance().OpenPopup(Scenes::MessageBoxPopup, MessageBoxDataModel(...));
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "events/Signal.h"
#include "meta/navigation/MainMenuBar.h"
#include "meta/navigation/MainMenuState.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/core/MonoSingleton.h"
#include "platform/core/Routine.h"
#include "platform/scenes/SceneData.h"

namespace Platform {
class SceneStack;
}

namespace Vantu::Keyfall {

class BackgroundMusicController;

class SceneManager : public Platform::MonoSingleton<SceneManager> {
public:
    using Scenes = ProjectConstants::Scenes;

    static constexpr const char* PLAYERPREF_SHOWRATING = "showRatingInGame";
    static constexpr float GAME_SCENE_DELAY = 0.3f;
    static constexpr float ANIMATED_CHANGE_DELAY = 0.12f;
    static constexpr float RATING_DELAY = 1.5f;
    static constexpr float LOADING_OPACITY = 0.6f;

    Scenes CurrentScene = Scenes::ScenesManager;
    Scenes BeforeScene = Scenes::ScenesManager;
    MainMenuBar* mainMenu = nullptr;
    bool isMenuReady = false;
    int32_t countingEndGame = 0;
    int32_t ratingCondition = 0;
    int32_t defaultRatingCondition = 5;
    bool isShow = false;
    bool canChangeScene = true;
    Framework::Events::Signal<Scenes> onSceneChange;
    std::string LastOpenSceneName;
    static inline std::map<std::string, MainMenuState, std::less<>> menuStateByScene;
    // The menu music, told of every screen change (it stops for the game screen); may be empty.
    BackgroundMusicController* backgroundMusic = nullptr;

    void Initialize();
    void OpenScene(Scenes scene, Platform::SceneData data = {}, bool playAnm = false);
    void OpenPopup(Scenes popup, Platform::SceneData data = {});
    void CloseScene();
    void SetLoadingVisible(bool isActive);
    void OpenExitConfirmation();
    void RegisterMenu(MainMenuBar* menu);
    void OnMenuHome();
    void LoadMenu();
    void AddSceneChangeListener(Framework::Events::Signal<Scenes>::Callback listener);
    void RemoveSceneChangeListener(const Framework::Events::Signal<Scenes>::Callback& listener);

    // The framework's notice that a scene became active.
    void OnSceneOpened(const std::string& sceneName);

protected:
    void OnDestroy() override;

private:
    void OnProgressChangeScene(Scenes scene, Platform::SceneData data);
    Platform::Routine C_OpenGame(Scenes scene, Platform::SceneData data);
    Platform::Routine C_AnimatedChange(Scenes scene, Platform::SceneData data);
    Platform::Routine C_CountEndGame();
    void CountEndGame();
    Platform::SceneStack* Stack() const;

    Platform::SceneStack* listeningTo_ = nullptr;
    int listenToken_ = 0;
};

}  // namespace Vantu::Keyfall
