/*
 * Tests the splash controller on a small hand-built object tree, with fake services and a
 * switchable network. Build() creates the controller and fills in its references; the test then
 * steps the host so that the controller starts, and calls its login or message methods directly.
 * Results are read from the fakes' counters and from which objects are active. One test joins the
 * controller to a real NewGameInitializer, to cover the storage check that comes before a login.
 */
#include "meta/landing/NewSplashScreenController.h"

#include <gtest/gtest.h>

#include "StartupFakes.h"
#include "core/startup/NewGameInitializer.h"
#include "data/TempFolder.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/HeadlessFixture.h"

using namespace Vantu::Keyfall;
using Platform::PlayerPrefs;

namespace {

// First in Splash's base list, so the fakes and flags outlive the world and the controller in it.
struct SplashStandIns {
    MuvraTest::TempFolder folder;
    MuvraTest::FakeStartupServices services;
    // Read again at every reachability query, so a test goes offline just by assigning to it.
    bool online = true;
    int popupsShown = 0;
};

// A bare first screen holding only the objects the controller reads.
class Splash : public SplashStandIns, public MuvraTest::HeadlessTest {
protected:
    Splash() {
        Platform::Reachability::SetProvider([this] { return online; });
    }
    // The provider holds this fixture's address, so it must be removed before the members it reads
    // are gone.
    ~Splash() override { Platform::Reachability::SetProvider(nullptr); }

    // Must be followed by at least one host step before the test looks at what the controller did
    // at its start. Saved preferences have to be set before that step.
    NewSplashScreenController& Build() {
        auto& root = world().CreateObject("NewSplashScreen");
        auto& splash = root.AddComponent<NewSplashScreenController>();
        splash.services = &services;
        // Both containers begin hidden, so one that is active later was shown by the controller.
        splash.loginContainer = &root.AddChild("loginContainer").Active(false);
        splash.loadingContainer = &root.AddChild("loadingContainer").Active(false);
        splash.loadingAnimation = &root.AddChild("loadingAnimation");
        splash.muvraAnimation = &root.AddChild("muvraAnimation");
        splash.lbMessage = &root.AddChild("lbMessage").AddComponent<Platform::Label>();
        splash.retryButton =
            &root.AddChild("retryButton").With<Platform::Label>().AddComponent<Platform::Button>();
        splash.navigation.showNoInternetPopup = [this] { ++popupsShown; };
        return splash;
    }
};

struct LoginCase {
    const char* name;
    int guest;  // -1: never saved
    int facebook;
    int guestLogins;
    int facebookLogins;
    bool buttonsShown;
};
class SplashLogin : public Splash, public testing::WithParamInterface<LoginCase> {};

TEST_P(SplashLogin, TheSavedPreferencesDecideTheLogin) {
    const auto& c = GetParam();
    // A value of -1 leaves the key absent, which is a different state from a saved 0. FirstLaunch
    // and BothCleared check that both states lead to the buttons.
    if (c.guest >= 0) PlayerPrefs::SetInt(NewSplashScreenController::GUEST_LOGGED_IN_KEY, c.guest);
    if (c.facebook >= 0) PlayerPrefs::SetInt(NewSplashScreenController::FB_LOGGED_IN_KEY, c.facebook);
    auto& splash = Build();
    host.Step();
    EXPECT_EQ(services.guestLogins, c.guestLogins);
    EXPECT_EQ(services.facebookLogins, c.facebookLogins);
    EXPECT_EQ(splash.loginContainer->activeSelf(), c.buttonsShown);
    EXPECT_EQ(splash.loadingContainer->activeSelf(), !c.buttonsShown);
}

// With both keys saved as 1, the guest login wins and Facebook is not asked.
INSTANTIATE_TEST_SUITE_P(Launches, SplashLogin,
                         testing::Values(LoginCase{"FirstLaunch", -1, -1, 0, 0, true},
                                         LoginCase{"AfterAGuestLogin", 1, -1, 1, 0, false},
                                         LoginCase{"AfterAFacebookLogin", 0, 1, 0, 1, false},
                                         LoginCase{"BothRememberedLogsInAsGuest", 1, 1, 1, 0, false},
                                         LoginCase{"BothCleared", 0, 0, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Splash, AFailedFacebookLoginBringsTheButtonsBack) {
    auto& splash = Build();
    host.Step();
    splash.FBLogin();
    EXPECT_FALSE(splash.loginContainer->activeSelf());
    ASSERT_TRUE(services.facebookResponse);
    services.facebookResponse(false, "cancelled");
    EXPECT_TRUE(splash.loginContainer->activeSelf());
    EXPECT_FALSE(splash.loadingContainer->activeSelf());
}

TEST_F(Splash, TheMessageFadesInAndTheRetryButtonHidesAtOnce) {
    auto& splash = Build();
    host.Step();
    splash.ShowMessage("Could not load your progress.");
    splash.ShowRetryButton();
    EXPECT_FALSE(splash.loadingAnimation->activeSelf());
    EXPECT_FLOAT_EQ(splash.lbMessage->alpha(), 0.0f);
    // The bounds are wide, so they only require a fade in progress and not a particular curve. By
    // 0.55 s in total it must have finished.
    host.StepSeconds(0.25);
    EXPECT_GT(splash.lbMessage->alpha(), 0.2f);
    EXPECT_LT(splash.lbMessage->alpha(), 0.9f);
    host.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(splash.lbMessage->alpha(), 1.0f);
    EXPECT_EQ(splash.lbMessage->text, "Could not load your progress.");

    // No frame passes between this call and its checks, so the button and the loading animation
    // must swap at once. The message gets 0.3 s to disappear.
    splash.HideRetryButton();
    EXPECT_FALSE(splash.retryButton->gameObject().activeSelf());
    EXPECT_TRUE(splash.loadingAnimation->activeSelf());
    splash.HideMessage();
    host.StepSeconds(0.3);
    EXPECT_FALSE(splash.lbMessage->gameObject().activeSelf());
}

// A full storage found when the player logs in: no login is tried, the splash says why with its retry,
// and the retry that finds room logs in as the player asked.
TEST_F(Splash, AFullStorageHoldsTheLoginUntilARetryFindsRoom) {
    auto& splash = Build();
    auto& pipeline = splash.gameObject().AddComponent<NewGameInitializer>();
    // The two objects need each other: the pipeline shows its message and retry button on the
    // splash, and the splash asks the pipeline about storage before it logs in.
    pipeline.splashScreen = &splash;
    splash.GameInitializer = &pipeline;
    StorageProblem problem = StorageProblem::Full;
    pipeline.checkStorage = [&problem] { return problem; };
    host.Step();
    // The single login request of this test. The guest login counted at the end comes from the
    // retry, which has to remember what the player chose.
    splash.GuestLogin();
    EXPECT_EQ(services.guestLogins, 0);
    EXPECT_FALSE(splash.loginContainer->activeSelf());
    EXPECT_EQ(splash.lbMessage->text, "Your device's storage is full. Free some space, then tap Retry.");
    EXPECT_TRUE(splash.retryButton->gameObject().activeSelf());
    pipeline.RetryLastInitialization();  // still full: told again
    EXPECT_EQ(services.guestLogins, 0);
    problem = StorageProblem::None;
    pipeline.RetryLastInitialization();
    EXPECT_EQ(services.guestLogins, 1);
}

TEST_F(Splash, TheNetworkWatcherOpensTheNoInternetPopupOnce) {
    auto& splash = Build();
    // A second online first, to show that the watcher stays quiet while the network is there.
    host.StepSeconds(1);
    EXPECT_EQ(popupsShown, 0);
    online = false;
    host.Step(2);
    EXPECT_EQ(popupsShown, 1);
    EXPECT_FALSE(splash.muvraAnimation->activeSelf());
    // One frame back online and then offline again: a watcher that was still running would open a
    // second popup.
    online = true;
    host.Step();
    online = false;
    host.StepSeconds(1);
    EXPECT_EQ(popupsShown, 1);  // the watcher runs once
}

}  // namespace
