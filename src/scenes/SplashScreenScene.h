#pragma once
// The first screen's objects: the logo, the login buttons, the loading indicator and progress bar,
// the message with its retry button and the language choice, each named after the controller's field
// that holds it.
#include "platform/scenes/SceneStack.h"

namespace Vantu::Keyfall {

class NewSplashScreenController;
class NewGameInitializer;

class SplashScreenScene {
public:
    // Builds the screen under the scene's root and returns its controller, with the start-up pipeline
    // on the same screen.
    static NewSplashScreenController* Build(Platform::SceneBuild& build);
};

}  // namespace Vantu::Keyfall
