#pragma once
// A countdown display: the seconds left in a label and a ring that fills from 0 to 1 over the whole
// duration. The label steps down once per step (8, 7, ... 0 for 8 s in steps of 1); when the last step
// is shown and the ring is full the completion runs, once. It counts in real frame time, so a game
// paused under it (time scale 0) does not stop it. Paused, it stays where it is until started again.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class CountdownView : public Platform::Behaviour {
public:
    Platform::Label* lbCountdown = nullptr;
    // The ring's segments in clockwise order; the first `fillAmount` of them are lit.
    std::vector<Platform::Image*> spriteCountdown;
    Platform::Color litColor = Platform::Color::white();
    Platform::Color unlitColor = Platform::Color::white();

    float currentCountdown = 0;
    float fillAmount = 0;

    void DoCountdown(float duration, float timePerStep, std::function<void()> OnComplete);
    void StopCountdown();
    void PauseCountDown();
    bool running() const { return running_; }

    // "8", "7.5": the seconds as the label shows them.
    static std::string SecondsText(float seconds);

protected:
    void Update() override;

private:
    void ShowFill();

    std::function<void()> onComplete_;
    float duration_ = 0;
    float timePerStep_ = 1;
    float elapsed_ = 0;
    int steps_ = 0;
    int stepsDone_ = 0;
    bool running_ = false;
};

}  // namespace Vantu::Keyfall
