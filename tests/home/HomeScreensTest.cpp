// Every screen and popup of the home family at the three shapes the game supports, as a player reaches
// them: laid out whole (nothing cut off, no text spilling out of its box) and saved as pictures under
// build/…/screens/home for a person to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/render/Offscreen.h"
#include "desktop/HeadlessGame.h"
#include "economy/NewlyUnlockedSongModel.h"
#include "meta/home/UnlockSongPopupController.h"
#include "meta/navigation/PopupManager.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/LayoutAudit.h"
#include "support/TempDirectory.h"

namespace {

using Platform::GameObject;

// Plays one headless game from the splash screen through guest login, the song list, the popups,
// the settings and the calibration, auditing the layout and saving a picture at each stop. The
// steps form a single path: each tap relies on the screen the one before it left open, so moving
// or removing one breaks those after it. Audit turns layout problems into text, and the `shot`
// helper in the test joins waiting, auditing and saving. The whole path is run once for each
// Shape, whose numbers are a ratio and not pixels.
struct Shape {
    const char* name;
    double w, h;
};

// The problems of a framework scene (else of a template popup) by name, as text.
std::vector<std::string> Audit(const std::string& scene) {
    GameObject* root = nullptr;
    // A scene controller with this name wins; the popup stack is searched when there is none. That
    // search has no early exit, so of two popups with the same name the later one in the stack is
    // audited.
    if (auto* controller = Platform::SceneStack::Instance()->Find(scene)) root = &controller->gameObject();
    if (auto* popups = Vantu::Keyfall::PopupManager::Instance(); popups && !root)
        for (auto* popup : popups->popUpStack)
            if (popup->name() == scene) root = popup;
    // A missing screen is returned as a problem of its own. An empty list would read as a clean
    // layout, and the caller's comparison would pass without anything having been looked at.
    if (!root) return {"no scene " + scene};
    std::vector<std::string> out;
    for (const auto& p : Platform::AuditLayout(*root)) out.push_back(p.path + ": " + p.what);
    return out;
}

class HomeScreens : public testing::TestWithParam<Shape> {
protected:
    // A fresh folder for each case, so every run begins without a saved account. The welcome popup
    // expected after the guest login depends on that.
    MuvraTest::TempDirectory folder;
};

TEST_P(HomeScreens, AreLaidOutWholeAndSaved) {
    const Shape& shape = GetParam();
    Backends::HeadlessGame::Options o;
    o.data = (folder.path() / "data").string();
    o.aspectW = shape.w;
    o.aspectH = shape.h;
    o.width = 540;
    o.screenshots = std::string(MUVRA_BINARY_DIR) + "/screens/home";
    // Declared before `game`, and therefore destroyed after it, because the `shoot` callback kept
    // in the game's options refers to this variable.
    std::unique_ptr<Platform::Offscreen> screen;
    // The renderer is made at the first picture, when the world can tell its size in pixels, and
    // is used again for the later ones.
    o.shoot = [&screen](Platform::World& world, const std::string& path, std::string& error) {
        if (!screen)
            screen = std::make_unique<Platform::Offscreen>(world.screenWidth(), world.screenHeight());
        screen->Render(world);
        if (screen->ok() && screen->SavePng(path)) return true;
        error = "no software renderer";
        return false;
    };
    Backends::HeadlessGame game(o);
    const std::string suffix = std::string("_") + shape.name;
    std::string where;
    // The 0.4 run gives a newly opened screen time to settle before it is judged. Both checks are
    // EXPECTs, so a bad layout on one screen does not stop the pictures of the next.
    auto shot = [&](const std::string& name, const std::string& scene) {
        game.Run(0.4);
        EXPECT_EQ(Audit(scene), std::vector<std::string>{}) << name;
        EXPECT_TRUE(game.Screenshot(name + suffix, where)) << where;
    };

    ASSERT_TRUE(game.RunUntilScene("NewSplashScreen", 5));
    game.Run(0.5);
    // `where` is handed to each tap, drag and picture and printed when one fails.
    ASSERT_TRUE(game.Tap("guestButton", where)) << where;
    ASSERT_TRUE(game.RunUntilScene("Landing", 20)) << game.CurrentScene();
    game.Run(0.5);
    // A first account's welcome diamonds are confirmed first.
    ASSERT_EQ(game.OpenPopups(), std::vector<std::string>{"AdRewardConfirmationPopup"});
    ASSERT_TRUE(game.Tap("okButton", where)) << where;
    game.Run(1.0);  // the posters arrive
    shot("home", "Landing");

    // Deep into the list: the cards there were recycled from the ones above.
    ASSERT_TRUE(game.Drag("song_ode_to_joy", 0, 1100, where)) << where;
    game.Run(2.0);
    shot("home_scrolled", "Landing");

    // Prefers the card of a known song but accepts another info button if that tap fails, since
    // the list has been scrolled. The || stops after the first success, so one popup opens, as the
    // next check demands.
    ASSERT_TRUE(game.Tap("song_twinkle_twinkle/infoButton", where) || game.Tap("infoButton", where)) << where;
    ASSERT_EQ(game.OpenPopups(), std::vector<std::string>{"SongInfoPopUp"});
    shot("song_info", "SongInfoPopUp");
    ASSERT_TRUE(game.Tap("closeButton", where)) << where;
    EXPECT_TRUE(game.OpenPopups().empty());

    // The locked and unlocked popups are opened straight through the manager, as this path through
    // the game does not lead to them.
    auto* popups = Vantu::Keyfall::PopupManager::Instance();
    popups->ShowPopup("SongLockedPopup");
    shot("song_locked", "SongLockedPopup");
    popups->ClosePopup();

    // Shown before it is filled, because OnSet is called on the controller of the popup that is
    // then current. The picture is taken after both.
    popups->ShowPopup("SongUnlockedPopup");
    Vantu::Keyfall::NewlyUnlockedSongModel unlocked;
    for (const char* id : {"brahms_lullaby", "greensleeves"}) {
        Vantu::Keyfall::SongDataModel song;
        song.storeID = id;
        // The std::string on the right makes this a comparison of text; two const char pointers
        // would be compared by address.
        song.name = id == std::string("greensleeves") ? "Greensleeves" : "Lullaby";
        song.author = "Traditional";
        song.posterURL = id;
        unlocked.newlyUnlockedSongs.push_back(song);
    }
    popups->CurrentPopUp()->GetComponent<Vantu::Keyfall::UnlockSongPopupController>()->OnSet(&unlocked);
    shot("songs_unlocked", "SongUnlockedPopup");
    popups->ClosePopup();

    ASSERT_TRUE(game.Tap("tabSettingsButton", where)) << where;
    shot("settings", "Landing");
    ASSERT_TRUE(game.Tap("noticesButton", where)) << where;
    shot("notices", "Copyright");
    ASSERT_TRUE(game.Tap("okButton", where)) << where;
    ASSERT_TRUE(game.Tap("calibrateButton", where)) << where;
    ASSERT_EQ(game.OpenPopups(), std::vector<std::string>{"AudioOffsetCalibration"});
    // Twelve taps, each after a run of 0.55, or 6.6 in all, so the picture shows the calibration
    // with taps already made.
    for (int i = 0; i < 12; ++i) {
        game.Run(0.55);
        ASSERT_TRUE(game.Tap("tapPad", where)) << where;
    }
    shot("calibration", "AudioOffsetCalibration");
}

INSTANTIATE_TEST_SUITE_P(Shapes, HomeScreens,
                         testing::Values(Shape{"3x4", 3, 4}, Shape{"9x16", 9, 16}, Shape{"9x19_5", 9, 19.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
