#pragma once
// The shop screen `Shop`: the landing's shop page as a framework scene, opened over or instead of the
// current screen by the continue offer (too few diamonds), the lives suggestion and the popup and
// navigation buttons. Every time the stack shows it, it runs the page's set-up with its own sub-tab
// choice (shopScene, which those flows set before opening it), tells the navigation buttons through
// OnOpenShopScreen, and opens its popups as framework popups. A watched free video credits the
// diamonds and shows the confirmation before it is counted in the window.
#include "events/Signal.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/shop/ShopPage.h"
#include "platform/scenes/SceneController.h"

namespace Vantu::Keyfall {

class ShopSceneController : public Platform::SceneController, public ShopPage {
public:
    static inline ProjectConstants::Scenes shopScene = ProjectConstants::Scenes::LivesPopup;
    static inline bool IsOpen = false;
    static inline Framework::Events::Signal<> OnOpenShopScreen;

    // The player's hearts and diamonds, kept up to date while the screen is shown.
    Platform::Label* lbLife = nullptr;
    Platform::Label* lbDiamond = nullptr;

    void OpenSpecificShopScreen();
    void CloseScene();

    void OnShown() override;
    void OnHidden() override;

protected:
    void OnDisable() override;
    void Update() override;
    void OpenShopPopup(ShopPopup popup) override;
    std::string RewardLabelText(int32_t reward) const override { return "x" + std::to_string(reward); }
    void GrantFreeVideo(int32_t reward) override;

private:
    void Close();
    bool listening_ = false;
};

}  // namespace Vantu::Keyfall
