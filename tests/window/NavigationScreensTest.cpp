// The navigation's popups as a player sees them, at a tablet's 3:4, a phone's 9:16 and a notched
// phone's 9:19.5: every object inside its parent and every text inside its box in each language of
// the text table, and a picture of each in English (and Japanese) in the build's screens/ folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Offscreen.h"
#include "meta/navigation/MessageBoxDataModel.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/resources/Resources.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"
#include "scenes/NavigationScenes.h"
#include "scenes/ScreenCatalogue.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Platform;
using namespace Vantu::Keyfall;
using Scenes = ProjectConstants::Scenes;

namespace {

// Opens each navigation popup over a plain backdrop, in every pairing of popup and screen shape,
// and audits its layout in each language the text table knows. SetUp builds the host, the
// offscreen renderer, the text table and the scene stack; Show opens one popup through
// SceneManager; the test body then closes, reopens, renders and audits it per language. The order
// matters: the language is set before the popup is made, and a render comes before the audit so
// that the texts have been measured with real fonts.
const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/navigation/";

struct Aspect {
    const char* name;
    int width, height;
    float notchTop, homeBottom;  // safe-area insets in pixels
};
// The notched shape keeps the 540 width: 540 × 19.5 / 9 = 1170 rows. Its insets of 66 and 30 leave
// 1074 rows between them; the other two shapes have none.
constexpr Aspect kAspects[] = {
    {"3x4", 720, 960, 0, 0}, {"9x16", 540, 960, 0, 0}, {"9x19_5", 540, 1170, 66, 30}};

enum class Popup { MessageBoxTwoButtons, MessageBoxOneButton, GeneralPopUp, QuitGame, Loading };
// The name goes into both the test's name and the picture's file name, so it must be unique: the
// two message box cases audit the same object and differ only there and in how they are opened.
struct PopupCase {
    const char* name;
    Popup popup;
    const char* scene;  // the object audited
};

// A home-like screen under the popups, so the dim and the panel's shadow show as they will.
SceneController* BuildBackdrop(SceneBuild& b) {
    namespace P = Palette;
    // Hung on the root and not under the safe area, so the picture also reaches behind the notch
    // and the home bar.
    b.root.Child("background")
        .Anchored(Anchor::Stretch)
        .With<Image>(Look{"board_background", Color::white(), false});
    auto& safe = b.root.Child("safe").With<SafeArea>();
    safe.Child("topBar").Anchored(Anchor::TopStretch).Height(160).With<Image>(Look{"white", P::PANEL, false});
    // A step of 240 with cards 200 high leaves 40 units between neighbours; the offsets run from
    // -200 down to -1400.
    for (int i = 0; i < 6; ++i) {
        std::string name = "song_";
        name += std::to_string(i);
        safe.Child(name)
            .Anchored(Anchor::TopStretch, {0, -200 - i * 240.0f})
            .Height(200)
            .Margins(40, 0, 40, 0)
            .With<Image>(Look{"ui_card", P::PANEL, false});
    }
    return nullptr;
}

class NavigationScreens : public testing::TestWithParam<std::tuple<PopupCase, Aspect>> {
protected:
    void SetUp() override {
        auto [popup, aspect] = GetParam();
        host = std::make_unique<HeadlessHost>(aspect.width, aspect.height);
        screen = std::make_unique<Offscreen>(aspect.width, aspect.height);
        // A fatal failure in SetUp keeps gtest from running the test body, so the body never meets
        // a half-built fixture.
        ASSERT_TRUE(screen->ok());
        // Preferences go to the fixture's own temporary folder before any scene is built, so
        // values saved on this machine can't sway a popup.
        PlayerPrefs::SetDirectory(prefs.path());
        auto table = Resources::LoadText("Localization");
        ASSERT_TRUE(table.has_value());
        ASSERT_TRUE(TextTable::Shared().Load(std::string_view(*table)));
        World& w = host->world();
        auto& insets = w.Service<SafeAreaInsets>();
        insets.top = aspect.notchTop;
        insets.bottom = aspect.homeBottom;
        w.CreateObject("background").AddComponent<Camera>().cullingMask = 0;
        stack = &w.CreateObject("ScenesManager").AddComponent<SceneStack>();
        // Without a transition, a single step after opening or closing is enough before the popup
        // is looked at.
        stack->transitionSeconds = 0;
        stack->Register("Backdrop", BuildBackdrop);
        Vantu::Keyfall::ScreenCatalogue::Install(
            stack, &PopupManager::Create(w),
            {"MessageBoxPopup", "MessageInviteFriends", "AdsOverPopUp", "QuitGamePopUp"});
        SceneManager::Instance().Initialize();
        stack->Open("Backdrop");
        host->Step();
    }
    // The table is shared by the whole process and outlives the fixture, so its texts and chosen
    // language must not leak into the next test.
    void TearDown() override { TextTable::Shared().Clear(); }

    // Opens a popup and steps one frame, but closes nothing: a caller showing it again must close
    // the earlier one first.
    void Show(Popup popup) {
        SceneManager& scenes = SceneManager::Instance();
        // This text stays English in every language, so in the message box only the button
        // captions put the translations to the test.
        const std::string message =
            "You need 3 more crowns to unlock this song. Play the songs you have to earn them!";
        switch (popup) {
            case Popup::MessageBoxTwoButtons:
                scenes.OpenPopup(Scenes::MessageBoxPopup,
                                 MessageBoxDataModel(message, TextTable::Shared().Get("btn_play"), {},
                                                     TextTable::Shared().Get("btn_close"), {}));
                break;
            case Popup::MessageBoxOneButton:
                scenes.OpenPopup(Scenes::MessageBoxPopup,
                                 MessageBoxDataModel(message, TextTable::Shared().Get("btn_ok"), {}));
                break;
            case Popup::GeneralPopUp:
                scenes.OpenPopup(Scenes::AdsOverPopUp);
                break;
            case Popup::QuitGame:
                scenes.OpenExitConfirmation();
                break;
            case Popup::Loading:
                scenes.SetLoadingVisible(true);
                break;
        }
        host->Step();
    }

    MuvraTest::TempDirectory prefs;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Offscreen> screen;
    // Borrowed: the component belongs to the host's world and is gone when the host is.
    SceneStack* stack = nullptr;
};

TEST_P(NavigationScreens, FitsEveryLanguageAndIsPictured) {
    auto [popup, aspect] = GetParam();
    FontBook fonts;
    // The audit is only worth something when texts have their true widths, so without the fonts
    // the test is skipped, not failed.
    if (!fonts.Get("Bold", 32)) GTEST_SKIP() << "Noto fonts not installed";
    std::filesystem::create_directories(kScreens);
    Show(popup.popup);
    GameObject* root = host->world().Find(popup.scene);
    ASSERT_NE(root, nullptr) << popup.scene;
    for (const std::string& language : TextTable::Shared().knownLanguages()) {
        // The popup is built again in each language: its texts are read when it is made.
        ASSERT_TRUE(TextTable::Shared().SetLanguage(language));
        // Each popup is closed by the counterpart of the call that opened it: the exit
        // confirmation through the popup manager, the loading overlay by its switch, the rest by
        // the stack.
        if (popup.popup == Popup::QuitGame)
            PopupManager::Instance()->ClosePopup();
        else if (popup.popup == Popup::Loading)
            SceneManager::Instance().SetLoadingVisible(false);
        else
            stack->Close(true);
        // Lets the closing run its course before the popup is shown again, so that the search
        // below finds the new object and not the old one.
        host->Step();
        Show(popup.popup);
        root = host->world().Find(popup.scene);
        ASSERT_NE(root, nullptr);
        screen->Render(host->world());  // the real faces measure the texts
        host->Step();
        // These failures are not fatal, so one run reports every problem in all the languages.
        for (const LayoutProblem& p : AuditLayout(*root))
            ADD_FAILURE() << language << " at " << aspect.name << ": " << p.path << ": " << p.what;
        if (language == "English" || language == "Japanese") {
            // Drawn again because the step above may have moved things once the texts were
            // measured; the picture then shows the layout that was audited.
            screen->Render(host->world());
            std::string file = kScreens + popup.name + "_" + aspect.name + "_" + language + ".png";
            EXPECT_TRUE(screen->SavePng(file)) << file;
        }
    }
}

// Gives names such as quitGame_9x16. gtest takes only letters, digits and underscores here, which
// is why the shapes are written 3x4 and 9x19_5.
std::string Name(const testing::TestParamInfo<std::tuple<PopupCase, Aspect>>& i) {
    return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
}

// Five popups by three shapes make 15 tests, each with a fixture of its own.
INSTANTIATE_TEST_SUITE_P(
    Popups, NavigationScreens,
    testing::Combine(testing::Values(PopupCase{"messageBox", Popup::MessageBoxTwoButtons, "MessageBoxPopup"},
                                     PopupCase{"messageBoxOk", Popup::MessageBoxOneButton, "MessageBoxPopup"},
                                     PopupCase{"generalPopUp", Popup::GeneralPopUp, "AdsOverPopUp"},
                                     PopupCase{"quitGame", Popup::QuitGame, "QuitGamePopUp"},
                                     PopupCase{"loading", Popup::Loading, "LoadingOverlay"}),
                     testing::ValuesIn(kAspects)),
    Name);

}  // namespace
