#include "scenes/SharePanelSlide.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"

void SharePanelSlide::LateUpdate() {
    if (!animator) return;
    const std::string& state = animator->currentState();
    float target = state == "Showing" || state == "Shown" ? shownY : hiddenY;
    Platform::Vector3 p = transform().localPosition();
    p.y += (target - p.y) * std::min(1.0f, Platform::Time::deltaTime() * speed);
    transform().SetLocalPosition(p);
}
