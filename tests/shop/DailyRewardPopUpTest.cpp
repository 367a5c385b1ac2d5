// The daily reward popup: the seven days drawn against today's index, the day without diamonds, the
// index past the last day shown as the first, and claiming today's reward.
#include <gtest/gtest.h>

#include "core/game/GameManager.h"
#include "economy/EconomyFixture.h"
#include "meta/daily/DailyRewardItemView.h"
#include "meta/daily/DailyRewardOffer.h"
#include "meta/daily/DailyRewardPopUp.h"
#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

using Platform::GameObject;
using Platform::RectTransform;
using Vantu::Keyfall::DailyRewardItemView;
using Vantu::Keyfall::DailyRewardPopUp;

// Not zero, so that a heart moved by a relative shift can be told from one set to a fixed place.
constexpr float kHeartX = 60;

// Registers a builder for the popup that makes seven bare day views with every field wired, over a
// ready player with real economy keepers. Tests open the popup with an offer, which is a date, an
// underscore and a day index counted from 0, then read the views or claim through them and check
// the profile.
class DailyRewardPopUpTest : public MuvraTest::EconomyTest {
protected:
    void SetUp() override {
        // A fresh configuration with nothing filled in gives the default rewards; a test that
        // wants others fills the lists before it shows the popup.
        Vantu::Keyfall::GameManager::Instance().configs = std::make_shared<Vantu::Keyfall::GameConfigModel>();
        // The player starts with 2 lives and 10 diamonds. The totals expected after a claim are
        // these plus the day's reward.
        Ready(Record(2, 10, 1, "device"));
        auto* popups = &Vantu::Keyfall::PopupManager::Create(world());
        // The builder runs when the popup is opened, not here, so popup stays null until then.
        // Opening it again points popup at the newly built one.
        popups->allPopUps.push_back({"DailyRewardPopUp", [this](RectTransform& parent) -> GameObject& {
                                         auto& root = parent.Child("popup");
                                         popup = &root.gameObject().AddComponent<DailyRewardPopUp>();
                                         // The views are added in day order, because a view's
                                         // place in the list is its day index: entry 3 is day
                                         // four.
                                         for (int i = 0; i < DailyRewardPopUp::DAYS; ++i)
                                             popup->listDailyItem.push_back(&Day(root, i));
                                         return root.gameObject();
                                     }});
    }
    // The game manager is shared by the whole process, so the configuration must not stay behind
    // for other tests.
    void TearDown() override { Vantu::Keyfall::GameManager::Instance().configs.reset(); }

    // Builds one day with the parts the view switches on and off. The reward icons start with
    // other sprite names than the disabled ones set below, so a test can tell whether the view
    // swapped them.
    DailyRewardItemView& Day(RectTransform& parent, int i) {
        auto& day = parent.Child("day" + std::to_string(i));
        auto& item = day.gameObject().AddComponent<DailyRewardItemView>();
        item.lblDate = &day.Child("lblDate").With<Platform::Label>().Get<Platform::Label>();
        auto& diamond = day.Child("diamondObj");
        item.diamondObj = &diamond.gameObject();
        item.lblDiamond = &diamond.Child("lblDiamond").With<Platform::Label>().Get<Platform::Label>();
        item.diamondSpriteHolder = &diamond.Child("icon").With<Platform::Image>().Get<Platform::Image>();
        item.diamondSpriteHolder->sprite = "diamond";
        item.diamondAnim = &diamond.gameObject().AddComponent<Platform::Animator>();
        auto& heart = day.Child("heartObj").Anchored(Platform::Anchor::Center, {kHeartX, 0});
        item.heartObj = &heart.gameObject();
        item.lblHeart = &heart.Child("lblHeart").With<Platform::Label>().Get<Platform::Label>();
        item.heartSpriteHolder = &heart.Child("icon").With<Platform::Image>().Get<Platform::Image>();
        item.heartSpriteHolder->sprite = "heart";
        item.LifeAnim = &heart.gameObject().AddComponent<Platform::Animator>();
        item.diamondDisabledSprite = "diamond_off";
        item.heartDisabledSprite = "heart_off";
        item.completedClaim = &day.Child("completedClaim").gameObject();
        item.currentDayBG = &day.Child("currentDayBG").gameObject();
        item.claimedBg = &day.Child("claimedBg").gameObject();
        item.btnClaim = &day.Child("btnClaim").With<Platform::Button>().Get<Platform::Button>();
        return item;
    }
    // Valid only after the popup has been opened, since the builder fills the list.
    DailyRewardItemView& Item(int i) { return *popup->listDailyItem[static_cast<size_t>(i)]; }
    float HeartX(int i) { return Item(i).heartObj->GetComponent<RectTransform>()->anchoredPosition.x; }
    size_t PopupsOpen() { return Vantu::Keyfall::PopupManager::Instance()->popUpStack.size(); }

    // Set by the builder and owned by its game object, not by the fixture.
    DailyRewardPopUp* popup = nullptr;
    // Tests append an underscore and a day index to this to make an offer.
    const std::string today = "03/10/2027 09:00:00";
};

// Index 3 is day four. It splits the week into all three states: indexes 0 to 2 are claimed, 3 is
// today's and 4 to 6 are still to come.
TEST_F(DailyRewardPopUpTest, DayFourHidesTheDiamondAndMovesTheHeartWithEarlierDaysClaimed) {
    ASSERT_TRUE(DailyRewardPopUp::Show(today + "_3"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->dayIndex, 3);
    auto& day4 = Item(3);
    EXPECT_EQ(day4.state(), DailyRewardItemView::Today);
    EXPECT_EQ(day4.lblDate->text, "DAY  4");
    // By default day four gives lives only. Its diamond is hidden, and the heart moves left by
    // HEART_SHIFT to make up for the gap.
    EXPECT_FALSE(day4.diamondObj->activeSelf());
    EXPECT_TRUE(day4.heartObj->activeSelf());
    EXPECT_EQ(day4.lblHeart->text, "x 3");
    EXPECT_FLOAT_EQ(HeartX(3), kHeartX - DailyRewardItemView::HEART_SHIFT);
    EXPECT_TRUE(day4.btnClaim->gameObject().activeSelf());
    EXPECT_TRUE(day4.currentDayBG->activeSelf());
    EXPECT_FALSE(day4.completedClaim->activeSelf());
    // Today's reward animations are flipped; the other days' are left as they were.
    EXPECT_FALSE(day4.diamondAnim->enabled());
    EXPECT_TRUE(Item(4).diamondAnim->enabled());

    // Days before today's index count as claimed from the index alone; nothing was claimed in this
    // test.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Item(i).state(), DailyRewardItemView::Claimed);
        EXPECT_TRUE(Item(i).completedClaim->activeSelf());
        EXPECT_FALSE(Item(i).btnClaim->gameObject().activeSelf());
        EXPECT_EQ(Item(i).diamondSpriteHolder->sprite.name, "diamond_off");
        EXPECT_FLOAT_EQ(Item(i).lblDiamond->color.r, 0.28f);
    }
    // Day one is the opposite case: 5 diamonds and no lives, so it is the heart that is hidden.
    EXPECT_EQ(Item(0).lblDiamond->text, "x 5");
    EXPECT_FALSE(Item(0).heartObj->activeSelf());

    // A day to come shows both rewards in their normal sprites but has no claim button. With both
    // shown, its heart keeps its place.
    auto& day7 = Item(6);
    EXPECT_EQ(day7.state(), DailyRewardItemView::Future);
    EXPECT_EQ(day7.lblDiamond->text, "x 10");
    EXPECT_EQ(day7.lblHeart->text, "x 5");
    EXPECT_FALSE(day7.btnClaim->gameObject().activeSelf());
    EXPECT_FALSE(day7.claimedBg->activeSelf());
    EXPECT_EQ(day7.heartSpriteHolder->sprite.name, "heart");
    EXPECT_FLOAT_EQ(HeartX(6), kHeartX);

    // Drawn again, the heart stays where it went.
    popup->InitUI();
    // Drawing twice must not shift twice: the heart is one HEART_SHIFT from 60, not two.
    EXPECT_FLOAT_EQ(HeartX(3), kHeartX - DailyRewardItemView::HEART_SHIFT);
}

// Index 7 is what the offer hands on the day after day seven is claimed. The valid indexes are 0
// to 6, so the popup starts the cycle again at 0.
TEST_F(DailyRewardPopUpTest, IndexSevenIsShownAsDayOneAfterSayingHeChanged) {
    ASSERT_TRUE(DailyRewardPopUp::Show(today + "_7"));
    EXPECT_TRUE(log.Contains(DailyRewardPopUp::CHANGED_LOG));
    EXPECT_EQ(popup->dayIndex, 0);
    // The stored text is rewritten along with the index. The claim below therefore saves _0, and
    // the next day's offer goes on with index 1 instead of 8.
    EXPECT_EQ(popup->stringDateAndIndex, today + "_0");
    EXPECT_EQ(Item(0).state(), DailyRewardItemView::Today);
    EXPECT_EQ(Item(1).state(), DailyRewardItemView::Future);

    Item(0).Claim();
    EXPECT_EQ(profile().DailyRewardDate(), today + "_0");
    // 10 diamonds at the start and 5 for day one; the last day's reward is not paid.
    EXPECT_EQ(profile().CurrentDiamond(), 15);
}

// The last day of the cycle pays its own reward (10 diamonds and 5 lives by default), not the first's.
TEST_F(DailyRewardPopUpTest, TheSeventhDayPaysTheSeventhReward) {
    // Index 6 is the last valid one, so it must pass without being wrapped to the first day.
    ASSERT_TRUE(DailyRewardPopUp::Show(today + "_6"));
    EXPECT_FALSE(log.Contains(DailyRewardPopUp::CHANGED_LOG));
    EXPECT_EQ(Item(6).state(), DailyRewardItemView::Today);
    EXPECT_EQ(Item(0).state(), DailyRewardItemView::Claimed);
    Item(6).Claim();
    EXPECT_EQ(profile().CurrentDiamond(), 10 + 10);
    EXPECT_EQ(profile().CurrentLife(), 2 + 5);
    EXPECT_EQ(profile().DailyRewardDate(), today + "_6");
}

TEST_F(DailyRewardPopUpTest, ClaimingCreditsOnceStoresTheOfferAndCloses) {
    ASSERT_TRUE(DailyRewardPopUp::Show(today + "_5"));
    EXPECT_FALSE(log.Contains(DailyRewardPopUp::CHANGED_LOG));
    EXPECT_EQ(PopupsOpen(), 1u);
    Item(5).Claim();
    // Day six pays 7 diamonds and 3 lives: 10 + 7 and 2 + 3.
    EXPECT_EQ(profile().CurrentDiamond(), 17);
    EXPECT_EQ(profile().CurrentLife(), 5);
    EXPECT_EQ(profile().DailyRewardDate(), today + "_5");
    EXPECT_TRUE(log.Contains(DailyRewardItemView::CLAIMED_LOG));
    EXPECT_EQ(PopupsOpen(), 0u);

    // A second touch of the same day, or a touch of another day, pays nothing.
    Item(5).Claim();
    // These calls go straight to Claim, past the button, so the refusal has to come from the claim
    // itself and not from a hidden button.
    Item(6).Claim();
    EXPECT_EQ(profile().CurrentDiamond(), 17);
    EXPECT_EQ(profile().CurrentLife(), 5);
}

// The two lists are replaced separately. The diamonds list reaches days one and two; the empty
// lives list reaches no day, so every day keeps its default lives.
TEST_F(DailyRewardPopUpTest, ConfiguredListsReplaceTheDefaultsWhereTheyReach) {
    auto& config = *Vantu::Keyfall::GameManager::Instance().configs;
    config.dailyrewardDiamonds = {1, 2};
    config.dailyrewardLives = {};
    ASSERT_TRUE(DailyRewardPopUp::Show(today + "_1"));
    EXPECT_EQ(Item(1).lblDiamond->text, "x 2");
    // Day two has no lives in the default list, so its heart stays hidden.
    EXPECT_FALSE(Item(1).heartObj->activeSelf());
    EXPECT_EQ(Item(3).lblHeart->text, "x 3");  // lives: the default list
    Item(1).Claim();
    // 10 + 2, the configured amount for index 1.
    EXPECT_EQ(profile().CurrentDiamond(), 12);
}

// A configured amount below zero counts as no reward: its icon is hidden and a claim adds nothing.
// Taken as it stands, index 1 would turn 10 diamonds into -90 and 2 lives into -1.
TEST_F(DailyRewardPopUpTest, ANegativeConfiguredRewardGivesNothingInsteadOfTakingDiamondsOrLives) {
    auto& config = *Vantu::Keyfall::GameManager::Instance().configs;
    config.dailyrewardDiamonds = {-5, -100};
    config.dailyrewardLives = {-1, -3};
    // Read before the claim, so the test compares with the player's real holdings and not with
    // fixed numbers.
    const int diamonds = profile().CurrentDiamond(), lives = profile().CurrentLife();
    ASSERT_TRUE(DailyRewardPopUp::Show(today + "_1"));
    EXPECT_FALSE(Item(1).diamondObj->activeSelf());
    EXPECT_FALSE(Item(1).heartObj->activeSelf());
    Item(1).Claim();
    EXPECT_EQ(profile().CurrentDiamond(), diamonds);
    EXPECT_EQ(profile().CurrentLife(), lives);
}

// Only a claim writes the reward date. With the earlier date still stored, the same day can be
// offered again.
TEST_F(DailyRewardPopUpTest, ClosingWithoutClaimingKeepsNothing) {
    profile().SetDailyRewardDate("03/09/2027 09:00:00_1");
    ASSERT_TRUE(DailyRewardPopUp::Show(today + "_2"));
    popup->ClosePopUp();
    EXPECT_EQ(PopupsOpen(), 0u);
    EXPECT_EQ(profile().DailyRewardDate(), "03/09/2027 09:00:00_1");
    EXPECT_EQ(profile().CurrentDiamond(), 10);
}

}  // namespace

namespace {

// The popup is first opened by name with no offer; the offer then arrives through OnSet, which has
// to redraw the days just as Show does.
TEST_F(DailyRewardPopUpTest, TheOfferMayComeAsTheDataAPopupIsOpenedWith) {
    Vantu::Keyfall::PopupManager::Instance()->ShowPopup("DailyRewardPopUp");
    ASSERT_NE(popup, nullptr);
    // OnSet is called through the base type, as it would be for any screen that is handed data.
    Platform::SceneController& controller = *popup;
    controller.OnSet(Platform::SceneData(today + "_2"));
    EXPECT_EQ(popup->dayIndex, 2);
    EXPECT_EQ(Item(2).state(), DailyRewardItemView::Today);
    controller.OnSet(Platform::SceneData(42));  // not an offer: nothing changes
    EXPECT_EQ(popup->dayIndex, 2);
}

}  // namespace

namespace {

using Vantu::Keyfall::DailyRewardOffer;

// Starts of the home page on consecutive days, as the home asks: the offer, the popup, the claim.
TEST_F(DailyRewardPopUpTest, TwoConsecutiveDaysClaimDayOneThenDayTwo) {
    // Calendar days are counted in local time, so the clock is set from a local date. At 20:00 the
    // extra hour below still falls on the same date.
    now = Vantu::Utils::TimeHelper::DateTimeToUnixTimeStamp(
        *Vantu::Utils::TimeHelper::FromLocalDateText("03/10/2027 20:00:00"));
    // Reads the stored claim again on each call, so a claim made between two starts changes the
    // next answer.
    auto startHome = [this] {
        return DailyRewardOffer::OnHomeStart(profile().DailyRewardDate(), Vantu::Utils::TimeHelper::UtcNow());
    };
    EXPECT_FALSE(startHome());  // the very first start only records the state

    now += 3600;
    auto first = startHome();
    ASSERT_TRUE(first);
    ASSERT_TRUE(DailyRewardPopUp::Show(*first));
    Item(0).Claim();
    EXPECT_EQ(profile().CurrentDiamond(), 15);
    EXPECT_FALSE(startHome());  // the same day again: nothing

    // From 21:00 to 21:00 the next day is one calendar day, so the cycle moves from index 0 to 1
    // instead of starting again.
    now += 86400;
    auto second = startHome();
    ASSERT_TRUE(second);
    EXPECT_EQ(DailyRewardOffer::IndexOf(*second), 1);
    ASSERT_TRUE(DailyRewardPopUp::Show(*second));
    // This is the second popup, built anew: day one shows as claimed because today's index is past
    // it.
    EXPECT_EQ(Item(0).state(), DailyRewardItemView::Claimed);
    Item(1).Claim();
    // 15 after the first day and 7 more for day two.
    EXPECT_EQ(profile().CurrentDiamond(), 22);
    // The saved claim carries the new index, which the following day's offer counts on from.
    EXPECT_EQ(DailyRewardOffer::IndexOf(profile().DailyRewardDate()), 1);
}

}  // namespace
