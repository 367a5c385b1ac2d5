#include "scenes/SharePanelSlide.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/ui/RectTransform.h"

void SharePanelSlide::LateUpdate() {
    if (!animator) return;
    auto* rect = gameObject().GetComponent<Platform::RectTransform>();
    if (!rect) return;
    const std::string& state = animator->currentState();
    float target = state == "Showing" || state == "Shown" ? shownY : hiddenY;
    float& y = rect->anchoredPosition.y;
    y += (target - y) * std::min(1.0f, Platform::Time::deltaTime() * speed);
}
