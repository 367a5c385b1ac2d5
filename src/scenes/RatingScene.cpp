/*
 * Builds the rating popup as a tree of UI objects and fills in the references its
 * RatingPopUpController works with. The root is switched off before the controller is added and
 * switched on again only when the stars, options and send button have been handed over, so the
 * controller does not wake on a half-filled popup. The close and send buttons call the
 * controller's methods directly, while the star buttons and toggles are passed to it as lists.
 */
#include "scenes/RatingScene.h"

#include <string>

#include "meta/rating/RatingPopUpController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UICanvas.h"
#include "scenes/FittedLabel.h"
#include "scenes/PaintedLooks.h"
#include "scenes/PopupFrame.h"
#include "scenes/SceneTexts.h"
#include "scenes/ShopScenes.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kPanelHeight = 1230;
constexpr float kStar = 132;
constexpr float kStarGap = 18;
constexpr float kMessageTop = 318;
constexpr float kStarsTop = 396;
constexpr float kOptionHeight = 96;
// The options start at 396 + 132 + 120 = 648. The 120 holds the thanks line, which begins 24 under
// the stars and is 64 tall, and leaves 32 free below it.
constexpr float kOptionsTop = kStarsTop + kStar + 120;

Label& TextIn(RectTransform& box, const char* font, float size, Color color, const std::string& text,
              float minSize, TextAlignment alignment = TextAlignment::Center) {
    return FittedLabel(box, font, size, color, text, minSize, alignment);
}
}  // namespace

GameObject& RatingScene::BuildPopup(RectTransform& parent) {
    auto& root = parent.Child("RatePopUp").Anchored(Anchor::Stretch).With<UICanvas>();
    // The options' checkmarks use PaintedLooks::TICK, so the painted looks have to be in the World
    // before those are built.
    PaintedLooks::Install(root.gameObject().world());
    root.gameObject().SetActive(false);
    PopupFrame::Dim(root);
    auto& rate = root.gameObject().AddComponent<RatingPopUpController>();
    rate.storePageUrl = ShopScenes::STORE_PAGE_URL;
    RectTransform& panel = *PopupFrame::Panel(root, kPanelHeight).panel;
    PopupFrame::Badge(panel, "star_full", P::GOLD);
    PopupFrame::Title(panel, SceneTexts::Get("rate_title"), true);
    // The title under the badge ends at 224 + 84 = 308; kMessageTop leaves 10 below it, and the
    // message ends at 374, 22 above the stars.
    auto& message = panel.Child("lbRateMessage").Anchored(Anchor::TopStretch, {0, -kMessageTop}).Height(56);
    message.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
    TextIn(message, Font::Latin, 38, P::TEXT_MUTED, SceneTexts::Get("rate_message"), 26);

    auto& close = panel.Child("closeButton").Anchored(Anchor::TopRight, {-28, -28}).Size(96, 96);
    close.With<Button>(Look{"ui_circle", P::PANEL_SOFT, true})
        .OnClick(&rate, &RatingPopUpController::CloseScene);
    TextIn(close.Child("lbClose").Anchored(Anchor::Stretch), Font::LatinBold, 64, P::TEXT_MUTED, "\u00d7",
           40);

    const float rowWidth =
        RatingPopUpController::STARS * kStar + (RatingPopUpController::STARS - 1) * kStarGap;
    for (int i = 0; i < RatingPopUpController::STARS; ++i) {
        // Centre of star i in a row centred on the panel. With five stars rowWidth is 5 * 132 + 4
        // * 18 = 732, and x runs -300, -150, 0, 150, 300.
        const float x = -rowWidth / 2 + kStar / 2 + static_cast<float>(i) * (kStar + kStarGap);
        auto& star = panel.Child("star" + std::to_string(i + 1))
                         .Anchored(Anchor::Top, {x, -kStarsTop})
                         .Size(kStar, kStar);
        star.With<Button>(Look{"star_empty", Color::white(), true});
        RatingPopUpController::RateItem item;
        item.button = &star.Get<Button>();
        // The lit star is a child that covers the empty one, so it can be shown or hidden without
        // changing the button or its own picture.
        auto& lit = star.Child("active")
                        .Anchored(Anchor::Stretch)
                        .With<Image>(Look{"star_full", Color::white(), false});
        item.active = &lit.gameObject();
        // Items go in from left to right, so index i in the list belongs to the object named
        // "star" + (i + 1).
        rate.rateItem.push_back(item);
    }
    auto& thanks =
        panel.Child("starLabel").Anchored(Anchor::TopStretch, {0, -(kStarsTop + kStar + 24)}).Height(64);
    thanks.Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
    rate.starLabel = &TextIn(thanks, Font::LatinBold, 46, P::GOLD_DEEP, "", 30);

    const char* options[] = {"rate_option_songs", "rate_option_hard", "rate_option_ads"};
    for (int i = 0; i < 3; ++i) {
        // The options start at 648, 760 and 872, and the last ends at 968. The send button's top
        // is at 1230 - 60 - 132 = 1038, so a fourth option would run into it unless the panel
        // grows.
        auto& option = panel.Child(options[i])
                           .Anchored(Anchor::TopStretch, {0, -(kOptionsTop + i * (kOptionHeight + 16))})
                           .Height(kOptionHeight)
                           .Margins(PopupFrame::MARGIN, 0, PopupFrame::MARGIN, 0);
        option.With<Image>(Look{"ui_card", P::PANEL_SOFT, true});
        auto& toggle = option.gameObject().AddComponent<Toggle>();
        auto& box = option.Child("box").Anchored(Anchor::Left, {24, 0}).Size(60, 60);
        box.With<Image>(Look{"ui_round", P::WHITE, false});
        auto& mark = box.Child("checkmark").Anchored(Anchor::Center).Size(50, 50);
        mark.With<Image>(Look{PaintedLooks::TICK, P::START_BOTTOM, false});
        toggle.checkmark = &mark.Get<Image>();
        const std::string comment = SceneTexts::Get(options[i]);
        TextIn(option.Child("lbOption").Anchored(Anchor::Stretch).Margins(110, 0, 24, 0), Font::Latin, 40,
               P::TEXT_DARK, comment, 28, TextAlignment::Left);
        // The controller gets the same text that is shown beside the toggle, not the key it was
        // looked up by.
        rate.listRatingOption.push_back({&toggle, comment});
    }
    auto& send = panel.Child("btnSendRating")
                     .Anchored(Anchor::Bottom, {0, PopupFrame::MARGIN})
                     .Size(420, PopupFrame::BUTTON_HEIGHT);
    send.With<Button>(PopupFrame::PrimaryButton()).OnClick(&rate, &RatingPopUpController::SendFeedbackClick);
    TextIn(send.Child("lbSend").Anchored(Anchor::Stretch).Margins(24, 0, 24, 0), Font::LatinBold,
           PopupFrame::BUTTON_TEXT_SIZE, P::WHITE, SceneTexts::Get("rate_send"), 32);
    rate.btnSendRating = &send.gameObject();
    root.gameObject().SetActive(true);
    return root.gameObject();
}

}  // namespace Vantu::Keyfall
