// The shop screen, the daily reward popup, the leaderboard popup and the rating popup as a player sees
// them, at a tablet's 3:4, a phone's 9:16 and a notched phone's 9:19.5: every object inside its parent
// and every text inside its box in each language of the text table, and a picture of each in English
// (and Japanese) in the build's screens/shop folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Offscreen.h"
#include "core/services/PlayfabLeaderboardService.h"
#include "economy/TimeHelper.h"
#include "meta/daily/DailyRewardPopUp.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/SceneManager.h"
#include "meta/rating/RatingPopUpController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/resources/Resources.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UICanvas.h"
#include "scenes/ScreenCatalogue.h"
#include "scenes/ShopScenes.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Platform;
using namespace Vantu::Keyfall;
namespace Boards = Vantu::Framework::PlatformServices::Leaderboards;

namespace {

// Opens one of four screens in a headless world at one of three sizes, audits its layout in each
// language the text table knows and saves pictures in two of them. SetUp prepares the preferences
// folder, the text table, the leaderboard answers and the safe-area insets before it creates the
// scene stack and the popup manager, which the screen catalogue needs. The test body works through
// Show and Hide, which send the shop to the scene stack and the popups to the popup manager.
// TearDown takes back the leaderboard service and the text table, which are shared by the whole
// process.
const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/shop/";

struct Aspect {
    // Becomes part of the test's name and of the picture's file name. GoogleTest takes only
    // letters, digits and underscores there, hence 9x19_5 with no dot.
    const char* name;
    int width, height;
    // On the notched phone 66 and 30 of the 1170 rows are kept free, which leaves 1074 between
    // them; the other two sizes have no insets.
    float notchTop, homeBottom;  // safe-area insets in pixels
};
constexpr Aspect kAspects[] = {
    {"3x4", 720, 960, 0, 0}, {"9x16", 540, 960, 0, 0}, {"9x19_5", 540, 1170, 66, 30}};

enum class Screen { Shop, DailyReward, Leaderboard, Rating };
struct ScreenCase {
    const char* name;
    Screen screen;
    // World::Find looks the object up by this name, so it has to match the object the screen
    // creates.
    const char* scene;  // the object audited
};

// A board of eight players and the rows round a player far below them, the way the backend answers,
// for a full look at the rows.
class EightPlayers : public Boards::ILeaderboardService {
public:
    // Answers within the call itself, as both queries below do, so no test has to wait for a
    // network reply.
    void UpdatePlayerStatistics(const std::vector<std::pair<std::string, int64_t>>&, DoneCallback done,
                                ErrorCallback) override {
        if (done) done();
    }
    void GetLeaderboard(const std::string&, int32_t, ResultCallback onSuccess, ErrorCallback) override {
        Boards::LeaderboardResult result;
        // The third name is long and the fourth is empty, so the rows are laid out both with a
        // name that strains its box and with none.
        const char* names[] = {"Linh", "Haruto", "Maximilian Alexander von Stein", "", "Mai", "Sora",
                               "Ana",  "Quang"};
        // Scores fall from 250000 to 61000 (250000 - 7 × 27000), stars from 90 to 27 and crowns
        // from 30 to 9, so the rows arrive already sorted.
        for (int i = 0; i < 8; ++i)
            result.rows.push_back({i,
                                   "a1b2c3d4e5f6" + std::to_string(i),
                                   names[i],
                                   "",
                                   250000 - i * 27000,
                                   {{"StarHighScores", 90 - i * 9}, {"CrownHighScore", 30 - i * 3}}});
        // 53 hours and 12 minutes ahead, or 191520 seconds. It is counted from the present time,
        // so the time left is the same whenever the test runs.
        result.nextReset = Vantu::Utils::TimeHelper::UnixNow() + ((2 * 24 + 5) * 60 + 12) * 60;
        if (onSuccess) onSuccess(result);
    }
    // The player far below the top: the rows round them follow the top's.
    void GetLeaderboardAroundPlayer(const std::string&, int32_t count, ResultCallback onSuccess,
                                    ErrorCallback) override {
        Boards::LeaderboardResult result;
        // Gives 2 × count + 1 rows with the player in the middle. For a count of 2 the positions
        // run from 39 to 43, the names are Player 40, Player 41, Guest 4821, Player 43 and Player
        // 44, and the scores go from 9300 to 8700, below the last of the top eight.
        for (int i = -count; i <= count; ++i)
            result.rows.push_back({41 + i,
                                   i == 0 ? "ME" : "f0e1d2c3b4a5" + std::to_string(i + count),
                                   i == 0 ? "Guest 4821" : "Player " + std::to_string(42 + i),
                                   "",
                                   9000 - i * 150,
                                   {{"StarHighScores", 12 - i}, {"CrownHighScore", 2}}});
        if (onSuccess) onSuccess(result);
    }
    // Neither callback is called, here or in DefineSeason, so a caller gets no answer of either
    // kind.
    void UpdateDisplayName(const std::string&, const std::string&, DoneCallback, ErrorCallback) override {}
    void DefineSeason(const std::string&, double, DoneCallback, ErrorCallback) override {}
};

// The scene that lies under the popups. It is a plain picture, so it returns no controller.
SceneController* BuildBackdrop(SceneBuild& b) {
    b.root.Child("background")
        .Anchored(Anchor::Stretch)
        .With<Image>(Look{"board_background", Color::white(), false});
    return nullptr;
}

class ShopScreens : public testing::TestWithParam<std::tuple<ScreenCase, Aspect>> {
protected:
    void SetUp() override {
        auto [screenCase, aspect] = GetParam();
        host = std::make_unique<HeadlessHost>(aspect.width, aspect.height);
        screen = std::make_unique<Offscreen>(aspect.width, aspect.height);
        ASSERT_TRUE(screen->ok());
        // Set before any screen is built, so that settings saved by an earlier run cannot change
        // what the screens show.
        PlayerPrefs::SetDirectory(prefs.path());
        auto table = Resources::LoadText("Localization");
        ASSERT_TRUE(table.has_value());
        ASSERT_TRUE(TextTable::Shared().Load(std::string_view(*table)));
        // The service is given the address of a fixture member, so TearDown must clear it before
        // the fixture is destroyed.
        Boards::PlayfabLeaderboardService::SetInstance(&board);
        World& w = host->world();
        // The insets are in place before the first scene opens, so every screen is laid out with
        // them from its first frame.
        auto& insets = w.Service<SafeAreaInsets>();
        insets.top = aspect.notchTop;
        insets.bottom = aspect.homeBottom;
        w.CreateObject("background").AddComponent<Camera>().cullingMask = 0;
        stack = &w.CreateObject("ScenesManager").AddComponent<SceneStack>();
        // Without a transition, the few frames stepped by Show and Hide are enough for a scene
        // change.
        stack->transitionSeconds = 0;
        stack->Register("Backdrop", BuildBackdrop);
        popups = &PopupManager::Create(w);
        // Needs both the stack and the popup manager, so it follows their creation; Show can open
        // only what is installed here.
        Vantu::Keyfall::ScreenCatalogue::Install(
            stack, popups, {"Shop", "DailyRewardPopUp", "LeaderBoardPopup", "RatePopUp"});
        SceneManager::Instance().Initialize();
        stack->Open("Backdrop");
        host->Step();
    }
    // GoogleTest runs this even when an assertion in SetUp has failed, so it touches only the
    // shared state and none of the pointers.
    void TearDown() override {
        Boards::PlayfabLeaderboardService::SetInstance(nullptr);
        TextTable::Shared().Clear();
    }

    void Show(Screen which) {
        switch (which) {
            case Screen::Shop:
                stack->Open("Shop");
                break;
            case Screen::DailyReward:
                DailyRewardPopUp::Show("03/10/2027 09:00:00_3");
                break;
            case Screen::Leaderboard:
                popups->ShowPopup(PopupName::LeaderBoardPopup);
                break;
            case Screen::Rating: {
                // The popup gets a frame before its controller is looked up. A star and the first
                // option are then clicked, so the audit sees the popup as it stands after a
                // player's choice, not as it opens.
                popups->ShowPopup(PopupName::RatePopUp);
                host->Step();
                auto* rate = popups->CurrentPopUp()->GetComponentInChildren<RatingPopUpController>(true);
                rate->OnStarClick(2);
                rate->listRatingOption[0].toggle->OnClick();
                break;
            }
        }
        host->Step(3);
    }
    // Must be given the same screen as the Show before it, since the shop is closed on the stack
    // and the others through the popup manager.
    void Hide(Screen which) {
        if (which == Screen::Shop)
            stack->Close(true);
        else
            popups->ClosePopup();
        host->Step();
    }

    // Members are destroyed in reverse order, so the world in host goes before the board and the
    // preferences folder its screens use.
    MuvraTest::TempDirectory prefs;
    EightPlayers board;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Offscreen> screen;
    // This and popups are borrowed from the world inside host and are valid only as long as it is.
    SceneStack* stack = nullptr;
    PopupManager* popups = nullptr;
};

TEST_P(ShopScreens, FitsEveryLanguageAndIsPictured) {
    auto [screenCase, aspect] = GetParam();
    FontBook fonts;
    // Without the real faces the measured widths would say nothing about what a player sees, so
    // the test is skipped.
    if (!fonts.Get("Bold", 32)) GTEST_SKIP() << "Noto fonts not installed";
    std::filesystem::create_directories(kScreens);
    Show(screenCase.screen);
    ASSERT_NE(host->world().Find(screenCase.scene), nullptr) << screenCase.scene;
    for (const std::string& language : TextTable::Shared().knownLanguages()) {
        // Built again in each language: the texts are read when it is made.
        ASSERT_TRUE(TextTable::Shared().SetLanguage(language));
        // Closes the copy from the previous pass, or on the first pass the one opened before the
        // loop, so that Find below meets the new one.
        Hide(screenCase.screen);
        Show(screenCase.screen);
        GameObject* root = host->world().Find(screenCase.scene);
        ASSERT_NE(root, nullptr);
        screen->Render(host->world());  // the real faces measure the texts
        host->Step();
        // ADD_FAILURE does not end the test, so one run lists the problems of every language.
        for (const LayoutProblem& p : AuditLayout(*root))
            ADD_FAILURE() << language << " at " << aspect.name << ": " << p.path << ": " << p.what;
        if (language == "English" || language == "Japanese") {
            screen->Render(host->world());
            std::string file = kScreens + screenCase.name + "_" + aspect.name + "_" + language + ".png";
            EXPECT_TRUE(screen->SavePng(file)) << file;
            // The leaderboard's end too: the rows round the player after the top.
            auto* scroll = root->GetComponentInChildren<ScrollView>(true);
            if (screenCase.screen == Screen::Leaderboard && scroll && language == "English") {
                // Position 1 is the end of the list here.
                scroll->SetVerticalNormalizedPosition(1);
                host->Step(2);
                screen->Render(host->world());
                const std::string end =
                    kScreens + screenCase.name + "_end_" + aspect.name + "_" + language + ".png";
                EXPECT_TRUE(screen->SavePng(end)) << end;
            }
        }
    }
}

// Gives names such as leaderboard_9x19_5; they must differ from one another, which the pair of
// screen and size ensures.
std::string Name(const testing::TestParamInfo<std::tuple<ScreenCase, Aspect>>& i) {
    return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
}

// Four screens by three sizes make twelve tests, each with a fixture and a world of its own.
INSTANTIATE_TEST_SUITE_P(
    Screens, ShopScreens,
    testing::Combine(testing::Values(ScreenCase{"shopScreen", Screen::Shop, "Shop"},
                                     ScreenCase{"dailyReward", Screen::DailyReward, "DailyRewardPopUp"},
                                     ScreenCase{"leaderboard", Screen::Leaderboard, "LeaderBoardPopup"},
                                     ScreenCase{"rating", Screen::Rating, "RatePopUp"}),
                     testing::ValuesIn(kAspects)),
    Name);

}  // namespace
