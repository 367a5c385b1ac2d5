/*
 * Counts unscaled frame time and shows it as a stepping label and a filling ring. DoCountdown
 * resets the whole state, then Update advances elapsed_, from which both displays follow, and
 * finally runs the completion. Pausing and stopping both just lower running_, and the next
 * DoCountdown begins from the full duration.
 */
#include "meta/continue/CountdownView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

std::string CountdownView::SecondsText(float seconds) {
    const float whole = std::round(seconds);
    // The tolerance hides float drift from repeated subtraction: 6.99999 shows as "7".
    if (std::fabs(seconds - whole) < 1e-4f) return std::to_string(static_cast<int>(whole));
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

void CountdownView::DoCountdown(float duration, float timePerStep, std::function<void()> OnComplete) {
    PauseCountDown();
    onComplete_ = std::move(OnComplete);
    duration_ = std::max(0.0f, duration);
    timePerStep_ = timePerStep > 0 ? timePerStep : 1;
    // A partial step counts as a whole one: 2.5 s in steps of 1 makes 3. The small subtraction
    // keeps a quotient just above 8 from becoming 9.
    steps_ = static_cast<int>(std::ceil(duration_ / timePerStep_ - 1e-4f));
    stepsDone_ = 0;
    elapsed_ = 0;
    currentCountdown = duration_;
    gameObject().SetActive(true);
    if (lbCountdown) lbCountdown->SetText(SecondsText(currentCountdown));
    fillAmount = 0;
    ShowFill();
    running_ = true;
}

void CountdownView::StopCountdown() {
    running_ = false;
}

void CountdownView::PauseCountDown() {
    running_ = false;
}

void CountdownView::Update() {
    if (!running_) return;
    elapsed_ += world().time().unscaledDeltaTime;
    fillAmount = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    ShowFill();
    // A long frame may cross several steps: 2.3 s at once takes the label from 8 to 6.
    while (stepsDone_ < steps_ && elapsed_ + 1e-4f >= (stepsDone_ + 1) * timePerStep_) {
        ++stepsDone_;
        currentCountdown -= timePerStep_;
        if (lbCountdown) lbCountdown->SetText(SecondsText(std::max(0.0f, currentCountdown)));
    }
    // Both are needed: with 2.5 s in steps of 1 the ring is full at 2.5 s, but the last step falls
    // at 3 s.
    if (stepsDone_ >= steps_ && fillAmount >= 1.0f) {
        running_ = false;
        // Taken first: the completion may start another countdown on this view.
        auto done = std::move(onComplete_);
        onComplete_ = nullptr;
        if (done) done();
    }
}

void CountdownView::ShowFill() {
    const auto n = spriteCountdown.size();
    const auto lit = static_cast<size_t>(std::lround(fillAmount * static_cast<float>(n)));
    for (size_t i = 0; i < n; ++i)
        if (spriteCountdown[i]) spriteCountdown[i]->color = i < lit ? litColor : unlitColor;
}

}  // namespace Vantu::Keyfall
