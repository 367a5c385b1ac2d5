#pragma once
// The small panel the social login shows on this machine before it answers: the player allows the
// game to read their name and picture, or refuses. The answer goes to the login that asked, once;
// the panel closes itself either way. A panel closed without an answer (its popup destroyed) refuses.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

class SocialConsentController : public Platform::Behaviour {
public:
    static constexpr const char* POPUP_NAME = "SocialConsent";

    Platform::Label* lbMessage = nullptr;
    std::function<void(bool allowed)> answer;

    // Opens the panel with `answer` for its buttons; without a popup layer that holds the panel the
    // login cannot ask anyone and is allowed at once, as the stand-in does in headless runs.
    static void Ask(std::function<void(bool allowed)> answer);

    void Allow() { Answer(true); }
    void Refuse() { Answer(false); }

protected:
    void OnDestroy() override;

private:
    void Answer(bool allowed);
};

}  // namespace Vantu::Keyfall
