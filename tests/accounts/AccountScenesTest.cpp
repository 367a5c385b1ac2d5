// The account popups as their scene data builds them: every reference the controllers read is bound to
// the object named after its field, and the social login's consent panel answers the login that asked.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProfileFixture.h"
#include "meta/account/DataChooserController.h"
#include "meta/account/FbLoginTile.h"
#include "meta/account/ProfilePopupController.h"
#include "meta/account/SocialConsentController.h"
#include "meta/navigation/PopupManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "scenes/AccountScenes.h"
#include "scenes/ScreenCatalogue.h"

namespace MuvraTest {
namespace {

using Platform::GameObject;
using Vantu::Keyfall::AccountScenes;
using Vantu::Keyfall::DataChooserController;
using Vantu::Keyfall::FbLoginTile;
using Vantu::Keyfall::PopupManager;
using Vantu::Keyfall::ProfilePopupController;
using Vantu::Keyfall::SocialConsentController;
using Vantu::Keyfall::StaticDataManager;

// Each field's name and the object it was bound to (nullptr when unbound).
using Bindings = std::vector<std::pair<std::string, const GameObject*>>;

// Brings both kinds of controller field to one type: a GameObject pointer is already the answer,
// while a component is asked for the object it sits on. An unbound field stays nullptr instead of
// being dereferenced, so the test can report it by name.
template <class T>
const GameObject* ObjectOf(T* field) {
    if constexpr (std::is_same_v<T, GameObject>)
        return field;
    else
        return field ? &field->gameObject() : nullptr;
}

// For a popup, `name` is both what ShowPopup is given and the test's suffix. For the tile it is
// just the suffix, since Build returns before using it.
struct SceneCase {
    const char* name;
    std::function<Bindings(GameObject&)> bindings;  // of the built object's controller
    bool tile = false;                              // built into a list, not shown as a popup
};

// The controller must sit on `root` itself, because the lookup result is dereferenced at once.
// Each string has to repeat its field's name exactly, as the test compares it with the bound
// object's name.
Bindings ProfileBindings(GameObject& root) {
    auto& p = *root.GetComponent<ProfilePopupController>();
    return {{"GuestID", ObjectOf(p.GuestID)},
            {"dpImage", ObjectOf(p.dpImage)},
            {"loginReward", ObjectOf(p.loginReward)},
            {"FBConnectPanel", ObjectOf(p.FBConnectPanel)},
            {"signOutBtn", ObjectOf(p.signOutBtn)}};
}

Bindings ChooserBindings(GameObject& root) {
    auto& c = *root.GetComponent<DataChooserController>();
    return {{"LStars", ObjectOf(c.LStars)},
            {"LDisks", ObjectOf(c.LDisks)},
            {"LCrown", ObjectOf(c.LCrown)},
            {"SStars", ObjectOf(c.SStars)},
            {"SDisks", ObjectOf(c.SDisks)},
            {"SCrown", ObjectOf(c.SCrown)},
            {"UnlockedSongsBar", ObjectOf(c.UnlockedSongsBar)},
            {"unlockedSongsContainer", ObjectOf(c.unlockedSongsContainer)}};
}

Bindings ConsentBindings(GameObject& root) {
    return {{"lbMessage", ObjectOf(root.GetComponent<SocialConsentController>()->lbMessage)}};
}

Bindings TileBindings(GameObject& root) {
    return {{"rewardLabel", ObjectOf(root.GetComponent<FbLoginTile>()->rewardLabel)}};
}

class AccountScenesTest : public ProfileTest {
protected:
    // The popup manager is created first because the catalogue is installed into it. The login
    // tile is not in the list: it is built directly under a song list.
    AccountScenesTest() {
        popups = &PopupManager::Create(world());
        Vantu::Keyfall::ScreenCatalogue::Install(nullptr, popups,
                                                 {"Profile", "DataChooser", "SocialConsent"});
    }
    // The two copies a clash leaves for the chooser.
    void PutCopies() {
        // The list is static, so it is emptied first to keep the cloud copy at index 0 and the
        // device copy at index 1. Record takes hearts before diamonds: the cloud copy has 15
        // hearts and 10 diamonds, the device copy 5 and 80.
        StaticDataManager::generalObjs.clear();
        StaticDataManager::generalObjs.emplace_back(Record(15, 10, 6, "cloud-device"));
        StaticDataManager::generalObjs.emplace_back(Record(5, 80, 3, "this-device"));
    }
    // Returns the object that carries the controller, which the bindings functions rely on. A
    // popup goes through the popup layer by name and is read back from the top of its stack, while
    // the tile is built into a list made for it.
    GameObject& Build(const SceneCase& c) {
        if (c.tile) {
            auto& list = world().CreateObject("songList").AddComponent<Platform::RectTransform>();
            // The list stands outside the popup layer, so it is given a canvas of its own.
            list.gameObject().AddComponent<Platform::UICanvas>();
            return AccountScenes::BuildFbLoginTile(list);
        }
        popups->ShowPopup(c.name);
        EXPECT_FALSE(popups->popUpStack.empty()) << c.name;
        return *popups->popUpStack.back();
    }
    PopupManager* popups = nullptr;
};

class BoundScenes : public AccountScenesTest, public testing::WithParamInterface<SceneCase> {};

// The same state is prepared for every case, so one body serves them all: a guest with a started
// profile, and two copies that matter to the chooser.
TEST_P(BoundScenes, EveryFieldIsBoundToTheObjectNamedAfterIt) {
    LoginAsGuest();
    StartProfile();
    PutCopies();
    GameObject& root = Build(GetParam());
    host.Step();
    for (const auto& [field, object] : GetParam().bindings(root)) {
        // Must be an ASSERT: it leaves the test before the next line would call name() on a null
        // object.
        ASSERT_NE(object, nullptr) << field;
        EXPECT_EQ(object->name(), field);
    }
    // Matching names do not show whether something was reported along the way, so the log must be
    // free of both messages as well.
    EXPECT_FALSE(log.Contains("has nothing to bind"));
    EXPECT_FALSE(log.Contains("already holds one"));
}

// The last argument turns each case's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there and needs unique names, so keep spaces and dashes out of
// them.
INSTANTIATE_TEST_SUITE_P(Scenes, BoundScenes,
                         testing::Values(SceneCase{"Profile", ProfileBindings},
                                         SceneCase{"DataChooser", ChooserBindings},
                                         SceneCase{"SocialConsent", ConsentBindings},
                                         SceneCase{"LoginTile", TileBindings, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one open popup from guest to linked player. The controller pointer is fetched once and
// reused, so the checks after the tap show that the popup changes in place, without being opened
// again.
TEST_F(AccountScenesTest, TheBuiltProfileShowsAGuestTheConnectPanelAndALinkedPlayerTheSignOut) {
    LoginAsGuest();
    StartProfile();
    popups->ShowPopup("Profile");
    host.Step();
    auto* profile = popups->CurrentPopUp()->GetComponent<ProfilePopupController>();
    EXPECT_TRUE(profile->FBConnectPanel->activeSelf());
    EXPECT_FALSE(profile->signOutBtn->activeSelf());
    // The last ten characters of the identifier are shown: with the fixture's default, the text is
    // "Guest_6789abcdef".
    EXPECT_EQ(profile->GuestID->text, "Guest_" + deviceId.substr(deviceId.size() - 10));
    EXPECT_EQ(profile->loginReward->text, "25");

    ASSERT_TRUE(host.TapObject("connectButton"));
    // Settle runs the full count of frames it is given. Linking gets 60 instead of the usual 30,
    // as the checks below hold only after its answer has arrived.
    Settle(60);
    EXPECT_TRUE(log.Contains("fb login success"));
    EXPECT_FALSE(profile->FBConnectPanel->activeSelf());
    EXPECT_TRUE(profile->signOutBtn->activeSelf());

    ASSERT_TRUE(host.TapObject("closeButton"));
    Settle(3);
    EXPECT_EQ(screens.closed, 1);  // the profile asks the screens to close their top popup
}

// How the consent panel is left: a tap on one of its buttons, or the popup closed under it.
struct ConsentCase {
    const char* name;
    const char* button;  // nullptr: the popup is closed without an answer
    bool loggedIn;
};

class ConsentPanel : public AccountScenesTest, public testing::WithParamInterface<ConsentCase> {
protected:
    // Routes the login's consent question to the real panel. `decide` is the login's way to go on,
    // so it is moved into Ask, which has to call it whichever way the panel is left.
    ConsentPanel() {
        social.askConsent = [](std::function<void(bool)> decide) {
            SocialConsentController::Ask(std::move(decide));
        };
    }
};

// The login is started, the panel must appear with the login still waiting, then the case's way of
// leaving it is played. Closing without an answer counts as a refusal: it expects the same error
// and logged-out state as the refuse button.
TEST_P(ConsentPanel, AnswersTheLoginThatAskedOnce) {
    std::vector<Platform::SocialLogin::LoginAnswer> answers;
    // Answers are collected in a list, not a flag, so that a second call would show up in the
    // count.
    social.LogInWithReadPermissions([&](const auto& a) { answers.push_back(a); });
    Settle(3);
    ASSERT_EQ(popups->popUpStack.size(), 1u);
    EXPECT_EQ(popups->popUpStack.back()->name(), "SocialConsent");
    EXPECT_TRUE(answers.empty());  // nothing is answered while the player decides
    if (GetParam().button)
        ASSERT_TRUE(host.TapObject(GetParam().button));
    else
        popups->ClosePopup();
    Settle(3);
    // Exactly one answer is wanted even after a button tap. The panel is also gone by then, and
    // its closing must not add a refusal to the answer already given.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(social.IsLoggedIn(), GetParam().loggedIn);
    // A refusal in the panel is reported as an error carrying the login's `errorText`. The
    // `cancelled` flag is kept for a login cancelled before the player is asked.
    EXPECT_FALSE(answers[0].cancelled);
    if (GetParam().loggedIn) {
        EXPECT_EQ(answers[0].error, "");
        // The token has to lead back to a user, which shows more than the logged-in flag does.
        EXPECT_FALSE(social.UserOfToken(social.AccessToken()).empty());
    } else {
        EXPECT_EQ(answers[0].error, social.errorText);
    }
    EXPECT_TRUE(popups->popUpStack.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentPanel,
                         testing::Values(ConsentCase{"Allowed", "allowButton", true},
                                         ConsentCase{"Refused", "refuseButton", false},
                                         ConsentCase{"ClosedUnanswered", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two logins share one counter. The first reaches the consent question but finds no panel and is
// let through, the second is cancelled earlier, so the counter stays at 1.
TEST_F(AccountScenesTest, AConsentWithNoPanelToShowIsAllowedAndAnSdkFailureIsNotAsked) {
    int asked = 0;
    social.askConsent = [&](std::function<void(bool)> decide) {
        ++asked;
        SocialConsentController::Ask(std::move(decide));
    };
    // The fixture's constructor has already installed the panel, so it is taken out here, before
    // the login asks for it.
    popups->allPopUps.clear();  // a popup layer without the panel
    std::optional<Platform::SocialLogin::LoginAnswer> answer;
    social.LogInWithReadPermissions([&](const auto& a) { answer = a; });
    Settle(3);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error, "");
    EXPECT_TRUE(social.IsLoggedIn());
    EXPECT_TRUE(log.Contains("No consent panel to show"));

    // The first login succeeded, so the player is logged out to let the second one start afresh.
    social.LogOut();
    social.answer = Platform::LocalSocialLogin::Answer::Cancel;
    // Emptied so that the first login's answer cannot satisfy the check on the second.
    answer.reset();
    social.LogInWithReadPermissions([&](const auto& a) { answer = a; });
    Settle(3);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->cancelled);
    EXPECT_EQ(asked, 1);  // a cancelled login never reaches the player
}

}  // namespace
}  // namespace MuvraTest
