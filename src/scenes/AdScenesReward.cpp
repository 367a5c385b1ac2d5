// The reward confirmation: a title, the reward as a pill (hearts on a pale pink pill with a dark count,
// diamonds on a deep blue one with a white count) and the OK button.
#include <string>

#include "core/localization/TextKeys.h"
#include "meta/ads/adRewardPopupController.h"
#include "meta/navigation/PopupName.h"
#include "platform/render/Palette.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/AdScenes.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kHeight = 820;
constexpr float kPillWidth = 520;
constexpr float kPillHeight = 200;
constexpr float kPillTop = 300;
constexpr float kIcon = 150;

// Each pill is stretched over the whole area it is given, so two in the same area lie on top of
// each other and the popup has to show one at a time.
GameObject& RewardPill(RectTransform& area, const char* name, const char* icon, Color fill) {
    auto& pill = area.Child(name).Anchored(Anchor::Stretch);
    pill.With<Image>(Look{"ui_pill", fill, false});
    pill.Child("icon")
        .Anchored(Anchor::Left, {40, 0})
        .Size(kIcon, kIcon)
        .With<Image>(Look{icon, Color::white(), false});
    return pill.gameObject();
}
}  // namespace

GameObject& AdScenes::BuildRewardConfirmation(RectTransform& parent) {
    auto& root =
        parent.Child(std::string(ToString(PopupName::AdRewardConfirmationPopup))).Anchored(Anchor::Stretch);
    // Built hidden: the popup reads what was granted when it is shown, with its references in place.
    root.gameObject().SetActive(false);
    root.With<UICanvas>();
    auto& popup = root.gameObject().AddComponent<adRewardPopupController>();
    PopupFrame::Dim(root);
    RectTransform& panel = *PopupFrame::Panel(root, kHeight).panel;
    PopupFrame::Title(panel, SceneTexts::Get(Utils::TextKeys::PU_REWARD_TITLE));
    // The message is 90 tall and starts 16 under the title. It stays clear of the pill as long as
    // MARGIN + TITLE_HEIGHT is no more than 194, as 194 + 16 + 90 = 300.
    auto& message = PopupFrame::Message(panel, SceneTexts::Get(Utils::TextKeys::LB_REWARD_MESSAGE),
                                        PopupFrame::MARGIN + PopupFrame::TITLE_HEIGHT + 16, 90);
    message.Get<Label>().wrap = false;

    // A plain box that gives the two pills and the count one shared place; moving it moves all
    // three.
    auto& area = panel.Child("reward").Anchored(Anchor::Top, {0, -kPillTop}).Size(kPillWidth, kPillHeight);
    popup.heartRewardPanel = &RewardPill(area, "heartRewardPanel", "heart", Color::FromRGB(0xffe3e9));
    popup.DiscRewardPanel = &RewardPill(area, "DiscRewardPanel", "diamond", Color::FromRGB(0xe3efff));
    // Added after both pills, so it is drawn over whichever shows. The icon ends at 40 + 150 = 190
    // and the text starts at 150 + 60 = 210; with 40 off the right that leaves 270 of the 520,
    // into which large counts shrink down to size 50.
    auto& count = area.Child("countText").Anchored(Anchor::Stretch).Margins(kIcon + 60, 0, 40, 0);
    count.With<Label>(Font::LatinBold, 110, P::WHITE, "0");
    count.Get<Label>().minFontSize = 50;
    count.Get<Label>().raycastTarget = false;
    popup.countText = &count.Get<Label>();

    auto& row = PopupFrame::ButtonRow(panel);
    row.Margins(PopupFrame::MARGIN + 140, 0, PopupFrame::MARGIN + 140, 0);
    PopupFrame::AddButton(row, "okButton", SceneTexts::Get(Utils::TextKeys::BTN_OK), true)
        .OnClick(&popup, &adRewardPopupController::closePopUp);
    // Must stay below the lines that set the two panels and countText.
    root.gameObject().SetActive(true);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
