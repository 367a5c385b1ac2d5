/*
 * Keeps one invisible, full-screen canvas alive for a short time. Hold creates it or prolongs the
 * one already there, and Update counts it down and destroys it.
 */
#include "meta/navigation/TouchShield.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Look.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"

namespace Vantu::Keyfall {

TouchShield& TouchShield::Hold(Platform::World& world, float seconds) {
    if (auto* open = world.Find(OBJECT_NAME))
        if (auto* shield = open->GetComponent<TouchShield>()) {
            // The longer time wins: with 0.3 seconds left, asking for 0.5 gives 0.5, while asking
            // for 0.1 keeps 0.3.
            shield->secondsLeft_ = std::max(shield->secondsLeft_, seconds);
            return *shield;
        }
    auto& root = Platform::UICanvas::Create(world, OBJECT_NAME, SORTING_ORDER);
    world.DontDestroyOnLoad(&root.gameObject());
    root.Child("shield")
        .Anchored(Platform::Anchor::Stretch)
        .With<Platform::Image>(Platform::Look{"white", Platform::Color::white().WithAlpha(0), true});
    // The component sits on the canvas root, so destroying its object removes the image too.
    auto& shield = root.gameObject().AddComponent<TouchShield>();
    shield.secondsLeft_ = seconds;
    root.Get<Platform::UICanvas>().LayOut();
    return shield;
}

void TouchShield::Update() {
    secondsLeft_ -= world().time().unscaledDeltaTime;
    if (secondsLeft_ <= 0) world().Destroy(&gameObject());
}

}  // namespace Vantu::Keyfall
