#pragma once
// The no-internet popup (a template popup): the device has no connection, with a retry button. The
// screen that shows it hands it the retry to run.
#include <functional>

#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class NoInternetPopupController : public Platform::Behaviour {
public:
    std::function<void()> onRetry;
    // Closes the popup, then runs the retry it was given.
    void OnClickRetry();
};

class NoInternetPopup {
public:
    static Platform::GameObject& Build(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
