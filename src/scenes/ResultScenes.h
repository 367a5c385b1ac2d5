#pragma once
// The results screen's place in the screen stack: registered by name with its music.
namespace Platform {
class SceneStack;
}

namespace Vantu::Keyfall {

class ResultScenes {
public:
    static void Register(Platform::SceneStack& stack);
};

}  // namespace Vantu::Keyfall
