/*
 * Lets tab buttons act as a group through one shared list of enabled buttons: a click runs Select
 * on every listed button, and each compares the clicked id with its own.
 */
#include "meta/home/NewTopPanelButtonAnimation.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

std::vector<NewTopPanelButtonAnimation*>& NewTopPanelButtonAnimation::Enabled() {
    static std::vector<NewTopPanelButtonAnimation*> buttons;
    return buttons;
}

void NewTopPanelButtonAnimation::OnEnable() {
    // The label's own colour, while it is not showing the highlight's white.
    if (tabLbl && !selected_) tempColor = tabLbl->color;
    auto& all = Enabled();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void NewTopPanelButtonAnimation::OnDisable() {
    std::erase(Enabled(), this);
}

void NewTopPanelButtonAnimation::OnTabElementClick() {
    // Walks a copy, so a button enabled or disabled on the way cannot upset the loop.
    const auto buttons = Enabled();
    for (auto* button : buttons) button->Select(id);
    if (OnComplete) OnComplete(id);
}

void NewTopPanelButtonAnimation::Select(int32_t selectedId) {
    const bool on = selectedId == id;
    if (tabLbl) {
        Platform::Tweens::Scale(tabLbl->transform(), on ? SELECTED_SCALE : IDLE_SCALE, DURATION);
        tabLbl->color = on ? Platform::Color::white() : tempColor;
    }
    if (bar) bar->SetActive(on);
    if (glowBase) glowBase->SetActive(on);
    // OnEnable reads this flag to avoid saving the highlight's white as the label's own colour.
    selected_ = on;
}

}  // namespace Vantu::Keyfall
