#pragma once
// Scene data of the rating popup "RatePopUp": five stars, the thanks under them, the feedback options
// and the send button that comes in when one is ticked.
namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class RatingScene {
public:
    static Platform::GameObject& BuildPopup(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
