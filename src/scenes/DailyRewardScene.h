#pragma once
// Scene data of the daily reward popup: a gift badge, the title and the seven days, the seventh as a
// wide card at the bottom. Each day shows its diamonds and hearts, today's a claim button.
namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class DailyRewardScene {
public:
    static constexpr float DAY_WIDTH = 240;
    static constexpr float DAY_HEIGHT = 300;
    static constexpr float DAY_GAP = 20;
    static Platform::GameObject& BuildPopup(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
