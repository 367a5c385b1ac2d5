#pragma once
// A framework popup with a message, an OK button and a close button. OK resumes the continue offer
// under it when there is one (the object tagged "ContinuePopup"), then closes; close tells the
// listeners of onSceneClose (true), then closes. Opened with a text as its data, it shows that text.
#include <functional>

#include "events/Signal.h"
#include "platform/scenes/SceneController.h"

namespace Platform {
class Label;
}

namespace Vantu::Keyfall {

class GeneralPopUpController : public Platform::SceneController {
public:
    static constexpr const char* CONTINUE_POPUP_TAG = "ContinuePopup";
    static inline Framework::Events::Signal<bool> onSceneClose;

    Platform::Label* lbMessage = nullptr;

    void OnClickOK();
    void closePopUp();

    void OnSet(const Platform::SceneData& data) override;
};

}  // namespace Vantu::Keyfall
