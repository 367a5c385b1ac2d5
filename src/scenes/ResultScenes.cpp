/*
 * Ties the results screen's scene name to its builder and its background music; the stack gets the
 * builder as a callback, which passes its SceneBuild on and returns the screen's controller.
 */
#include "scenes/ResultScenes.h"

#include <string>

#include "meta/navigation/ProjectConstants.h"
#include "meta/results/NewResultSceneController.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/ResultScene.h"

namespace Vantu::Keyfall {

void ResultScenes::Register(Platform::SceneStack& stack) {
    stack.Register(
        std::string(ProjectConstants::GetSceneName(ProjectConstants::Scenes::NewResultUI)),
        [](Platform::SceneBuild& build) -> Platform::SceneController* { return ResultScene::Build(build); },
        Platform::SceneMusic::Play(NewResultSceneController::BACKGROUND_MUSIC));
}

}  // namespace Vantu::Keyfall
