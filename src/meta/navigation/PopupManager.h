#pragma once
// The template popups: popups prepared in advance (each template named after a PopupName member and
// built when shown), kept on their own stack in front of every screen and framework popup, the top
// one destroyed on request. Each new popup draws one order above the last (21, 22, ...), never
// lower, so a later popup always covers an earlier one. The first PopupManager made is the Instance
// and survives screen changes; any later one destroys itself.
//
//   PopupManager::Create(world).allPopUps.push_back({"QuitGamePopUp", BuildQuitGamePopUp});
//   PopupManager::Instance()->ShowPopup(PopupName::QuitGamePopUp);
//   auto* info = PopupManager::Instance()->CurrentPopUp()->GetComponent<SongInfoPopUpController>();
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/navigation/PopupName.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class RectTransform;
class World;
}  // namespace Platform

namespace Vantu::Keyfall {

// A popup prepared in advance: its name and how to build it under the popup layer. The builder
// returns the popup's root object (a rectangle with a UICanvas, so it draws at its own order).
struct PopupTemplate {
    std::string name;
    std::function<Platform::GameObject&(Platform::RectTransform& parent)> build;
};

class PopupManager : public Platform::Behaviour {
public:
    static constexpr int STARTING_SORTING_ORDER = 20;

    // The popup layer: a root canvas at order 20 holding this manager.
    static PopupManager& Create(Platform::World& world);
    static PopupManager* Instance() { return instance_; }

    std::vector<PopupTemplate> allPopUps;
    std::vector<Platform::GameObject*> popUpStack;
    int startingSortingOrder = STARTING_SORTING_ORDER;

    // Builds every template of that exact name (case counts) on top; a name no template has does nothing.
    void ShowPopup(std::string_view a_PopupName);
    void ShowPopup(PopupName popup) { ShowPopup(ToString(popup)); }
    // The top popup; an error (logged, nullptr) when none is shown.
    Platform::GameObject* CurrentPopUp() const;
    // Removes and destroys the top popup; nothing when none is shown.
    void ClosePopup();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline PopupManager* instance_ = nullptr;
};

}  // namespace Vantu::Keyfall
