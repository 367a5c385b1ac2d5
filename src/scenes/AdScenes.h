#pragma once
// Scene data of the advertisements' popups: the template popups "NoAdsPopup" (no video to show),
// "AdsOverPopup" (the hour's surprise videos are used up), "AdRewardConfirmationPopup" (what a video
// gave) and "ContinuePopup" (the continue offer), and the framework popup "AdsPopup" (the in-house
// advertisement). The screen catalogue (ScreenCatalogue) registers them under their names.
namespace Platform {
class GameObject;
class RectTransform;
class SceneController;
class SceneStack;
struct SceneBuild;
}  // namespace Platform

namespace Vantu::Keyfall {

class PopupManager;

class AdScenes {
public:
    static Platform::GameObject& BuildNoAdsPopup(Platform::RectTransform& parent);
    static Platform::GameObject& BuildAdsOverPopup(Platform::RectTransform& parent);
    static Platform::GameObject& BuildRewardConfirmation(Platform::RectTransform& parent);
    static Platform::SceneController* BuildAdsPopup(Platform::SceneBuild& build);
};

}  // namespace Vantu::Keyfall
