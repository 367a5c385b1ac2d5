#pragma once
// The tutorial over the first runs (template popup "TutorialPopup"): two pages, "next" then "done",
// and a box to tick against seeing it again. Judging touches waits until it closes: the game screen
// listens to OnTutorialClose and only then starts the run.
#include "events/Signal.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
}

namespace Vantu::Keyfall {

class TutorialPopup : public Platform::Behaviour {
public:
    static inline Framework::Events::Signal<> OnTutorialClose;

    Platform::GameObject* page1 = nullptr;
    Platform::GameObject* page2 = nullptr;
    Platform::GameObject* checkMark = nullptr;

    void OnStepOneComplete();
    void OnStepTwoComplete();
    void ClickOnDontShowAgain();

protected:
    void Start() override;
};

}  // namespace Vantu::Keyfall
