/*
 * Turns scene numbers into names and drives the screen stack with them. Screen changes go through
 * OpenScene, which picks one of three routes: a delayed one for the game screen, an immediate one,
 * or an animated one. All three end in OnProgressChangeScene, where the current and previous
 * screens are recorded. The stack reports back through OnSceneOpened, which sets the menu bar.
 * Initialize must run first, since it fills the menu table and registers that listener.
 */
#include "meta/navigation/SceneManager.h"

#include <algorithm>

#include "content/audio/BackgroundMusicController.h"
#include "core/game/GameManager.h"
#include "events/Message.h"
#include "events/MessageBus.h"
#include "meta/navigation/PopupManager.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scenes/SceneStack.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

using Platform::SceneData;
using Platform::SceneKind;
using Platform::SceneStack;

Platform::SceneStack* SceneManager::Stack() const {
    SceneStack* stack = SceneStack::Instance();
    if (!stack) Platform::Log::Error("No screen stack: the scene manager cannot change scenes");
    return stack;
}

void SceneManager::Initialize() {
    // The table is static and emplace keeps an existing entry, so it is emptied first to let a
    // repeated call start afresh.
    menuStateByScene.clear();
    for (Scenes s : {Scenes::HomeUI, Scenes::SettingUI, Scenes::SongList, Scenes::AchievementListUI})
        menuStateByScene.emplace(std::string(ProjectConstants::ExtentionHelpers::GetName(s)),
                                 MainMenuState::ShowAll);
    for (Scenes s : {Scenes::MainGame, Scenes::JoinRoom})
        menuStateByScene.emplace(std::string(ProjectConstants::ExtentionHelpers::GetName(s)),
                                 MainMenuState::HideAll);
    // Calling this again with the same stack adds no second listener. With a different stack, the
    // old registration is dropped before the new one is stored.
    if (SceneStack* stack = Stack(); stack && stack != listeningTo_) {
        if (listeningTo_) listeningTo_->RemoveActivatedListener(listenToken_);
        listenToken_ = stack->AddActivatedListener([this](const std::string& name) { OnSceneOpened(name); });
        listeningTo_ = stack;
    }
    isShow = Platform::PlayerPrefs::GetInt(PLAYERPREF_SHOWRATING, 0) == 1;
}

void SceneManager::OnDestroy() {
    // The remembered stack is used only if it is still the live instance, because it may have gone
    // before this object does.
    if (listeningTo_ && SceneStack::Instance() == listeningTo_)
        listeningTo_->RemoveActivatedListener(listenToken_);
    listeningTo_ = nullptr;
    MonoSingleton<SceneManager>::OnDestroy();
}

// A request for the current screen does nothing. The game screen takes its own route whatever
// playAnm says.
void SceneManager::OpenScene(Scenes scene, SceneData data, bool playAnm) {
    if (scene == CurrentScene) return;
    if (scene == Scenes::MainGame) {
        StartCoroutine(C_OpenGame(scene, std::move(data)));
        return;
    }
    if (!playAnm) {
        OnProgressChangeScene(scene, std::move(data));
        return;
    }
    if (!canChangeScene) return;  // an animated change is under way: this one is dropped
    StartCoroutine(C_AnimatedChange(scene, std::move(data)));
}

Platform::Routine SceneManager::C_OpenGame(Scenes scene, SceneData data) {
    // Listeners hear of the song 0.3 seconds before the screen changes, so they can react while
    // the old screen is still up.
    Utils::MessageBus::Annouce(Utils::Message(Utils::MessageBusType::PlaySongAction));
    co_await Platform::WaitForSeconds(GAME_SCENE_DELAY);
    OnProgressChangeScene(scene, std::move(data));
}

Platform::Routine SceneManager::C_AnimatedChange(Scenes scene, SceneData data) {
    // Closes the gate that OpenScene checks. It opens again only after the change, so a second
    // animated request within the 0.12 seconds is dropped.
    canChangeScene = false;
    onSceneChange.Dispatch(scene);
    co_await Platform::WaitForSeconds(ANIMATED_CHANGE_DELAY);
    OnProgressChangeScene(scene, std::move(data));
    canChangeScene = true;
}

void SceneManager::OnProgressChangeScene(Scenes scene, SceneData data) {
    // Both fields are set before the stack opens the screen, because OnSceneOpened reads
    // CurrentScene to select the menu toggle.
    BeforeScene = CurrentScene;
    CurrentScene = scene;
    std::string_view name = ProjectConstants::ExtentionHelpers::GetName(scene);
    if (SceneStack* stack = Stack()) stack->Open(name, std::move(data), SceneKind::Screen);
    Utils::AnalyticsHelper::Instance().LogOpenScene(name);
    if (backgroundMusic) backgroundMusic->StopBGM(name);
    // BeforeScene is now the screen being left, so results reached from the two online screens are
    // not counted towards the rating prompt.
    if (scene == Scenes::ResultUI && BeforeScene != Scenes::JoinRoom && BeforeScene != Scenes::OnlineMainGame)
        StartCoroutine(C_CountEndGame());
}

Platform::Routine SceneManager::C_CountEndGame() {
    co_await Platform::WaitForSeconds(RATING_DELAY);
    CountEndGame();
}

void SceneManager::CountEndGame() {
    if (isShow) return;
    // Zero means the threshold is not settled yet. A configured value below 1 gives the default:
    // with 0 configured it becomes 5, and the fifth counted results screen stores the flag.
    if (ratingCondition == 0) {
        int32_t configured = 0;
        if (GameManager* gm = GameManager::InstanceOrNull(); gm && gm->GameConfigs())
            configured = gm->GameConfigs()->ratingCondition;
        ratingCondition = configured >= 1 ? configured : defaultRatingCondition;
    }
    ++countingEndGame;
    if (countingEndGame >= ratingCondition) {
        // Only the stored preference changes here; isShow keeps its value until Initialize reads
        // the preference again.
        Platform::PlayerPrefs::SetInt(PLAYERPREF_SHOWRATING, 1);
        Platform::PlayerPrefs::Save();
    }
}

// CurrentScene and BeforeScene stay as they are, so the screen under the popup still counts as the
// current one.
void SceneManager::OpenPopup(Scenes popup, SceneData data) {
    std::string_view name = ProjectConstants::ExtentionHelpers::GetName(popup);
    Utils::AnalyticsHelper::Instance().LogOpenScene(name);
    if (SceneStack* stack = Stack()) stack->Open(name, std::move(data), SceneKind::Popup);
}

void SceneManager::CloseScene() {
    if (SceneStack* stack = Stack()) stack->Close();
}

void SceneManager::SetLoadingVisible(bool isActive) {
    SceneStack* stack = Stack();
    if (!stack) return;
    if (isActive)
        stack->ShowLoading(LOADING_OPACITY, 0);
    else
        stack->HideLoading(false);
}

void SceneManager::OpenExitConfirmation() {
    if (PopupManager* popups = PopupManager::Instance()) {
        // The back key reaches the screen under every template popup, the quit confirmation too: a
        // second press answers the open confirmation (it closes) instead of stacking another.
        const auto& open = popups->popUpStack;
        const auto isQuit = [](const Platform::GameObject* p) {
            return p && p->name() == ToString(PopupName::QuitGamePopUp);
        };
        // When the confirmation lies under another popup neither branch runs: nothing closes and
        // no second confirmation is added.
        if (!open.empty() && isQuit(open.back()))
            popups->ClosePopup();
        else if (std::none_of(open.begin(), open.end(), isQuit))
            popups->ShowPopup(PopupName::QuitGamePopUp);
    } else
        Platform::Log::Error("No popup manager: the quit confirmation cannot open");
}

// Passing null unregisters the menu, after which OnSceneOpened leaves it alone.
void SceneManager::RegisterMenu(MainMenuBar* menu) {
    mainMenu = menu;
    isMenuReady = menu != nullptr;
}

void SceneManager::OnMenuHome() {
    if (mainMenu) mainMenu->ChangeToggleWhenOnline();
}

void SceneManager::LoadMenu() {
    // The menu is a layer of its own over the screens it serves.
    if (SceneStack* stack = Stack())
        stack->Open(ProjectConstants::ExtentionHelpers::GetName(Scenes::MainMenu), {},
                    SceneKind::AddedScreen);
}

void SceneManager::AddSceneChangeListener(Framework::Events::Signal<Scenes>::Callback listener) {
    onSceneChange.Connect(std::move(listener));
}

void SceneManager::RemoveSceneChangeListener(const Framework::Events::Signal<Scenes>::Callback& listener) {
    onSceneChange.Disconnect(listener);
}

void SceneManager::OnSceneOpened(const std::string& sceneName) {
    LastOpenSceneName = sceneName;
    if (!isMenuReady || !mainMenu) return;
    auto it = menuStateByScene.find(sceneName);
    // Scenes without an entry in the table leave the menu bar in its present state.
    if (it == menuStateByScene.end()) return;
    mainMenu->SetState(it->second);
    mainMenu->SelectToggle(CurrentScene);
}

}  // namespace Vantu::Keyfall
