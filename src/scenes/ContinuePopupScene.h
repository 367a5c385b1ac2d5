#pragma once
// Scene data of the continue offer (the template popup "ContinuePopup", tagged "ContinuePopup"): the
// title, the countdown's ring with the seconds in its middle, the next star or crown to win, the
// cheering message, and the continue button (by video, or with diamonds and the price) over the
// decline button.
namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class ContinuePopupScene {
public:
    static constexpr int RING_SEGMENTS = 32;

    static Platform::GameObject& Build(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
