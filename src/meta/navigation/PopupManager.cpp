/*
 * Keeps one manager alive across screens and builds named templates under its own canvas, pushing
 * each popup on a stack that CurrentPopUp reads and ClosePopup shortens from the top.
 */
#include "meta/navigation/PopupManager.h"

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"

namespace Vantu::Keyfall {

using Platform::GameObject;

PopupManager& PopupManager::Create(Platform::World& world) {
    Platform::RectTransform& root = Platform::UICanvas::Create(world, "PopupManager", STARTING_SORTING_ORDER);
    return root.gameObject().AddComponent<PopupManager>();
}

void PopupManager::Awake() {
    // A manager whose object is already destroyed does not count, so a new one can take its place.
    if (instance_ && instance_ != this && !instance_->gameObject().isDestroyed()) {
        world().Destroy(&gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(&gameObject());
}

void PopupManager::OnDestroy() {
    // A surplus manager destroying itself must not clear the pointer to the one in use.
    if (instance_ == this) instance_ = nullptr;
}

void PopupManager::ShowPopup(std::string_view a_PopupName) {
    auto* root = gameObject().GetComponent<Platform::RectTransform>();
    if (!root) root = &gameObject().AddComponent<Platform::RectTransform>();
    for (const PopupTemplate& t : allPopUps) {
        if (t.name != a_PopupName || !t.build) continue;
        GameObject& popup = t.build(*root);
        popup.SetName(t.name);
        // Raised before use and not lowered on closing: after 21 and 22, closing 22 makes the next
        // popup 23.
        ++startingSortingOrder;
        auto* canvas = popup.GetComponentInChildren<Platform::UICanvas>(true);
        // A popup without a canvas gets one on its root, since the order is set there.
        if (!canvas) canvas = &popup.AddComponent<Platform::UICanvas>();
        canvas->sortingOrder = startingSortingOrder;
        popUpStack.push_back(&popup);
        if (auto* layer = gameObject().GetComponent<Platform::UICanvas>()) layer->LayOut();
    }
}

GameObject* PopupManager::CurrentPopUp() const {
    if (popUpStack.empty()) {
        Platform::Log::Error("No template popup is shown");
        return nullptr;
    }
    return popUpStack.back();
}

void PopupManager::ClosePopup() {
    if (popUpStack.empty()) return;
    GameObject* top = popUpStack.back();
    // Taken off the stack before destruction, so popUpStack does not keep a pointer to it.
    popUpStack.pop_back();
    world().Destroy(top);
}

}  // namespace Vantu::Keyfall
