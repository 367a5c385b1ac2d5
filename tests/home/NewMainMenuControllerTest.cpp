// The top bar: the heart countdown's label and the low-diamond warning.
#include "meta/home/NewMainMenuController.h"

#include <gtest/gtest.h>

#include "core/profile/ProfileHelper.h"
#include "events/MessageBus.h"
#include "platform/ui/Label.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"
#include "support/ReadyPlayer.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::NewMainMenuController;
using Vantu::Keyfall::ProfileHelper;
using Vantu::Utils::Message;
using Vantu::Utils::MessageBusType;

// Checks the top bar in two ways: the countdown's text as a plain function of seconds, and the
// bar's reactions to messages about hearts and diamonds. The TopBar fixture wires a controller to
// bare labels and sets amounts through ProfileHelper. Most tests then call the message handlers
// directly, so no frame is needed, while the last one changes the profile and lets the bus carry
// the news. The profile has to be changed before the handler is called, because the bar reads the
// amounts from there.
struct CountdownCase {
    const char* name;
    int seconds;
    const char* label;
};
class LifeCountdownLabel : public testing::TestWithParam<CountdownCase> {};

// Minutes and seconds are both padded to two digits: 61 is one minute and one second, "01:01", and
// 3599 is 59 times 60 plus 59, "59:59". Zero and negative values give an empty text instead of
// "00:00".
TEST_P(LifeCountdownLabel, ReadsMinutesAndSeconds) {
    EXPECT_EQ(NewMainMenuController::CountdownText(GetParam().seconds), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Cases, LifeCountdownLabel,
                         testing::Values(CountdownCase{"sixty one seconds", 61, "01:01"},
                                         CountdownCase{"the last second of an hour", 3599, "59:59"},
                                         CountdownCase{"a fresh interval", 300, "05:00"},
                                         CountdownCase{"one second", 1, "00:01"},
                                         CountdownCase{"nothing left hides it", 0, ""},
                                         CountdownCase{"below zero hides it", -4, ""}),
                         NameField{});

class TopBar : public HeadlessTest {
protected:
    // The player starts with 3 diamonds and 20 lives, so tests that need a recharging player first
    // set the lives down to 3.
    TopBar() : player(3, 20) {
        auto& root = world().CreateObject("topBar");
        menu = &root.AddComponent<NewMainMenuController>();
        auto label = [&](const char* name) { return &root.AddChild(name).AddComponent<Platform::Label>(); };
        menu->lbDiamond = label("lbDiamond");
        menu->lbLife = label("lbLife");
        menu->lbLifeCountdown = label("lbLifeCountdown");
        // The countdown's object is that of its own label, so hiding the one hides the other, and
        // the tests read the result from activeSelf.
        menu->goLifeCountdown = &menu->lbLifeCountdown->gameObject();
        menu->diamondPill = &root.AddChild("diamondPill");
    }
    ReadyPlayer player;
    NewMainMenuController* menu = nullptr;
};

// A tick of 61 shows the label and a tick of 0 hides it, although the lives are still 3 at that
// point: the end of the countdown alone is enough.
TEST_F(TopBar, ShowsTheCountdownWhileHeartsRecharge) {
    ProfileHelper::Instance().SetCurrentLife(3);
    menu->OnTimeLifeCountDown(Message(MessageBusType::TimeLifeCountDown, 61));
    EXPECT_TRUE(menu->goLifeCountdown->activeSelf());
    EXPECT_EQ(menu->lbLifeCountdown->text, "01:01");
    menu->OnTimeLifeCountDown(Message(MessageBusType::TimeLifeCountDown, 0));
    EXPECT_FALSE(menu->goLifeCountdown->activeSelf());
}

TEST_F(TopBar, ShowsNoCountdownWithAsManyHeartsAsTheMostOrMore) {
    // 0 stands for hearts exactly at the most and 3 for hearts past it, so a check for equality
    // alone would fail the second round.
    for (int extra : {0, 3}) {
        SCOPED_TRACE(extra);
        // Brings the player back below the most in each round. The countdown must be visible
        // first, or its hiding would prove nothing.
        ProfileHelper::Instance().SetCurrentLife(3);
        menu->OnTimeLifeCountDown(Message(MessageBusType::TimeLifeCountDown, 61));
        ASSERT_TRUE(menu->goLifeCountdown->activeSelf());
        // A gift carries the hearts to the most or past it while the countdown still ticks.
        ProfileHelper::Instance().SetCurrentLife(ProfileHelper::Instance().MaxLife() + extra);
        // The message carries 0, yet the label must go because the profile is full: the handler
        // judges by the profile and not by the message's number.
        menu->OnLifeChanged(Message(MessageBusType::LifeChanged, 0));
        EXPECT_FALSE(menu->goLifeCountdown->activeSelf());
        // A late tick with 60 seconds left must not bring the label back while the hearts are
        // full.
        menu->OnTimeLifeCountDown(Message(MessageBusType::TimeLifeCountDown, 60));
        EXPECT_FALSE(menu->goLifeCountdown->activeSelf());
    }
}

// Pins the border of the warning: 4 diamonds are enough to stay quiet and 3 start the pulse. The
// label reads "4" although the message carries 0, so the amount comes from the profile.
TEST_F(TopBar, PulsesTheDiamondsOnlyWhenFew) {
    ProfileHelper::Instance().SetCurrentDiamond(4);
    menu->OnDiamondChanged(Message(MessageBusType::DiamondChanged, 0));
    EXPECT_FALSE(menu->warningPlaying());
    EXPECT_EQ(menu->lbDiamond->text, "4");
    ProfileHelper::Instance().SetCurrentDiamond(3);
    menu->OnDiamondChanged(Message(MessageBusType::DiamondChanged, 0));
    EXPECT_TRUE(menu->warningPlaying());
}

TEST_F(TopBar, FollowsTheLivesAnnouncedOnTheBus) {
    // The first step starts the controller so that it listens. The frames after the change give
    // the message time to arrive, since no handler is called by hand here.
    host.Step();
    ProfileHelper::Instance().SetCurrentLife(7);
    host.Step(3);
    EXPECT_EQ(menu->lbLife->text, "7");
}

}  // namespace
}  // namespace MuvraTest
