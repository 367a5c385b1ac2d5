#include "scenes/SupportEntryScene.h"

#include "core/localization/TextKeys.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "reporting/support/UiSupportControll.h"
#include "scenes/SceneTexts.h"

using namespace Platform;
using Vantu::Keyfall::SceneTexts;
namespace Keys = Vantu::Utils::TextKeys;

namespace {

constexpr Color kButton = Color::FromRGB(0x3a66ff);

void SetLayerRecursive(GameObject& o, int layer) {
    o.SetLayer(layer);
    for (auto& child : o.children()) SetLayerRecursive(*child, layer);
}

}  // namespace

SupportEntryRefs SupportEntryScene::Build(GameObject& parent, int layer) {
    SupportEntryRefs refs;
    GameObject& root = parent.AddChild("support");
    refs.root = &root;
    refs.support = &root.AddComponent<Vantu::Keyfall::UiSupportControll>();

    auto& buttonObj = root.AddChild("btnSupport");
    auto& back = buttonObj.AddComponent<Image>(Sprite("button"), Vector2{640, 140}, kButton);
    back.sortingOrder = 30;
    auto& label = buttonObj.AddChild("label").AddComponent<Label>("latin", 52.0f, Color::white(),
                                                                  SceneTexts::Get(Keys::BTN_CONTACT_SUPPORT));
    label.sortingOrder = 31;
    label.raycastTarget = false;
    refs.button = &buttonObj.AddComponent<Button>();
    refs.button->AddListener([support = refs.support] { support->sendEMailToSingleRecipient(); });

    SetLayerRecursive(root, layer);
    return refs;
}
