// The continue offer, the advertisements' popups and the embedded advertisement's panel as a player
// sees them, at a tablet's 3:4, a phone's 9:16 and a notched phone's 9:19.5: every object inside its
// parent and every text inside its box in each language of the text table, and a picture of each in
// English and Japanese in the build's screens/ads/ folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ads/ContinueFixture.h"
#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Offscreen.h"
#include "core/game/StaticDataManager.h"
#include "meta/ads/AdsPopUpModel.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"

namespace MuvraTest {
namespace {

using namespace Platform;
using namespace Vantu::Keyfall;

// The slash at the end matters, because the picture's file name is appended straight to this.
const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/ads/";

// One screen shape. The insets are in the same units as the size and become the world's safe area;
// zero means that edge has nothing to avoid.
struct Aspect {
    const char* name;
    int width, height;
    float notchTop, homeBottom;
};
// The sizes give the ratios in the names: 720/960 is 3:4, 540/960 is 9:16, and 540/1170 is 9:19.5,
// as 540/9 = 60 and 60 * 19.5 = 1170.
constexpr Aspect kAspects[] = {
    {"3x4", 720, 960, 0, 0}, {"9x16", 540, 960, 0, 0}, {"9x19_5", 540, 1170, 66, 30}};

// What Show puts on the screen and Hide takes away again. A new value needs a branch in Show, and
// one in Hide if it opens something that is not on the popup manager's stack.
enum class Shot {
    ContinueByVideo,
    ContinueWithDiamonds,
    NoAds,
    AdsOver,
    RewardDiamonds,
    RewardHearts,
    AdsPopup,
    PanelRewarded,
    PanelInterstitial
};
struct ScreenCase {
    const char* name;
    Shot shot;
    const char* root;  // the object audited
};

// One test for a screen and an aspect together. It builds on the continue offer's fixture, so the
// popups, the advertisement service and the run are the ones the controller's tests use.
class AdScreens : public ContinueTest, public testing::WithParamInterface<std::tuple<ScreenCase, Aspect>> {
protected:
    void SetUp() override {
        auto [screenCase, aspect] = GetParam();
        // The size and the insets are set before the base builds its objects, so nothing is first
        // laid out for another screen.
        world().SetScreenSize(aspect.width, aspect.height);
        auto& insets = world().Service<SafeAreaInsets>();
        insets.top = aspect.notchTop;
        insets.bottom = aspect.homeBottom;
        ContinueTest::SetUp();
        screen_ = std::make_unique<Offscreen>(aspect.width, aspect.height);
        auto table = Resources::LoadText("Localization");
        ASSERT_TRUE(table.has_value());
        // This table is separate from the one ContinueTest loads into LocalizationManager. Texts
        // may come from either, so the test switches the language of both.
        ASSERT_TRUE(TextTable::Shared().Load(std::string_view(*table)));
        world().CreateObject("background").AddComponent<Camera>().cullingMask = 0;
        // Under the popups, the board's pale background, as over a lost run.
        UICanvas::Create(world(), "board", 0)
            .Child("background")
            .Anchored(Anchor::Stretch)
            .With<Image>(Look{"board_background", Color::white(), false});
        // Twelve diamonds cover the dearer offer, which costs 480 / 50 = 9, and a best of 500 lies
        // ahead of both offers' scores, 300 and 480.
        Player(12, 500);
    }
    // The text table and generalObj are shared by the whole process, so they are emptied here or
    // the next test would start with this one's language and reward.
    void TearDown() override {
        TextTable::Shared().Clear();
        StaticDataManager::generalObj.reset();
        ContinueTest::TearDown();
    }

    // Opens the screen for one case and lets it settle. It must be paired with Hide before the
    // next call, as the world is kept from one language to the next.
    void Show(Shot shot) {
        switch (shot) {
            case Shot::ContinueByVideo:
                // No continue has been used yet, so the offer shows the video button.
                ShowOffer(300, 1, 0, 50);
                break;
            case Shot::ContinueWithDiamonds:
                // Three continues are used up, which turns the button from the video to diamonds.
                ShowOffer(480, 4, 3, 50);
                break;
            case Shot::NoAds:
                popups->ShowPopup(PopupName::NoAdsPopup);
                break;
            case Shot::AdsOver:
                popups->ShowPopup(PopupName::AdsOverPopup);
                break;
            case Shot::RewardDiamonds:
            case Shot::RewardHearts:
                // The reward is handed over through a static as two strings, the amount and then
                // the kind, so it has to be in place before the popup is shown: {"6", "Hearts"} or
                // {"15", "Discs"}.
                StaticDataManager::generalObj = std::vector<std::string>{
                    shot == Shot::RewardHearts ? "6" : "15", shot == Shot::RewardHearts ? "Hearts" : "Discs"};
                popups->ShowPopup(PopupName::AdRewardConfirmationPopup);
                break;
            case Shot::AdsPopup:
                // The picture address is empty, so the picture taken does not depend on a
                // download.
                SceneManager::Instance().OpenPopup(
                    Scenes::AdsPopup,
                    AdsPopUpModel{TextTable::Shared().Get("lb_no_ads"), "", "https://example.org/"});
                break;
            case Shot::PanelRewarded:
                helper->ShowContinueGameRewardedAD([](bool) {});
                break;
            case Shot::PanelInterstitial:
                helper->ShowGameOverinterstitialAd();
                break;
        }
        // Frames first, so that what was asked for is built, then time. The offer's countdown
        // still stands at 1 after 7.5 seconds, so 1.2 seconds leaves it open.
        host.Step(3);
        host.StepSeconds(1.2f);  // the countdowns under way
    }
    // Undoes Show by the way each screen was opened: the in-house advertisement through
    // SceneManager, the service's panel by its own close button, the rest by emptying the popup
    // stack.
    void Hide(Shot shot) {
        if (shot == Shot::AdsPopup) SceneManager::Instance().CloseScene();
        if (shot == Shot::PanelRewarded || shot == Shot::PanelInterstitial) {
            // The panel may be gone by now, so it is asked for again and checked before the call.
            if (ads->panel()) ads->panel()->OnClickClose();
        }
        while (!popups->popUpStack.empty()) popups->ClosePopup();
        // ShowOffer counts the score and the stars anew for the next language, so the tallies of
        // this one must not remain.
        Counter::Clear();
        host.Step(4);
        host.StepSeconds(0.2f);  // the next interstitial loads
    }

    std::unique_ptr<Offscreen> screen_;
};

// Goes through the languages in one world: set the language, show, measure, audit, hide. A layout
// problem is recorded without stopping, so one run lists the problems of all languages.
TEST_P(AdScreens, FitsEveryLanguageAndIsPictured) {
    auto [screenCase, aspect] = GetParam();
    ASSERT_TRUE(screen_->ok());
    FontBook fonts;
    // Without the fonts the text widths would say nothing about what a player sees, so the test is
    // skipped.
    if (!fonts.Get("Bold", 32)) GTEST_SKIP() << "Noto fonts not installed";
    std::filesystem::create_directories(kScreens);
    for (const std::string& language : TextTable::Shared().knownLanguages()) {
        ASSERT_TRUE(TextTable::Shared().SetLanguage(language));
        std::string lower = language;
        // The cast to unsigned char is needed because std::tolower is undefined for a negative
        // char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // LocalizationManager takes the name in lower case, "english", where TextTable uses
        // "English".
        Vantu::Utils::LocalizationManager::currentLanguage = lower;
        Show(screenCase.shot);
        // Looked up again for each language, since Hide has closed the object of the one before.
        GameObject* root = world().Find(screenCase.root);
        ASSERT_NE(root, nullptr) << screenCase.name;
        // The order counts: this drawing measures the texts, the step after it lets the layout
        // follow, and then the audit reads the boxes. The picture needs a second drawing to show
        // that final layout.
        screen_->Render(world());  // the real faces measure the texts
        host.Step();
        for (const LayoutProblem& p : AuditLayout(*root))
            ADD_FAILURE() << language << " at " << aspect.name << ": " << p.path << ": " << p.what;
        if (language == "English" || language == "Japanese") {
            screen_->Render(world());
            // For example continueByVideo_9x16_English.png.
            std::string file = kScreens + screenCase.name + "_" + aspect.name + "_" + language + ".png";
            EXPECT_TRUE(screen_->SavePng(file)) << file;
        }
        Hide(screenCase.shot);
    }
}

// Test names may hold just letters, digits and underscores, hence "9x19_5" for 9:19.5. A full name
// reads noAds_9x19_5.
std::string Name(const testing::TestParamInfo<std::tuple<ScreenCase, Aspect>>& i) {
    return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
}

// Nine screens by three aspects make 27 tests. Shots that share a popup, such as the two offers,
// also share the name of the audited root.
INSTANTIATE_TEST_SUITE_P(
    Screens, AdScreens,
    testing::Combine(
        testing::Values(ScreenCase{"continueByVideo", Shot::ContinueByVideo, "ContinuePopup"},
                        ScreenCase{"continueWithDiamonds", Shot::ContinueWithDiamonds, "ContinuePopup"},
                        ScreenCase{"noAds", Shot::NoAds, "NoAdsPopup"},
                        ScreenCase{"adsOver", Shot::AdsOver, "AdsOverPopup"},
                        ScreenCase{"rewardDiamonds", Shot::RewardDiamonds, "AdRewardConfirmationPopup"},
                        ScreenCase{"rewardHearts", Shot::RewardHearts, "AdRewardConfirmationPopup"},
                        ScreenCase{"adsPopup", Shot::AdsPopup, "AdsPopup"},
                        ScreenCase{"panelRewarded", Shot::PanelRewarded, "LocalAdPanel"},
                        ScreenCase{"panelInterstitial", Shot::PanelInterstitial, "LocalAdPanel"}),
        testing::ValuesIn(kAspects)),
    Name);

}  // namespace
}  // namespace MuvraTest
