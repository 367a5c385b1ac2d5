// The home family's pages and popups in every language of the UI text table, at the three shapes:
// every box inside its parent and every text inside its box, measured by the real faces; pictures of
// each in Japanese and Vietnamese (the longest texts) beside the English ones of the screens test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "TemporaryPrefs.h"
#include "backends/headless/HeadlessHost.h"
#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Offscreen.h"
#include "core/game/GameManager.h"
#include "meta/landing/LandingSceneController.h"
#include "meta/navigation/PopupManager.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"
#include "scenes/HomeScene.h"
#include "scenes/HomeScenes.h"
#include "scenes/LandingScene.h"
#include "scenes/ScreenCatalogue.h"
#include "scenes/SettingsScene.h"
#include "support/ReadyPlayer.h"

namespace {

using namespace Platform;
using namespace Vantu::Keyfall;

// Lays out a page or popup of the home family in one screen shape, then tears it down and builds
// it again for each language the text table knows. A View is paired with an Aspect as the test
// parameter, so 7 views and 3 shapes make 21 cases. SetUp fills the shared text table, store,
// session and popup catalogue that the scenes read, and TearDown empties the shared ones again.
// Within a case the order matters: the language is set before the build, and a render comes before
// the audit so that text sizes come from real fonts.
const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/home/";

struct Aspect {
    const char* name;
    int width, height;
};
// Pixel sizes that match the names exactly: 720 by 960 is 3:4, 540 by 960 is 9:16, and 540 by 1170
// is 9:19.5 (60 times 9 and 60 times 19.5).
constexpr Aspect kAspects[] = {{"3x4", 720, 960}, {"9x16", 540, 960}, {"9x19_5", 540, 1170}};

// `popup` has to point at a string even for a page, because the test looks at its first character.
// `settings` chooses between the two pages and stays false for popups, which therefore open over
// the home page.
struct View {
    const char* name;
    const char* popup;  // a template popup, or empty for a page
    bool settings = false;
};

// Four songs that differ in what a card depends on: 0, 20, 40 and 60 stars to unlock, TrywithAds
// 0, 1, 0, 1, and a different type value for each. The long names and the long author put pressure
// on the text boxes.
std::shared_ptr<StoreDataModel> Songs() {
    auto store = std::make_shared<StoreDataModel>();
    const char* names[] = {"Twinkle, Twinkle, Little Star", "In the Hall of the Mountain King",
                           "Gymnopédie No. 1", "Rondo alla Turca"};
    for (int i = 0; i < 4; ++i) {
        SongDataModel s;
        s.storeID = "song_" + std::to_string(i);
        s.name = names[i];
        s.author = "Wolfgang Amadeus Mozart";
        s.starsToUnlock = i * 20;
        s.pricePrimary = 220;
        s.TrywithAds = i % 2;
        s.type = SongItemType(i % 4);
        store->listAllSongs.push_back(s);
    }
    return store;
}

class HomeLanguages : public testing::TestWithParam<std::tuple<View, Aspect>> {
protected:
    // A failed ASSERT here keeps the test body from running, so the body can rely on the renderer
    // and the text table being there.
    void SetUp() override {
        auto aspect = std::get<1>(GetParam());
        host = std::make_unique<HeadlessHost>(aspect.width, aspect.height);
        screen = std::make_unique<Offscreen>(aspect.width, aspect.height);
        ASSERT_TRUE(screen->ok());
        auto table = Resources::LoadText("Localization");
        ASSERT_TRUE(table.has_value());
        ASSERT_TRUE(TextTable::Shared().Load(std::string_view(*table)));
        GameManager::Instance().storeData = Songs();
        GameManager::Instance().sessionData = std::make_shared<SessionDataModel>();
        player = std::make_unique<MuvraTest::ReadyPlayer>(3, 0);
        host->world().CreateObject("background").AddComponent<Camera>().cullingMask = 0;
        PopupManager::Create(host->world());
        // Comes after PopupManager::Create because it takes the instance made there. The names are
        // the five popups that the views below open; a new popup view needs its name here as well.
        Vantu::Keyfall::ScreenCatalogue::Install(
            nullptr, PopupManager::Instance(),
            {"SongInfoPopUp", "SongLockedPopup", "SongUnlockedPopup", "Copyright", "AudioOffsetCalibration"});
    }
    // These objects are shared by the whole process and would otherwise carry this case's table
    // and songs into the next one. The fixture's own members are destroyed later, after TearDown
    // has returned.
    void TearDown() override {
        TextTable::Shared().Clear();
        GameManager::Instance().storeData = nullptr;
        GameManager::Instance().sessionData = nullptr;
    }
    // The page as the landing screen holds it: the content box between the top and tab bars.
    GameObject& BuildPage(bool settings) {
        // The root is named "page" because the test finds the previous build by that name and
        // destroys it. Returning the root rather than the inner page makes the audit cover the
        // safe area and the content box too.
        auto& root = UICanvas::Create(host->world(), "page", 0);
        auto& safe = root.Child("safeArea").Anchored(Anchor::Stretch).With<SafeArea>();
        auto& content = safe.Child("content")
                            .Anchored(Anchor::Stretch)
                            .Margins(LandingScene::MARGIN, LandingScene::TOP_BAR_HEIGHT + 20,
                                     LandingScene::MARGIN, LandingScene::TAB_BAR_HEIGHT + 20);
        auto& page = content.Child(settings ? "tabSettings" : "tabHome").Anchored(Anchor::Stretch);
        if (settings)
            SettingsScene::Build(page);
        else
            HomeScene::Build(page, root.gameObject().AddComponent<LandingSceneController>());
        return root.gameObject();
    }

    // Declared first, so the preferences are put aside before the host and player exist and are
    // given back after both are gone.
    MuvraTest::TemporaryPrefs prefs;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Offscreen> screen;
    std::unique_ptr<MuvraTest::ReadyPlayer> player;
};

TEST_P(HomeLanguages, FitEveryLanguage) {
    auto [view, aspect] = GetParam();
    FontBook fonts;
    // Without the fonts the measured widths would say nothing about the real screens, so the case
    // is skipped rather than passed or failed.
    if (!fonts.Get("Bold", 32)) GTEST_SKIP() << "Noto fonts not installed";
    std::filesystem::create_directories(kScreens);
    for (const std::string& language : TextTable::Shared().knownLanguages()) {
        // Built again in each language: the texts are read when it is made.
        ASSERT_TRUE(TextTable::Shared().SetLanguage(language));
        // On the first language there is no page to find. On later ones the old page and open
        // popups go first, so that they are neither found nor drawn together with the new ones.
        if (auto* old = host->world().Find("page")) host->world().Destroy(old);
        while (!PopupManager::Instance()->popUpStack.empty()) PopupManager::Instance()->ClosePopup();
        host->Step();
        // The home page is built for popup views too, but `root` then moves to the popup, so the
        // audit covers the popup alone and not the page beneath it.
        GameObject* root = &BuildPage(view.settings);
        if (*view.popup) {
            PopupManager::Instance()->ShowPopup(view.popup);
            root = PopupManager::Instance()->CurrentPopUp();
            ASSERT_NE(root, nullptr) << view.popup;
        }
        // Four frames let the new objects start and settle before the first render. That render
        // measures the texts, and the step after it lets the layout take up the measured sizes
        // before the audit reads them.
        for (int i = 0; i < 4; ++i) host->Step();
        screen->Render(host->world());  // the real faces measure the texts
        host->Step();
        // ADD_FAILURE does not end the test, so one run reports the problems of every language,
        // each with its language, shape and object path.
        for (const LayoutProblem& p : AuditLayout(*root))
            ADD_FAILURE() << language << " at " << aspect.name << ": " << p.path << ": " << p.what;
        // Drawn once more because the layout may have moved since the measuring render. The file
        // name joins view, shape and language, as in "homePage_3x4_Japanese.png".
        if (language == "Japanese" || language == "Vietnamese") {
            screen->Render(host->world());
            std::string file = kScreens + view.name + "_" + aspect.name + "_" + language + ".png";
            EXPECT_TRUE(screen->SavePng(file)) << file;
        }
    }
}

// Test names may hold letters, digits and underscores, which is why the third shape is spelt
// "9x19_5" and not "9x19.5". A full name reads "settingsPage_9x19_5".
std::string Name(const testing::TestParamInfo<std::tuple<View, Aspect>>& i) {
    return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Views, HomeLanguages,
    testing::Combine(testing::Values(View{"homePage", ""}, View{"settingsPage", "", true},
                                     View{"songInfo", "SongInfoPopUp"}, View{"songLocked", "SongLockedPopup"},
                                     View{"songsUnlocked", "SongUnlockedPopup"}, View{"notices", "Copyright"},
                                     View{"calibration", "AudioOffsetCalibration"}),
                     testing::ValuesIn(kAspects)),
    Name);

}  // namespace
