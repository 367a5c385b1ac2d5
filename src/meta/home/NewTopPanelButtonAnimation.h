#pragma once
// A tab button of the landing screen: the open page's button shows its label full size in white with
// its bar and glow; the others shrink their label a little and take their own colour back.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewTopPanelButtonAnimation : public Platform::Behaviour {
public:
    static constexpr float SELECTED_SCALE = 1.0f;
    static constexpr float IDLE_SCALE = 0.8f;
    static constexpr float DURATION = 0.1f;

    int32_t id = 0;
    Platform::Label* tabLbl = nullptr;
    Platform::GameObject* bar = nullptr;
    Platform::GameObject* glowBase = nullptr;
    Platform::Color tempColor{};
    // Told the id of the button just highlighted.
    static inline std::function<void(int32_t)> OnComplete;

    // This button is highlighted: every other enabled button lets go.
    void OnTabElementClick();
    // Highlights this button when `selectedId` is its id, lets it go otherwise.
    void Select(int32_t selectedId);
    bool selected() const { return selected_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<NewTopPanelButtonAnimation*>& Enabled();
    bool selected_ = false;
};

}  // namespace Vantu::Keyfall
