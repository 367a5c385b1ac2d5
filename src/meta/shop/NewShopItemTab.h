#pragma once
// One sub-tab of the shop page: its button's highlight, its page and its caption. Selecting a sub-tab
// tells every sub-tab to update itself against the selected one: that one switches on (highlight and
// page shown, caption bold), the others off.
#include <functional>

#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewShopItemTab : public Platform::Behaviour {
public:
    Platform::GameObject* _tabOnState = nullptr;
    Platform::GameObject* _responsbileTab = nullptr;
    Platform::Label* lbMessage = nullptr;
    static inline std::function<void(NewShopItemTab&)> OnClickOnTab;

    virtual void ClickOnTab();
    virtual void UpdateChange(const NewShopItemTab& clicked);
    bool isOn() const { return isOn_; }

protected:
    bool isOn_ = false;
};

}  // namespace Vantu::Keyfall
