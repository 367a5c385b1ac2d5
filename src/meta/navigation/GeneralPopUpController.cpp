/*
 * Shows a passed text and closes itself through SceneManager; on OK it first searches the world's
 * object trees for the tagged continue offer and resumes it.
 */
#include "meta/navigation/GeneralPopUpController.h"

#include <string>

#include "meta/navigation/ContinueResumer.h"
#include "meta/navigation/SceneManager.h"
#include "platform/core/World.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void GeneralPopUpController::OnSet(const Platform::SceneData& data) {
    // The pointer form of any_cast gives null for other data, and the label then keeps its text.
    if (const auto* text = std::any_cast<std::string>(&data); text && lbMessage) lbMessage->SetText(*text);
}

namespace {
// Depth-first, parent before children; an inactive object never matches.
Platform::GameObject* FindTagged(Platform::GameObject& o, std::string_view tag) {
    if (o.activeInHierarchy() && o.CompareTag(tag)) return &o;
    for (auto& child : o.children())
        if (Platform::GameObject* found = FindTagged(*child, tag)) return found;
    return nullptr;
}
}  // namespace

void GeneralPopUpController::OnClickOK() {
    for (auto& root : world().roots()) {
        Platform::GameObject* tagged = FindTagged(*root, CONTINUE_POPUP_TAG);
        if (!tagged) continue;
        if (auto* offer = tagged->GetComponent<ContinueResumer>()) offer->ResumeGame();
        // The first tagged object ends the search, even without a ContinueResumer.
        break;
    }
    SceneManager::Instance().CloseScene();
}

void GeneralPopUpController::closePopUp() {
    onSceneClose.Dispatch(true);
    SceneManager::Instance().CloseScene();
}

}  // namespace Vantu::Keyfall
