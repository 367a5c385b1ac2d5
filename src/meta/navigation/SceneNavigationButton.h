#pragma once
// A button that opens a screen (`navigateTo`, with the animated change) and plays its tab animation
// when the shop opens itself as its screen. Everything listening to OnClickNavigationButton hears of
// a navigation before it happens. Going online needs the configured diamonds: with fewer, a message
// box says so instead. The diamonds are the player record's.

#include "events/Signal.h"
#include "meta/navigation/ProjectConstants.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class Animator;
}

namespace Vantu::Keyfall {

class SceneNavigationButton : public Platform::Behaviour {
public:
    static constexpr const char* TAB_TRIGGER = "select";

    ProjectConstants::Scenes navigateTo = ProjectConstants::Scenes::HomeUI;
    Platform::Animator* tabAnimation = nullptr;  // found on the same object when it starts
    static inline Framework::Events::Signal<> OnClickNavigationButton;

    void OnClick() { NavigateToSpecifiedScene(); }
    void NavigateToSpecifiedScene();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOpenShopScreen();
};

}  // namespace Vantu::Keyfall
