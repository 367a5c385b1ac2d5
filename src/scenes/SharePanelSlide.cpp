/*
 * Eases the sheet toward the height its animator's state asks for and switches it off once down.
 */
#include "scenes/SharePanelSlide.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/ui/RectTransform.h"

void SharePanelSlide::LateUpdate() {
    if (!animator || !sheet) return;
    const std::string& state = animator->currentState();
    const bool showing = state == "Showing" || state == "Shown";
    float target = showing ? shownY : hiddenY;
    float& y = sheet->anchoredPosition.y;
    // At 60 frames a second each step is 12 / 60 = 0.2 of the gap; the cap prevents overshooting.
    y += (target - y) * std::min(1.0f, Platform::Time::deltaTime() * speed);
    const bool down = !showing && std::abs(y - hiddenY) < 1;
    if (down) y = hiddenY;
    if (sheet->gameObject().activeSelf() == down) sheet->gameObject().SetActive(!down);
}
