#pragma once
// A headless World with the screen stack, the popup manager with the navigation's own popups, the
// scene manager initialised, and a plain scene for every screen a test opens (transitions off, so a
// change is done within the frame unless a test turns them on).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/MessageBus.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/ScreenCatalogue.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

namespace MuvraTest {

class NavigationTest : public HeadlessTest {
protected:
    using Scenes = Vantu::Keyfall::ProjectConstants::Scenes;

    void SetUp() override {
        Platform::PlayerPrefs::SetDirectory(data.path() / "prefs");
        Platform::PlayerPrefs::DeleteAll();
        Vantu::Utils::MessageBus::Instance().Initialize();
        stack = &world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
        stack->transitionSeconds = 0;
        for (Scenes s : {Scenes::HomeUI, Scenes::MainGame, Scenes::ResultUI, Scenes::NewResultUI,
                         Scenes::Landing, Scenes::Shop, Scenes::JoinRoom, Scenes::OnlineMainGame,
                         Scenes::SettingUI, Scenes::NewSplashScreen, Scenes::ChooseLanguagePopUp})
            stack->Register(std::string(Vantu::Keyfall::ProjectConstants::GetSceneName(s)), nullptr);
        popups = &Vantu::Keyfall::PopupManager::Create(world());
        Vantu::Keyfall::ScreenCatalogue::Install(
            stack, popups, {"MessageBoxPopup", "MessageInviteFriends", "AdsOverPopUp", "QuitGamePopUp"});
        scenes = &Vantu::Keyfall::SceneManager::Instance();
        scenes->Initialize();
        host.Step();
    }

    std::vector<std::string> Open() const { return stack->SceneNames(); }

    TempDirectory data;
    Platform::SceneStack* stack = nullptr;
    Vantu::Keyfall::PopupManager* popups = nullptr;
    Vantu::Keyfall::SceneManager* scenes = nullptr;
};

}  // namespace MuvraTest
