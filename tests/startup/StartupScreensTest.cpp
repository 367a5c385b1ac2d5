// The first screen, the no-internet popup and the landing frame at the three shapes the game keeps
// whole (3:4, 9:16, 9:19.5): no object leaves its parent's rectangle and no text overflows its box.
// The screens are saved under build/.../screens/startup/ for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/render/Offscreen.h"
#include "desktop/HeadlessGame.h"
#include "meta/navigation/PopupManager.h"
#include "platform/scenes/SceneStack.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "scenes/ForceUpdatePopup.h"
#include "support/TempDirectory.h"

using Platform::GameObject;
using Platform::Label;
using Platform::RectTransform;

namespace {

class RecordingOpener : public Platform::UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

struct Shape {
    const char* name;
    double w, h;
};

// Every shown object with a rectangle, checked against its nearest shown ancestor with one. A scroll
// view's content is longer than its viewport by design (and clipped to it); what is inside the content
// is checked against the content.
void Walk(GameObject& object, const RectTransform* parent, std::vector<std::string>& faults,
          const std::string& path, bool scrolled = false) {
    if (!object.activeInHierarchy()) return;
    const std::string here = path.empty() ? object.name() : path + "/" + object.name();
    auto* rect = object.GetComponent<RectTransform>();
    if (rect && parent && !scrolled) {
        const auto r = rect->worldRect();
        const auto p = parent->worldRect();
        constexpr float kSlack = 0.5f;
        if (r.x < p.x - kSlack || r.y < p.y - kSlack || r.x + r.width > p.x + p.width + kSlack ||
            r.y + r.height > p.y + p.height + kSlack)
            faults.push_back(here + " leaves its parent's rectangle");
    }
    if (auto* label = object.GetComponent<Label>(); label && rect && label->Overflows())
        faults.push_back(here + " overflows its box: \"" + label->text + "\"");
    auto* scroll = object.GetComponent<Platform::ScrollView>();
    for (auto& child : object.children())
        Walk(*child, rect ? rect : parent, faults, here, scroll && scroll->content == child.get());
}

// A framework scene by its name, else a template popup.
std::vector<std::string> WalkScene(const std::string& scene) {
    std::vector<std::string> faults;
    GameObject* root = nullptr;
    if (auto* controller = Platform::SceneStack::Instance()->Find(scene)) root = &controller->gameObject();
    if (auto* popups = Vantu::Keyfall::PopupManager::Instance(); popups && !root)
        for (auto* popup : popups->popUpStack)
            if (popup->name() == scene) root = popup;
    if (!root) return {"no scene " + scene};
    Walk(*root, nullptr, faults, "");
    return faults;
}

class StartupScreens : public testing::TestWithParam<Shape> {
protected:
    MuvraTest::TempDirectory folder;
};

TEST_P(StartupScreens, AreLaidOutWholeAndSaved) {
    const Shape& shape = GetParam();
    Backends::HeadlessGame::Options o;
    o.data = (folder.path() / "data").string();
    o.aspectW = shape.w;
    o.aspectH = shape.h;
    o.width = 540;
    o.screenshots = std::string(MUVRA_BINARY_DIR) + "/screens/startup";
    std::unique_ptr<Platform::Offscreen> screen;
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

    ASSERT_TRUE(game.RunUntilScene("NewSplashScreen", 5));
    game.Run(0.5);
    ASSERT_TRUE(game.IsShown("guestButton"));
    EXPECT_EQ(WalkScene("NewSplashScreen"), std::vector<std::string>{});
    ASSERT_TRUE(game.Screenshot("splash" + suffix, where)) << where;

    game.SetNetwork(false);  // the watcher opens the popup
    game.Run(0.5);
    ASSERT_EQ(game.OpenPopups(), std::vector<std::string>{"noInternetPopup"});
    EXPECT_EQ(WalkScene("noInternetPopup"), std::vector<std::string>{});
    ASSERT_TRUE(game.Screenshot("no_internet" + suffix, where)) << where;
    game.SetNetwork(true);
    ASSERT_TRUE(game.Tap("retryButton", where)) << where;
    game.Run(0.5);
    EXPECT_TRUE(game.OpenPopups().empty());

    ASSERT_TRUE(game.Tap("guestButton", where)) << where;
    game.Run(0.3);
    EXPECT_EQ(WalkScene("NewSplashScreen"), std::vector<std::string>{});  // loading
    ASSERT_TRUE(game.Screenshot("splash_loading" + suffix, where)) << where;
    ASSERT_TRUE(game.RunUntilScene("Landing", 20)) << game.CurrentScene();
    EXPECT_EQ(WalkScene("Landing"), std::vector<std::string>{});
    ASSERT_TRUE(game.Screenshot("landing" + suffix, where)) << where;
    // A first account's welcome diamonds, confirmed over the landing screen.
    ASSERT_EQ(game.OpenPopups(), std::vector<std::string>{"AdRewardConfirmationPopup"});
    EXPECT_EQ(WalkScene("AdRewardConfirmationPopup"), std::vector<std::string>{});
    ASSERT_TRUE(game.Tap("okButton", where)) << where;
    game.Run(0.3);
    EXPECT_TRUE(game.OpenPopups().empty());
    ASSERT_TRUE(game.Tap("tabShopButton", where)) << where;
    EXPECT_EQ(WalkScene("Landing"), std::vector<std::string>{});
    ASSERT_TRUE(game.Screenshot("landing_shop" + suffix, where)) << where;

    // The update popup the home page opens when a newer version is needed; its button opens the store.
    Vantu::Keyfall::PopupManager::Instance()->ShowPopup(Vantu::Keyfall::PopupName::ForceUpdate);
    game.Run(0.3);
    EXPECT_EQ(WalkScene("ForceUpdate"), std::vector<std::string>{});
    ASSERT_TRUE(game.Screenshot("force_update" + suffix, where)) << where;
    // The recording opener stays for the rest of this program; no other case opens an address.
    auto opener = std::make_shared<RecordingOpener>();
    Platform::UrlOpener::Install(opener);
    ASSERT_TRUE(game.Tap("updateButton", where)) << where;
    EXPECT_EQ(opener->opened, std::vector<std::string>{Vantu::Keyfall::ForceUpdatePopup::PLAY_STORE_URL});
    Vantu::Keyfall::PopupManager::Instance()->ClosePopup();

    game.Back();
    game.Run(0.3);
    ASSERT_EQ(game.OpenPopups(), std::vector<std::string>{"QuitGamePopUp"});
    EXPECT_EQ(WalkScene("QuitGamePopUp"), std::vector<std::string>{});
    ASSERT_TRUE(game.Screenshot("quit" + suffix, where)) << where;
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartupScreens,
                         testing::Values(Shape{"3x4", 3, 4}, Shape{"9x16", 9, 16}, Shape{"9x19_5", 9, 19.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
