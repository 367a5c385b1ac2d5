#pragma once
// The game's screen stack: when the framework has loaded its first scene it opens the splash screen.
#include "platform/scenes/SceneStack.h"

namespace Vantu::Keyfall {

class KeyfallSceneManager : public Platform::SceneStack {
protected:
    void OnFirstSceneLoaded() override;
};

}  // namespace Vantu::Keyfall
