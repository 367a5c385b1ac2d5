// The navigation's own popups and buttons: the message box with one or two buttons, the general
// popup, the buttons that open screens, popups and the shop's pages.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NavigationFixture.h"
#include "core/game/GameManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/profile/ProfileHelper.h"
#include "meta/navigation/ContinueResumer.h"
#include "meta/navigation/GeneralPopUpController.h"
#include "meta/navigation/MessageBoxController.h"
#include "meta/navigation/PopupButton.h"
#include "meta/navigation/SceneNavigationButton.h"
#include "meta/results/ResultSceneController.h"
#include "meta/shop/ShopSceneController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"

using namespace Vantu::Keyfall;
using Platform::GameObject;

namespace {

// Every test begins on the Landing screen with the shop and results flags cleared. A test adds a
// button with AddButton, fills in its target, touches it through Tap and then compares Open() with
// the scene names it expects, bottom first. Message boxes are read through Box().
class NavigationPopups : public MuvraTest::NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        scenes->OpenScene(Scenes::Landing);
        // These three are static and outlive a test. A value left by an earlier test would send a
        // button down another branch, for example to the page switch of an open shop.
        ShopSceneController::IsOpen = false;
        ShopSceneController::shopScene = Scenes::LivesPopup;
        ResultSceneController::IsResultScreenOpen = false;
    }
    Platform::RectTransform* buttons = nullptr;
    // Holds only while a message box is on top of the stack, so step the host after OpenPopup
    // before calling it. MessageInviteFriends counts too: the diamonds test reads it through here.
    MessageBoxController& Box() { return *dynamic_cast<MessageBoxController*>(stack->Top()); }
    // A button of the shape the scene data gives them, with a navigation component on it, on a layer
    // of its own under the scenes (it outlives the screens it opens).
    template <class T>
    T& AddButton(const char* name) {
        // Made on first use and then shared, so two buttons in one test sit on the same canvas.
        // GoogleTest builds a new fixture for each test, so the pointer starts null again.
        if (!buttons) buttons = &Platform::UICanvas::Create(world(), "buttons", -1);
        auto& b =
            buttons->Child(name).With<Platform::Button>(Platform::Look{"ui_pill", Platform::Color::white()});
        b.Size(300, 150);
        // The caller sets navigateTo, popupScene or toolTip on the returned component before the
        // first Tap.
        return b.gameObject().AddComponent<T>();
    }
    void Tap(const char* name) {
        // A button or box made just before gets one frame to come up before the touch, and the two
        // frames after it let the click's work finish before the test looks at the stack.
        host.Step();
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a missed tap still run and may fail as well.
        ASSERT_TRUE(host.TapObject(name));
        host.Step(2);
    }
};

TEST_F(NavigationPopups, AMessageBoxWithoutANoCaptionShowsOnlyYesAcrossTheRow) {
    std::vector<std::string> stackInCallback;
    // The callback records the open scenes at the moment it runs, which is the only way to tell
    // "callback, then close" from "close, then callback" once both are over.
    scenes->OpenPopup(Scenes::MessageBoxPopup,
                      MessageBoxDataModel("Not enough crowns", "OK", [&] { stackInCallback = Open(); }));
    host.Step();
    MessageBoxController& box = Box();
    // Nobody sets the style here: the constructor with one caption gives OK, the one with two
    // captions gives YES_NO.
    EXPECT_EQ(box.data().style, PopUpStyle::OK);
    EXPECT_EQ(box.lbMessage->text, "Not enough crowns");
    EXPECT_EQ(box.lbYes->text, "OK");
    EXPECT_TRUE(box.yesButton->activeSelf());
    EXPECT_FALSE(box.noButton->activeSelf());
    // The yes button takes the whole row the two would share.
    auto* row = box.buttonRow->GetComponent<Platform::RectTransform>();
    EXPECT_FLOAT_EQ(box.yesButton->GetComponent<Platform::RectTransform>()->size().x, row->size().x);
    Tap("yesButton");
    // The callback ran while the box was still open; then it closed.
    EXPECT_EQ(stackInCallback, (std::vector<std::string>{"Landing", "MessageBoxPopup"}));
    EXPECT_EQ(Open(), std::vector<std::string>{"Landing"});
}

// Both callbacks only count, so touching No must leave no at 1 and yes at 0. The second half opens
// a box with empty callbacks, which the buttons must accept and still close.
TEST_F(NavigationPopups, AYesNoMessageBoxRunsTheButtonTouchedAndCloses) {
    int yes = 0, no = 0;
    MessageBoxDataModel data(
        "Leave?", "Leave", [&] { ++yes; }, "Stay", [&] { ++no; });
    EXPECT_EQ(data.style, PopUpStyle::YES_NO);
    scenes->OpenPopup(Scenes::MessageBoxPopup, data);
    host.Step();
    EXPECT_TRUE(Box().noButton->activeSelf());
    EXPECT_EQ(Box().lbNo->text, "Stay");
    Tap("noButton");
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(Open(), std::vector<std::string>{"Landing"});
    // Without callbacks a button only closes the box.
    scenes->OpenPopup(Scenes::MessageBoxPopup, MessageBoxDataModel("Hi", "OK", {}, "No", {}));
    host.Step();
    Tap("yesButton");
    EXPECT_EQ(Open(), std::vector<std::string>{"Landing"});
    // A model built with nothing, or with only a message and a callback, also falls back to the
    // single button.
    EXPECT_EQ(MessageBoxDataModel().style, PopUpStyle::OK);
    EXPECT_EQ(MessageBoxDataModel("m", [] {}).style, PopUpStyle::OK);
}

// It is a Behaviour so that it can sit on the tagged object, and a ContinueResumer so that the
// popup can resume it; the count shows how often that happened.
class RecordingOffer : public Platform::Behaviour, public ContinueResumer {
public:
    int resumed = 0;
    void ResumeGame() override { ++resumed; }
};

// Two runs that differ in both the data passed and the button touched. Without data, okButton
// resumes the offer; with a message, closeButton reports true through onSceneClose and leaves the
// offer alone.
TEST_F(NavigationPopups, TheGeneralPopupResumesTheContinueOfferOrTellsItClosed) {
    GameObject& offer = world().CreateObject("continuePopup");
    // The tag is the popup's only link to this object, which is never handed to it, so it has to
    // be set before the popup opens.
    offer.SetTag(GeneralPopUpController::CONTINUE_POPUP_TAG);
    auto& resumer = offer.AddComponent<RecordingOffer>();
    scenes->OpenPopup(Scenes::AdsOverPopUp);
    host.Step();
    Tap("okButton");
    EXPECT_EQ(resumer.resumed, 1);
    EXPECT_EQ(Open(), std::vector<std::string>{"Landing"});

    std::vector<bool> closed;
    struct Listener {
        std::vector<bool>* closed;
        void OnClose(bool value) { closed->push_back(value); }
    } listener{&closed};
    GeneralPopUpController::onSceneClose.Connect(&listener, &Listener::OnClose);
    scenes->OpenPopup(Scenes::AdsOverPopUp, std::string("Come back tomorrow"));
    host.Step();
    EXPECT_EQ(dynamic_cast<GeneralPopUpController*>(stack->Top())->lbMessage->text, "Come back tomorrow");
    Tap("closeButton");
    // The signal is static while the listener lives on this test's stack. Left connected, the next
    // close in another test would call into a dead object.
    GeneralPopUpController::onSceneClose.Disconnect(&listener, &Listener::OnClose);
    EXPECT_EQ(closed, std::vector<bool>{true});
    // Still 1 from the first run: closing did not resume the offer a second time.
    EXPECT_EQ(resumer.resumed, 1);
    EXPECT_EQ(Open(), std::vector<std::string>{"Landing"});
}

// One list takes the entries of both the click signal and the scene change listener, so the final
// comparison checks their order as well as their content.
TEST_F(NavigationPopups, ANavigationButtonTellsItsListenersThenOpensItsScreenAnimated) {
    auto& button = AddButton<SceneNavigationButton>("btnSettings");
    button.navigateTo = Scenes::SettingUI;
    std::vector<std::string> order;
    struct Listener {
        std::vector<std::string>* order;
        SceneManager* scenes;
        void OnNavigate() {
            // CurrentScene is read inside the callback. Landing here proves that the listeners are
            // told before the screen changes.
            order->push_back("navigate while " +
                             std::string(ProjectConstants::GetSceneName(scenes->CurrentScene)));
        }
        void OnChange(ProjectConstants::Scenes s) {
            order->push_back("change to " + std::string(ProjectConstants::GetSceneName(s)));
        }
    } listener{&order, scenes};
    SceneNavigationButton::OnClickNavigationButton.Connect(&listener, &Listener::OnNavigate);
    scenes->AddSceneChangeListener({&listener, &Listener::OnChange});
    // SetUp already left LivesPopup here, so a different page is put in first; otherwise the last
    // check could not tell a reset from a value never touched.
    ShopSceneController::shopScene = Scenes::IAP;
    Tap("btnSettings");
    // The button asks for an animated change, which lands only after a delay, so CurrentScene is
    // not yet SettingUI right after the tap.
    host.StepSeconds(0.2);
    SceneNavigationButton::OnClickNavigationButton.Disconnect(&listener, &Listener::OnNavigate);
    scenes->RemoveSceneChangeListener({&listener, &Listener::OnChange});
    EXPECT_EQ(order, (std::vector<std::string>{"navigate while Landing", "change to SettingUI"}));
    EXPECT_EQ(scenes->CurrentScene, Scenes::SettingUI);
    EXPECT_EQ(ShopSceneController::shopScene, Scenes::LivesPopup);
}

// The limit is inclusive. With rubyForOnline at 2, one diamond brings up the question and exactly
// two lead straight to JoinRoom.
TEST_F(NavigationPopups, GoingOnlineWithTooFewDiamondsAsksFirst) {
    // The game's own text table, as the content server ships it.
    std::ifstream file(std::string(MUVRA_SOURCE_DIR) + "/cdn/LocalizationData.csv");
    std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as an empty string. Stopping here names the cause,
    // instead of a row of wrong captions further down.
    ASSERT_FALSE(table.empty());
    Vantu::Utils::LocalizationManager::LoadLocalizationData(table);
    Vantu::Utils::LocalizationManager::ChangeLanguage("english");
    GameManager::Instance().configs = std::make_shared<GameConfigModel>();
    GameManager::Instance().configs->rubyForOnline = 2;
    // The player's record holds one diamond, then two.
    auto& profile = ProfileHelper::Instance();
    profile.isInit = true;
    Vantu::Keyfall::UserDataModel record;
    record.diamond = 1;
    profile.SetRawUserData(record);
    auto& button = AddButton<SceneNavigationButton>("btnOnline");
    button.navigateTo = Scenes::JoinRoom;
    Tap("btnOnline");
    host.StepSeconds(0.2);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Landing", "MessageInviteFriends"}));
    EXPECT_EQ(Box().data().style, PopUpStyle::YES_NO);
    // The 2 is the configured rubyForOnline, not the player's one diamond.
    EXPECT_EQ(Box().lbMessage->text, "You need 2 diamonds to play online.");
    EXPECT_EQ(Box().lbYes->text, "Leave");
    EXPECT_EQ(Box().lbNo->text, "Watch a video");
    // In this set-up the second button just closes the box, and the player is back on Landing
    // without going online.
    Tap("noButton");
    EXPECT_EQ(Open(), std::vector<std::string>{"Landing"});
    record.diamond = 2;
    profile.SetRawUserData(record);
    Tap("btnOnline");
    host.StepSeconds(0.2);
    // The profile and the language table are shared by the whole process, so they are put back
    // before the last check, whatever its result.
    profile.isInit = false;
    profile.SetRawUserData(std::nullopt);
    Vantu::Utils::LocalizationManager::Reset();
    EXPECT_EQ(scenes->CurrentScene, Scenes::JoinRoom);
}

// One button is pointed at different targets in turn: a plain popup, a page of a closed shop, a
// page of an open shop, and the shop from the results screen. Each part starts from the state the
// one before left behind.
TEST_F(NavigationPopups, APopupButtonOpensItsPopupOrTheShopAtItsPage) {
    auto& button = AddButton<PopupButton>("btnLanguage");
    button.popupScene = Scenes::ChooseLanguagePopUp;
    Tap("btnLanguage");
    EXPECT_EQ(Open(), (std::vector<std::string>{"Landing", "ChooseLanguagePopUp"}));
    stack->Close();

    // The diamonds page of a closed shop: the shop opens (animated) knowing its page.
    button.popupScene = Scenes::IAP;
    // IAP is not opened as a popup of its own: the button stores it in shopScene and opens Shop.
    Tap("btnLanguage");
    host.StepSeconds(0.2);
    EXPECT_EQ(scenes->CurrentScene, Scenes::Shop);
    EXPECT_EQ(ShopSceneController::shopScene, Scenes::IAP);

    // An open shop switches its page instead.
    int switched = 0;
    struct Listener {
        int* switched;
        void OnSwitch() { ++*switched; }
    } listener{&switched};
    PopupButton::OnOpenSpecificShopScreen.Connect(&listener, &Listener::OnSwitch);
    // Raised by hand, because the fixture registers the shop as a plain scene. The flag makes the
    // button signal a page switch rather than open a screen.
    ShopSceneController::IsOpen = true;
    button.popupScene = Scenes::LivesPopup;
    button.OpenSpecifiedPopup();
    PopupButton::OnOpenSpecificShopScreen.Disconnect(&listener, &Listener::OnSwitch);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(ShopSceneController::shopScene, Scenes::LivesPopup);

    // From the old results screen the shop is reached through home.
    ShopSceneController::IsOpen = false;
    ResultSceneController::IsResultScreenOpen = true;
    // Leaves the shop first. Opening the current screen does nothing, so without this step the
    // check for Shop below would pass with no change made.
    scenes->OpenScene(Scenes::ResultUI);
    button.OpenSpecifiedPopup();
    EXPECT_EQ(scenes->CurrentScene, Scenes::Shop);
    // BeforeScene gives the route away: going directly from the results would leave ResultUI here.
    EXPECT_EQ(scenes->BeforeScene, Scenes::HomeUI);
}

// The tip belongs to one button and is closed by a touch on another, so neither component can be
// changed alone without looking at the other.
TEST_F(NavigationPopups, APopupButtonsToolTipClosesWhenANavigationButtonIsTouched) {
    auto& hearts = AddButton<PopupButton>("btnHearts");
    hearts.toolTip = &world().CreateObject("heartsTip");
    std::vector<GameObject*> opened;
    struct Listener {
        std::vector<GameObject*>* opened;
        void OnOpen(GameObject* tip) { opened->push_back(tip); }
    } listener{&opened};
    PopupButton::OnToolTopOpen.Connect(&listener, &Listener::OnOpen);
    hearts.ShowToolTip();
    PopupButton::OnToolTopOpen.Disconnect(&listener, &Listener::OnOpen);
    EXPECT_EQ(opened, std::vector<GameObject*>{hearts.toolTip});
    EXPECT_TRUE(hearts.toolTip->activeSelf());
    auto& home = AddButton<SceneNavigationButton>("btnHome");
    home.navigateTo = Scenes::HomeUI;
    Tap("btnHome");
    EXPECT_FALSE(hearts.toolTip->activeSelf());
}

// The preference is stored under the popup's scene name and is inverted: 1 means do not show. A
// missing entry therefore means show, which is why ShouldShow() starts true after SetUp has
// cleared the preferences.
TEST_F(NavigationPopups, APopupButtonRemembersWhetherToShowItsPopupAgain) {
    auto& button = AddButton<PopupButton>("btnRate");
    button.popupScene = Scenes::RatePopUp;
    EXPECT_TRUE(button.ShouldShow());
    button.SetShouldShow(false);
    EXPECT_FALSE(button.ShouldShow());
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("RatePopUp"), 1);
}

}  // namespace
