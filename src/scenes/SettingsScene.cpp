/*
 * Builds the settings page as a scrolling column of rows and connects its controls to their
 * controllers. Row makes a card with a caption, Control puts a pill button at its right end, and
 * Build calls them in the order the rows are to appear. The controllers reach the switches and
 * labels through fields bound here, so the captions given during the build are only starting
 * values. The list's height is summed last, which means a new row has to be added before that
 * loop.
 */
#include "scenes/SettingsScene.h"

#include "core/localization/TextKeys.h"
#include "meta/home/UiHapticControll.h"
#include "meta/settings/NewSettingSceneController.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "scenes/FittedLabel.h"
#include "scenes/SceneTexts.h"
#include "scenes/SupportEntryScene.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
namespace Keys = Utils::TextKeys;

namespace {
constexpr float kControlWidth = 250;
// In a row of 132 this leaves 20 above and 20 below the button.
constexpr float kControlHeight = 92;
constexpr float kRowGap = 18;

Label& Text(RectTransform& box, const char* font, float size, Color color, const std::string& text, float min,
            TextAlignment alignment = TextAlignment::Left) {
    return FittedLabel(box, font, size, color, text, min, alignment);
}

RectTransform& Row(RectTransform& list, const std::string& name, const char* key) {
    auto& row = list.Child(name).Height(SettingsScene::ROW_HEIGHT);
    row.With<Image>(Look{"ui_card", P::PANEL, false});
    // The right margin keeps the caption clear of the control: 250 for the button, 30 for its
    // inset from the edge and 30 of space, 310 in all.
    auto& caption = row.Child("lbCaption").Anchored(Anchor::Stretch).Margins(40, 0, kControlWidth + 60, 0);
    Text(caption, Font::LatinBold, 44, P::TEXT_DARK, SceneTexts::Get(key), 28);
    return row;
}

RectTransform& Control(RectTransform& row, const std::string& name, const std::string& text, bool primary,
                       float width = kControlWidth) {
    auto& button = row.Child(name).Anchored(Anchor::Right, {-30, 0}).Size(width, kControlHeight);
    button.With<Button>(Look{"ui_pill", primary ? P::BLUE : P::PANEL_SOFT});
    // Build finds this label by the name "lbCaption" to bind the state texts, and uses the result
    // without a null check, so the name must stay the same in both places.
    Text(button.Child("lbCaption").Anchored(Anchor::Stretch).Margins(14, 0, 14, 0), Font::LatinBold, 38,
         primary ? P::WHITE : P::TEXT_DARK, text, 24, TextAlignment::Center);
    return button;
}
}  // namespace

NewSettingSceneController& SettingsScene::Build(RectTransform& page) {
    auto& settings = page.gameObject().AddComponent<NewSettingSceneController>();
    // Both words must be set before the switches are made, since the sound, music and haptics
    // controls read them from the controller.
    settings.onText = SceneTexts::Get(Keys::LB_ON);
    settings.offText = SceneTexts::Get(Keys::LB_OFF);
    // The rows scroll under the page's title: on a short screen the last ones stay in reach.
    auto& viewport = page.Child("settingScroll").Anchored(Anchor::Stretch).Margins(0, 150, 0, 0);
    auto& scroll = viewport.gameObject().AddComponent<ScrollView>();
    auto& list = viewport.Child("settingRows").Anchored(Anchor::TopStretch);
    scroll.content = &list.gameObject();
    auto& layout = list.gameObject().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical, kRowGap);
    // Row sets only a height; the width of a card comes from this stretch across the list.
    layout.stretchAcross = true;
    layout.alignment = LayoutGroup::Alignment::Start;

    auto& sound = Row(list, "soundRow", Keys::LB_SETTING_SOUND);
    auto& soundButton = Control(sound, "soundButton", settings.onText, true);
    soundButton.OnClick(&settings, &NewSettingSceneController::OnSoundButton);
    soundButton.Bind(settings.soundSwitch);
    soundButton.gameObject()
        .FindChild("lbCaption")
        ->GetComponent<RectTransform>()
        ->Bind(settings.lbSoundState);

    auto& music = Row(list, "musicRow", Keys::LB_SETTING_MUSIC);
    auto& musicButton = Control(music, "musicButton", settings.onText, true);
    musicButton.OnClick(&settings, &NewSettingSceneController::OnMusicButton);
    musicButton.Bind(settings.musicSwitch);
    musicButton.gameObject()
        .FindChild("lbCaption")
        ->GetComponent<RectTransform>()
        ->Bind(settings.lbMusicState);

    auto& haptics = Row(list, "hapticsRow", Keys::LB_SETTING_HAPTICS);
    auto& hapticButton = Control(haptics, "hapticButton", settings.offText, false);
    // Haptics has its own component on the button instead of a handler in the page's controller,
    // so the two state words have to be passed on to it.
    auto& haptic = hapticButton.gameObject().AddComponent<UiHapticControll>();
    haptic.onText = settings.onText;
    haptic.offText = settings.offText;
    hapticButton.Bind(haptic.switchImage);
    hapticButton.gameObject().FindChild("lbCaption")->GetComponent<RectTransform>()->Bind(haptic.lbState);
    hapticButton.OnClick(&haptic, &UiHapticControll::OnTouched);

    // The offset: steps of a few milliseconds either way, or measured by tapping along.
    auto& offset = Row(list, "offsetRow", Keys::LB_SETTING_OFFSET).Height(ROW_HEIGHT + 110);
    auto* offsetCaption = offset.gameObject().FindChild("lbCaption")->GetComponent<RectTransform>();
    // Replaces the full-height placing from Row. No control sits beside the caption here, so the
    // wide right margin goes back to 40.
    offsetCaption->Anchored(Anchor::TopStretch, {0, -22}).Height(60).Margins(40, 0, 40, 0);
    auto& hint = offset.Child("lbOffsetHint").Anchored(Anchor::TopStretch, {0, -84}).Height(40);
    hint.Margins(40, 0, 40, 0);
    Text(hint, Font::Latin, 30, P::TEXT_MUTED, SceneTexts::Get(Keys::LB_SETTING_OFFSET_HINT), 20);
    // The 420 are shared by 96 for minus, 200 for the value and 96 for plus, which leaves a gap of
    // 14 on either side of the value.
    auto& steps = offset.Child("offsetSteps").Anchored(Anchor::BottomLeft, {40, 22}).Size(420, 80);
    auto& down = steps.Child("offsetDown").Anchored(Anchor::Left).Size(96, 80);
    down.With<Button>(Look{"ui_pill", P::PANEL_SOFT})
        .OnClick(&settings, &NewSettingSceneController::OnOffsetDown);
    Text(down.Child("lbMinus").Anchored(Anchor::Stretch), Font::LatinBold, 48, P::TEXT_DARK, "-", 30,
         TextAlignment::Center);
    auto& value = steps.Child("lbOffset").Anchored(Anchor::Center).Size(200, 80);
    Text(value, Font::LatinBold, 42, P::TEXT_DARK, "0 ms", 26, TextAlignment::Center);
    value.Bind(settings.lbOffset);
    auto& up = steps.Child("offsetUp").Anchored(Anchor::Right).Size(96, 80);
    up.With<Button>(Look{"ui_pill", P::PANEL_SOFT})
        .OnClick(&settings, &NewSettingSceneController::OnOffsetUp);
    Text(up.Child("lbPlus").Anchored(Anchor::Stretch), Font::LatinBold, 48, P::TEXT_DARK, "+", 30,
         TextAlignment::Center);
    // Control places its button halfway up the right edge, so it is anchored again here. At 16
    // from the bottom and 92 high its middle is at 62, level with the steps, whose middle is 22 +
    // 40.
    Control(offset, "calibrateButton", SceneTexts::Get(Keys::BTN_CALIBRATE), true)
        .Anchored(Anchor::BottomRight, {-30, 16})
        .OnClick(&settings, &NewSettingSceneController::OnCalibrateButton);

    const std::string open = SceneTexts::Get(Keys::BTN_OPEN);
    Control(Row(list, "languageRow", Keys::LB_SETTING_LANGUAGE), "languageButton", open, false)
        .OnClick(&settings, &NewSettingSceneController::OnLanguageButton);
    Control(Row(list, "profileRow", Keys::LB_SETTING_PROFILE), "profileButton", open, false)
        .OnClick(&settings, &NewSettingSceneController::OnProfileButton);
    Control(Row(list, "rateRow", Keys::LB_SETTING_RATE), "rateButton", open, false)
        .OnClick(&settings, &NewSettingSceneController::OnRateButton);
    // Whatever this adds to the list is counted by the loop below, so its number of rows need not
    // be known here.
    SupportEntryScene::Build(list);
    Control(Row(list, "noticesRow", Keys::LB_SETTING_NOTICES), "noticesButton", open, false)
        .OnClick(&settings, &NewSettingSceneController::OnNoticesButton);
    Control(Row(list, "privacyRow", Keys::LB_SETTING_PRIVACY), "privacyButton", open, false)
        .OnClick(&settings, &NewSettingSceneController::OnPrivacyButton);

    // Adds up the row heights and one gap fewer than there are rows. The nine rows made here come
    // to 8 × 132 + 242 = 1298, plus 8 × 18 = 144, so 1442 before the support entry's share. A
    // child without a RectTransform adds no height but still counts for a gap, and an empty list
    // gets 0 instead of a negative gap.
    float height = 0;
    int rows = 0;
    for (auto& child : list.gameObject().children()) {
        if (auto* rect = child->GetComponent<RectTransform>()) height += rect->sizeDelta.y;
        ++rows;
    }
    list.Height(height + kRowGap * static_cast<float>(rows > 0 ? rows - 1 : 0));
    return settings;
}

}  // namespace Vantu::Keyfall
