/*
 * Builds the first screen: a logo, and near the bottom edge the loading block, the login buttons
 * or a message with retry, plus a language panel in the middle. Build creates the controller and
 * the start-up pipeline on the root, links them to each other, then lets each helper create its
 * objects and store them in the controller's fields. Everything but the logo and the background
 * starts hidden, since the blocks share space and the controller is given the references to show
 * them. Most touches go to the controller; retry goes straight to the pipeline.
 */
#include "scenes/SplashScreenScene.h"

#include "core/startup/NewGameInitializer.h"
#include "meta/landing/NewSplashScreenController.h"
#include "platform/render/Palette.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scenes/SceneTexts.h"
#include "scenes/Spin.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;

namespace {
constexpr float kLogoY = 260;  // the logo sits a little above the middle
constexpr float kButtonWidth = 760;
constexpr float kButtonHeight = 140;
constexpr float kBottomBlockY = 200;  // the login buttons and the loading bar above the bottom edge
constexpr float kLanguagePanelHeight = 820;

// The logo: four columns of tiles as on the board, one of them the blue start tile, above the name.
void BuildLogo(RectTransform& parent, NewSplashScreenController& splash) {
    auto& logo = parent.Child("muvraAnimation").Anchored(Anchor::Center, {0, kLogoY}).Size(720, 760);
    logo.Bind(splash.muvraAnimation);
    auto& board = logo.Child("logoBoard").Anchored(Anchor::Top).Size(440, 440);
    board.With<Image>(Look{"ui_card", P::PANEL, false});
    struct Tile {
        float x, y, h;
        Color color;
    };
    // Offsets are from the board's centre. Columns 100 apart with tiles 88 wide leave gaps of 12,
    // and the outer tiles end at 150 + 44 = 194, inside the board's half width of 220.
    const Tile tiles[] = {{-150, 60, 200, P::INK_BOTTOM},
                          {-50, -80, 150, P::INK_TOP},
                          {50, 80, 150, P::START_BOTTOM},
                          {150, -50, 220, P::INK_BOTTOM}};
    int i = 0;
    for (const auto& t : tiles) {
        std::string name = "logoTile";
        name += std::to_string(i++);
        board.Child(name)
            .Anchored(Anchor::Center, {t.x, t.y})
            .Size(88, t.h)
            .With<Image>(Look{"ui_round", t.color, false});
    }
    logo.Child("lbTitle")
        .Anchored(Anchor::Bottom, {0, 110})
        .Size(700, 170)
        .With<Label>(Font::LatinBold, 150, P::TEXT_DARK, "Muvra");
    auto& tagline = logo.Child("lbTagline").Anchored(Anchor::Bottom).Size(700, 80);
    tagline.With<Label>(Font::Latin, 44, P::TEXT_MUTED, SceneTexts::Get("lb_tagline"));
    tagline.Get<Label>().minFontSize = 30;
}

// Gives the button a size but no position: the login box's layout group places its buttons, while
// retry and confirm are anchored by their callers, which also override the size. `primary` picks
// white on blue; otherwise the text is dark on the panel colour.
RectTransform& BuildButton(RectTransform& parent, const std::string& name, const std::string& text,
                           bool primary) {
    auto& button = parent.Child(name).Size(kButtonWidth, kButtonHeight);
    button.With<Button>(Look{"ui_card", primary ? P::BLUE : P::PANEL});
    auto& caption = button.Child("lbCaption").Anchored(Anchor::Stretch).Margins(40, 0, 40, 0);
    caption.With<Label>(Font::LatinBold, 54, primary ? P::WHITE : P::TEXT_DARK, text);
    caption.Get<Label>().minFontSize = 34;
    // Keeps the caption from taking the touch meant for the button under it.
    caption.Get<Label>().raycastTarget = false;
    return button;
}

// The box is exactly as tall as its content: two buttons of 140 and one spacing of 40 make 320. A
// third button would need 3 * 140 + 2 * 40 = 500.
void BuildLogin(RectTransform& parent, NewSplashScreenController& splash) {
    auto& box = parent.Child("loginContainer")
                    .Anchored(Anchor::Bottom, {0, kBottomBlockY})
                    .Size(kButtonWidth, kButtonHeight * 2 + 40);
    box.With<LayoutGroup>(LayoutGroup::Axis::Vertical, 40.0f).Bind(splash.loginContainer);
    BuildButton(box, "guestButton", SceneTexts::Get("btn_guest_login"), true)
        .OnClick(&splash, &NewSplashScreenController::GuestLogin);
    BuildButton(box, "fbButton", SceneTexts::Get("btn_social_login"), false)
        .OnClick(&splash, &NewSplashScreenController::FBLogin);
    box.Active(false);  // shown when no automatic login applies
}

// Uses the same bottom offset, width and height of 320 as the login box, so the two replace each
// other in place and must not be visible together.
void BuildLoading(RectTransform& parent, NewSplashScreenController& splash) {
    auto& box =
        parent.Child("loadingContainer").Anchored(Anchor::Bottom, {0, kBottomBlockY}).Size(kButtonWidth, 320);
    box.Bind(splash.loadingContainer);
    // Spin keeps its default of -360 degrees per second, one full turn a second, or 6 degrees in a
    // frame of 1/60 s.
    box.Child("loadingAnimation")
        .Anchored(Anchor::Center, {0, 100})
        .Size(120, 120)
        .With<Image>(Look{"spinner", P::BLUE, false})
        .With<Spin>()
        .Bind(splash.loadingAnimation);
    auto& bar = box.Child("loadingBar").Anchored(Anchor::Center, {0, -20}).Size(kButtonWidth, 28);
    bar.With<Image>(Look{"ui_round", P::COLUMN_LINE, false});
    auto& slider = bar.gameObject().AddComponent<Slider>();
    slider.track = &bar.Get<Image>();
    // Created at the full width of the bar, so its size stands for complete progress until the
    // first update below.
    auto& fill = bar.Child("fill")
                     .Anchored(Anchor::Left)
                     .Size(kButtonWidth, 28)
                     .With<Image>(Look{"ui_round", P::BLUE, false});
    slider.fill = &fill.Get<Image>();
    // The bar only reports progress; the player must not be able to drag it.
    slider.interactable = false;
    splash.loadingBar = &slider;
    // Comes after the slider has its track and fill and is stored in the controller, so the first
    // progress value finds a complete bar.
    splash.UpdateLoadProgress(0);
    auto& text = box.Child("lbLoading").Anchored(Anchor::Bottom).Size(kButtonWidth, 70);
    text.With<Label>(Font::Latin, 42, P::TEXT_MUTED, SceneTexts::Get("lb_loading"));
    text.Get<Label>().minFontSize = 30;
    box.Active(false);
}

// The message sits above the retry button: the button covers 200 to 340 from the bottom, and the
// message starts at 200 + 140 + 60 = 400. Both are hidden separately, so a message can also be
// shown without the button.
void BuildMessage(RectTransform& parent, NewSplashScreenController& splash, NewGameInitializer& pipeline) {
    auto& message = parent.Child("lbMessage")
                        .Anchored(Anchor::Bottom, {0, kBottomBlockY + kButtonHeight + 60})
                        .Size(900, 170);
    message.With<Label>(Font::Latin, 46, P::TEXT_DARK).Bind(splash.lbMessage);
    auto& label = message.Get<Label>();
    label.wrap = true;
    label.minFontSize = 30;
    message.Active(false);
    // Retry calls the pipeline directly, which is why this helper takes it as well as the
    // controller.
    BuildButton(parent, "retryButton", SceneTexts::Get("btn_retry"), true)
        .Anchored(Anchor::Bottom, {0, kBottomBlockY})
        .Size(520, kButtonHeight)
        .OnClick(&pipeline, &NewGameInitializer::RetryLastInitialization)
        .Bind(splash.retryButton)
        .Active(false);
}

void BuildLanguageChoice(RectTransform& parent, NewSplashScreenController& splash) {
    auto& panel = parent.Child("languageContainer").Anchored(Anchor::Center).Size(860, kLanguagePanelHeight);
    panel.With<Image>(Look{"ui_panel", P::PANEL}).Bind(splash.languageContainer);
    auto& title = panel.Child("lbChooseLanguage").Anchored(Anchor::Top, {0, -50}).Size(760, 100);
    title.With<Label>(Font::LatinBold, 58, P::TEXT_DARK, SceneTexts::Get("lb_choose_language"));
    title.Get<Label>().minFontSize = 36;
    // The height fits three rows: 3 * 124 + 2 * 24 = 420. With more supported languages the list
    // and the panel have to grow, as the confirm button starts only 30 below.
    auto& list = panel.Child("languageList").Anchored(Anchor::Center, {0, 10}).Size(700, 420);
    list.With<LayoutGroup>(LayoutGroup::Axis::Vertical, 24.0f);
    // The language string serves as the object's name suffix, the visible text and the key in
    // listToggles, so changing an entry changes all three.
    for (const char* language : NewGameInitializer::SUPPORTED_LANGUAGES) {
        std::string name = "toggle";
        name += language;
        auto& row = list.Child(name).Size(700, 124).With<Image>(Look{"ui_card", P::PANEL_SOFT});
        auto& toggle = row.gameObject().AddComponent<Toggle>();
        auto& mark = row.Child("checkmark")
                         .Anchored(Anchor::Right, {-40, 0})
                         .Size(56, 56)
                         .With<Image>(Look{"ui_circle", P::BLUE, false});
        toggle.checkmark = &mark.Get<Image>();
        auto& text = row.Child("lbLanguage").Anchored(Anchor::Stretch).Margins(50, 0, 120, 0);
        text.With<Label>(Font::LatinBold, 48, P::TEXT_DARK, language);
        text.Get<Label>().alignment = TextAlignment::Left;
        text.Get<Label>().raycastTarget = false;
        // Both captures refer to components, not to loop variables that end with the iteration, so
        // the callback stays valid as long as those components exist. The new value is ignored;
        // the controller receives the toggle itself.
        toggle.onValueChanged.push_back([&splash, &toggle](bool) { splash.OnLanguageChanged(toggle); });
        splash.listToggles[language] = &toggle;
    }
    BuildButton(panel, "confirmButton", SceneTexts::Get("btn_confirm"), true)
        .Anchored(Anchor::Bottom, {0, 50})
        .Size(520, 130)
        .OnClick(&splash, &NewSplashScreenController::ConfirmLanguage);
    // Shown by playing it backwards; played forwards it slides the panel away below the screen.
    splash.languageOptionTween =
        Tweens::MoveLocalY(panel.transform(), -2400, 0.3f).SetAutoKill(false).SetEase(Ease::OutQuad);
    // Paused so that building the screen does not start the slide. SetAutoKill(false) keeps the
    // tween after it finishes, which allows it to be played again in either direction.
    splash.languageOptionTween.Pause();
    panel.Active(false);
}

}  // namespace

// The controller and the pipeline come first because the helpers store references in one and
// attach a handler to the other. The background hangs on the root to reach the screen's edges,
// while everything else stays inside the safe area. The returned pointer refers to a component of
// the root object.
NewSplashScreenController* SplashScreenScene::Build(SceneBuild& build) {
    RectTransform& root = build.root;
    root.Child("background").Anchored(Anchor::Stretch).With<Image>(Look{"white", P::BOARD_TOP, false});
    auto& safe = root.Child("safeArea").Anchored(Anchor::Stretch).With<SafeArea>();

    auto& splash = root.gameObject().AddComponent<NewSplashScreenController>();
    auto& pipeline = root.gameObject().AddComponent<NewGameInitializer>();
    splash.GameInitializer = &pipeline;
    pipeline.splashScreen = &splash;

    BuildLogo(safe, splash);
    BuildLoading(safe, splash);
    BuildLogin(safe, splash);
    BuildMessage(safe, splash, pipeline);
    BuildLanguageChoice(safe, splash);
    return &splash;
}

}  // namespace Vantu::Keyfall
