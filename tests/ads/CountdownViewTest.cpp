/*
 * Runs a countdown view on simulated time and checks its label, fill, lit segments and completion
 * callback. The fixture wires the view by hand to a label and four segment images, so a test only
 * calls DoCountdown and then advances the host. Completions are counted rather than flagged, which
 * lets a test tell one call from two.
 */
#include "meta/continue/CountdownView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/HeadlessFixture.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::CountdownView;

class Countdown : public HeadlessTest {
protected:
    Countdown() {
        auto& o = world().CreateObject("countdown");
        view = &o.AddComponent<CountdownView>();
        view->lbCountdown = &o.AddChild("lbCountdown").AddComponent<Platform::Label>();
        for (int i = 0; i < 4; ++i)
            view->spriteCountdown.push_back(&o.AddChild("segment").AddComponent<Platform::Image>());
        view->litColor = Platform::Color::FromRGB(0xff0000);
        view->unlitColor = Platform::Color::FromRGB(0x0000ff);
    }
    // Adds each comparison as 0 or 1. The count means something only while litColor and unlitColor
    // differ, as red and blue do here.
    int Lit() const {
        int n = 0;
        for (auto* s : view->spriteCountdown) n += s->color == view->litColor;
        return n;
    }
    CountdownView* view;
    int completions = 0;
};

TEST_F(Countdown, EightSecondsStepDownOncePerSecondAndCompleteOnceAtTheEnd) {
    view->DoCountdown(8, 1, [this] { ++completions; });
    std::vector<std::string> shown{view->lbCountdown->text};
    for (int second = 0; second < 8; ++second) {
        host.StepSeconds(1);
        shown.push_back(view->lbCountdown->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    // Two spare frames let the completion arrive; the five seconds after it show that it is not
    // repeated.
    host.Step(2);
    EXPECT_EQ(completions, 1);
    host.StepSeconds(5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(view->running());
}

TEST_F(Countdown, TheRingFillsFromNothingToFullOverTheDuration) {
    view->DoCountdown(8, 1, nullptr);
    EXPECT_EQ(view->fillAmount, 0);
    EXPECT_EQ(Lit(), 0);
    host.StepSeconds(4);
    // Four of eight seconds is a fill of 0.5, which lights two of the four segments. The tolerance
    // allows for a frame that does not land exactly on the half.
    EXPECT_NEAR(view->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(Lit(), 2);
    host.StepSeconds(4.1f);
    EXPECT_FLOAT_EQ(view->fillAmount, 1);
    EXPECT_EQ(Lit(), 4);
}

TEST_F(Countdown, AStepThatDoesNotDivideTheDurationEndsAfterTheLastWholeStep) {
    view->DoCountdown(2.5f, 1, [this] { ++completions; });
    EXPECT_EQ(view->lbCountdown->text, "2.5");
    // The label reads 2.5, 1.5 and 0.5 at 0, 1 and 2 seconds, and the third step falls at 3. So
    // 2.6 seconds still shows 0.5, while 3.1 is past the end and shows 0, not -0.5.
    host.StepSeconds(2.6f);
    EXPECT_EQ(view->lbCountdown->text, "0.5");
    EXPECT_EQ(completions, 0) << "three steps of one second: the last one is still to come";
    host.StepSeconds(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view->lbCountdown->text, "0");
}

TEST_F(Countdown, APausedCountdownStaysWhereItIsAndNeverCompletes) {
    view->DoCountdown(8, 1, [this] { ++completions; });
    host.StepSeconds(3);
    view->PauseCountDown();
    const std::string shown = view->lbCountdown->text;
    host.StepSeconds(20);
    EXPECT_EQ(view->lbCountdown->text, shown);
    EXPECT_EQ(completions, 0);
}

TEST_F(Countdown, StartingAgainReplacesTheRunningOneAndItsCompletion) {
    int first = 0;
    view->DoCountdown(8, 1, [&first] { ++first; });
    host.StepSeconds(5);
    view->DoCountdown(2, 1, [this] { ++completions; });
    EXPECT_EQ(view->lbCountdown->text, "2");
    // Ten seconds outlast both the three left of the first countdown and the two of the second, so
    // a surviving first callback would be counted.
    host.StepSeconds(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(Countdown, RunsOnWhileTheGameIsPausedUnderIt) {
    // With a time scale of 0 scaled time stands still, so the countdown can finish only on
    // unscaled time.
    world().time().timeScale = 0;
    view->DoCountdown(2, 1, [this] { ++completions; });
    host.StepSeconds(2.1f);
    EXPECT_EQ(completions, 1);
    world().time().timeScale = 1;
}

}  // namespace
}  // namespace MuvraTest
