#pragma once
// The no-internet popup: a panel over the dimmed screen saying the device has no connection, with a
// retry button. It is opened with the retry to run (a std::function<void()> as its data).
#include <functional>

#include "platform/scenes/SceneController.h"
#include "platform/scenes/SceneStack.h"

namespace Vantu::Keyfall {

class NoInternetPopupController : public Platform::SceneController {
public:
    void OnSet(const Platform::SceneData& data) override;
    // Closes the popup, then runs the retry it was opened with.
    void OnClickRetry();

private:
    std::function<void()> retry_;
};

class NoInternetPopup {
public:
    static constexpr const char* NAME = "noInternetPopup";
    static NoInternetPopupController* Build(Platform::SceneBuild& build);
};

}  // namespace Vantu::Keyfall
