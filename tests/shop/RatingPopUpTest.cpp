// The rating popup: three stars thank and close after a second, five open the store page half a
// second later, the same star twice does nothing the second time, and the feedback options bring in
// the send button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/navigation/PopupManager.h"
#include "meta/navigation/TouchShield.h"
#include "meta/rating/RateButton.h"
#include "meta/rating/RatingPopUpController.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UICanvas.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

namespace {

using Platform::GameObject;
using Platform::RectTransform;
using Vantu::Keyfall::PopupManager;
using Vantu::Keyfall::RatingPopUpController;

// Keeps the addresses it is asked to open instead of opening them, and answers true as a
// successful opener would. The tests read the list to see whether, when and how often the store
// was called.
class RecordingOpener : public Platform::UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// Opens the popup the way the player does, through the rate button and the popup manager, with the
// scene's parts built by hand. Time moves only when a test steps the host, so delays are checked
// by looking just before and just after they end.
class RatingPopUpTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        // Preferences go to a temporary directory, so a rating kept by one test, or by the
        // player's own game, does not reach the next.
        Platform::PlayerPrefs::SetDirectory(prefs.path());
        opener = std::make_shared<RecordingOpener>();
        Platform::UrlOpener::Install(opener);
        popups = &PopupManager::Create(world());
        // The manager calls this when the popup is asked for by name, so nothing is built until
        // the rate button is pressed. It also keeps the controller's address in popup, which the
        // tests use only while the popup is still open.
        popups->allPopUps.push_back(
            {"RatePopUp", [this](RectTransform& parent) -> GameObject& {
                 // Filled before it wakes, as the scene data does.
                 auto& root = parent.Child("popup").Active(false);
                 auto& rate = root.gameObject().AddComponent<RatingPopUpController>();
                 rate.storePageUrl = "https://store.example/app/muvra";
                 for (int i = 0; i < RatingPopUpController::STARS; ++i) {
                     auto& star = root.Child("star" + std::to_string(i));
                     star.With<Platform::Button>();
                     RatingPopUpController::RateItem item;
                     item.button = &star.Get<Platform::Button>();
                     item.active = &star.Child("active").gameObject();
                     rate.rateItem.push_back(item);
                 }
                 // The order here is the order of the comments in the feedback text, whatever
                 // order they are ticked in.
                 for (const char* comment : {"Too hard", "Needs more songs"}) {
                     auto& option = root.Child(comment).With<Platform::Toggle>();
                     rate.listRatingOption.push_back({&option.Get<Platform::Toggle>(), comment});
                 }
                 rate.starLabel = &root.Child("starLabel").With<Platform::Label>().Get<Platform::Label>();
                 rate.btnSendRating = &root.Child("btnSendRating").gameObject();
                 popup = &rate;
                 root.Active(true);
                 return root.gameObject();
             }});
        world().CreateObject("rateButton").AddComponent<Vantu::Keyfall::RateButton>().OpenExternalRatingUI();
        host.Step();
        // Still null if the button did not lead to the builder above; stopping here spares the
        // tests a null pointer.
        ASSERT_NE(popup, nullptr);
    }
    // The opener is shared by the whole process, so it is taken out again after each test.
    void TearDown() override { Platform::UrlOpener::Install(nullptr); }

    // Stars are counted from 1 to STARS, as the player sees them; the list starts at 0.
    void Tap(int star) { popup->rateItem[static_cast<size_t>(star - 1)].button->OnClick(); }
    int Lit() const {
        int lit = 0;
        for (const auto& item : popup->rateItem) lit += item.active->activeSelf();
        return lit;
    }
    bool Open() const { return !popups->popUpStack.empty(); }

    MuvraTest::TempDirectory prefs;
    std::shared_ptr<RecordingOpener> opener;
    PopupManager* popups = nullptr;
    RatingPopUpController* popup = nullptr;
};

TEST_F(RatingPopUpTest, OpensWithNoStarAndNoSendButton) {
    EXPECT_EQ(popups->popUpStack.back()->name(), "RatePopUp");
    EXPECT_EQ(popup->currentRate, 0);
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(popup->starLabel->text, "");
    EXPECT_FALSE(popup->btnSendRating->activeSelf());
}

TEST_F(RatingPopUpTest, ThreeStarsCloseAfterASecondWithoutTheStore) {
    Tap(3);
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(popup->currentRate, 3);
    // Looks at 0.9 s and 1.1 s, on either side of the one second delay.
    host.StepSeconds(0.9);
    EXPECT_TRUE(Open());
    host.StepSeconds(0.2);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(RatingPopUpTest, FiveStarsOpenTheStorePageHalfASecondLater) {
    Tap(5);
    EXPECT_EQ(Lit(), 5);
    // At 0.4 s nothing may have opened; at 0.6 s the store has been called once and the popup is
    // gone too.
    host.StepSeconds(0.4);
    EXPECT_TRUE(opener->opened.empty());
    host.StepSeconds(0.2);
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://store.example/app/muvra"}));
    EXPECT_FALSE(Open());
}

TEST_F(RatingPopUpTest, TheSameStarTwiceDoesNothingTheSecondTime) {
    Tap(5);
    host.StepSeconds(0.3);
    Tap(5);  // a second choice would start its own half second
    // 0.6 s after the first tap its half second is over. Had the second tap started the wait
    // again, the store would be due only at 0.8 s and the list would be empty here.
    host.StepSeconds(0.3);
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_TRUE(log.Contains("on star clicked 5"));
    // The opener alone would not show a second choice still waiting, so the rating's own log line
    // is counted as well.
    int ratings = 0;
    for (const auto& line : log.lines) ratings += line.text == "rating called 5";
    EXPECT_EQ(ratings, 1);
}

TEST_F(RatingPopUpTest, ChangingTheStarsReplacesWhatTheLastChoiceWasAboutToDo) {
    Tap(2);
    host.StepSeconds(0.5);
    Tap(4);  // the close of the two stars no longer comes
    // Now 1.1 s after the first tap and 0.6 s after the second. The two stars would have closed
    // the popup at 1.0 s without the store; four stars lead to the store, so one opened page shows
    // that the later choice won.
    host.StepSeconds(0.6);
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_FALSE(Open());
}

TEST_F(RatingPopUpTest, ItClosesItselfEvenWhenAnotherPopupOpenedOverIt) {
    popups->allPopUps.push_back({"NoAdsPopup", [](RectTransform& parent) -> GameObject& {
                                     return parent.Child("other").gameObject();
                                 }});
    Tap(2);
    popups->ShowPopup("NoAdsPopup");
    host.StepSeconds(1.1);
    // The name matters more than the count: closing whatever lies on top would also leave one
    // popup, but the wrong one.
    ASSERT_EQ(popups->popUpStack.size(), 1u);
    EXPECT_EQ(popups->popUpStack.back()->name(), "NoAdsPopup");
}

TEST_F(RatingPopUpTest, TickedOptionsBringTheSendButtonAndSendingCloses) {
    // The second option is ticked first on purpose: the text checked below must still follow the
    // order of the list.
    popup->listRatingOption[1].toggle->OnClick();
    host.Step(2);
    EXPECT_TRUE(popup->btnSendRating->activeSelf());
    popup->listRatingOption[0].toggle->OnClick();
    host.Step(2);
    EXPECT_EQ(popup->TickedComments(), "Too hard\nNeeds more songs");
    // With both options unticked there is nothing left to send, so the button has to go again.
    popup->listRatingOption[0].toggle->OnClick();
    popup->listRatingOption[1].toggle->OnClick();
    host.StepSeconds(0.5);
    EXPECT_FALSE(popup->btnSendRating->activeSelf());

    popup->listRatingOption[0].toggle->OnClick();
    host.Step(2);
    // No star was chosen here, so the close a second later comes from sending alone, and the store
    // stays shut.
    popup->SendFeedbackClick();
    host.StepSeconds(1.1);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(opener->opened.empty());
}

// The popup closes by itself a second after a low star: a touch that lands in that moment was meant
// for the popup and must not switch anything on the page under it; a moment later the page answers.
TEST_F(RatingPopUpTest, ATouchAsThePopupClosesByItselfDoesNotReachThePageUnder) {
    auto& page = Platform::UICanvas::Create(world(), "settingsPage", 0);
    // Stretched over its whole parent, the button lies under the popup wherever that is drawn.
    auto& sound = page.Child("soundButton")
                      .Anchored(Platform::Anchor::Stretch)
                      .With<Platform::Button>(Platform::Look{"ui_pill", Platform::Color::white()});
    int clicks = 0;
    sound.OnClick([&clicks] { ++clicks; });
    Tap(2);
    host.StepSeconds(RatingPopUpController::CLOSE_DELAY + 0.05f);
    ASSERT_TRUE(popups->popUpStack.empty());
    // True only says that the tap was made; whether the button answered is told by the click
    // count. This tap comes about 0.05 s after the close, which must be less than
    // TouchShield::SECONDS.
    ASSERT_TRUE(host.TapObject("soundButton"));
    host.Step(2);
    EXPECT_EQ(clicks, 0) << "the touch fell through to the page";
    // Waits out the shield with a little to spare; the same tap must then count, so the page is
    // not left blocked.
    host.StepSeconds(Vantu::Keyfall::TouchShield::SECONDS + 0.1f);
    ASSERT_TRUE(host.TapObject("soundButton"));
    host.Step(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
