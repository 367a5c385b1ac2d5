/*
 * Lets the base stack finish its own first-scene step, then opens the splash screen through
 * SceneManager.
 */
#include "meta/navigation/KeyfallSceneManager.h"

#include "meta/navigation/SceneManager.h"

namespace Vantu::Keyfall {

void KeyfallSceneManager::OnFirstSceneLoaded() {
    SceneStack::OnFirstSceneLoaded();
    SceneManager::Instance().OpenScene(ProjectConstants::Scenes::NewSplashScreen, {}, false);
}

}  // namespace Vantu::Keyfall
