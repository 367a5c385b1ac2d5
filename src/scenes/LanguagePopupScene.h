#pragma once
// Scene data of the language popup "ChooseLanguagePopUp" (a framework popup the settings page opens):
// a row per language the game offers, the current one ticked, and a close button. A change of
// language reopens the landing screen on its settings page once the popup closes, so that every text
// the screens were built with is read again in the new language.
namespace Platform {
class SceneController;
struct SceneBuild;
}  // namespace Platform

namespace Vantu::Keyfall {

class LanguagePopupScene {
public:
    static constexpr float ROW_HEIGHT = 132;
    static constexpr float ROW_GAP = 22;
    // The landing page the popup returns to after a change (the settings page).
    static constexpr int SETTINGS_PAGE = 3;
    static Platform::SceneController* Build(Platform::SceneBuild& build);
};

}  // namespace Vantu::Keyfall
