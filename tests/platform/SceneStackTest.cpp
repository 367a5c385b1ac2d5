// The screen stack: scenes built by name, full screens replacing or covering the ones under them,
// popups behind a shield, the controller's hooks in order, the back key to the top scene only, the
// loading overlay, the activation notice and each scene's music.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/render/Animator.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"
#include "support/HeadlessFixture.h"

using namespace Platform;

namespace {

// The stack creates the controllers through the registered builders, so they reach the test's
// notes through this pointer. It is set in SetUp and cleared in TearDown, so a hook that comes
// after the notes are gone writes nothing.
std::vector<std::string>* journal = nullptr;

// Writes every hook into the journal as "<scene>.<hook>".
class RecordingController : public SceneController {
public:
    bool handlesBack = false;
    void OnFirstEnable() override { Note("first"); }
    // Spells out a string payload only; an empty value or another type is noted as plain "set",
    // which keeps the any_cast from throwing.
    void OnSet(const SceneData& data) override {
        Note(data.has_value() && data.type() == typeid(std::string)
                 ? "set:" + std::any_cast<std::string>(data)
                 : "set");
    }
    void OnShown() override { Note("shown"); }
    void OnFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnHidden() override { Note("hidden"); }
    // Notes the key first, then passes it to the base class unless the test asked for it to be
    // swallowed. The base behaviour is what closes a popup, so handlesBack decides whether the
    // scene stays.
    void OnKeyBack() override {
        Note("back");
        if (!handlesBack) SceneController::OnKeyBack();
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(sceneName() + "." + what);
    }
};

class SceneStackTest : public MuvraTest::HeadlessTest {
protected:
    SceneStack* stack = nullptr;
    std::vector<std::string> notes;
    std::vector<std::string> activated;
    std::vector<std::string> clicks;

    void SetUp() override {
        journal = &notes;
        stack = &world().CreateObject("ScenesManager").AddComponent<SceneStack>();
        stack->AddActivatedListener([this](const std::string& n) { activated.push_back(n); });
        for (const char* name : {"Home", "Game", "Shop", "Message"}) {
            // The builder runs when a scene is opened, not here. It captures the fixture for the
            // click list, and the click handler takes its own copy of the button's name because
            // that local is gone by the time of a tap.
            stack->Register(name, [this](SceneBuild& b) -> SceneController* {
                std::string button = b.name + "Button";
                // Each of these scenes puts its button at the same place, so one tap in the middle
                // tells by the recorded name which scene received it.
                b.root.Child(button)
                    .With<Button>(Look{"ui_pill", Color::white()})
                    .Size(600, 300)
                    .OnClick([this, button] { clicks.push_back(button); });
                return &b.root.gameObject().AddComponent<RecordingController>();
            });
        }
        // Gives the stack a frame to start before a test opens anything.
        host.Step();
    }
    void TearDown() override { journal = nullptr; }
    // Goes slightly past the transition's length, so that frame rounding cannot leave it
    // unfinished.
    void Settle() { host.StepSeconds(SceneStack::TRANSITION_SECONDS + 0.05); }
    void TapMiddle() {
        host.Tap({540, 960});
        host.Step(2);
    }
};

TEST_F(SceneStackTest, AScreenIsBuiltByNameAndHearsItsHooksInOrder) {
    // An unknown name is reported by the return value and in the log, and no hook is heard: the
    // notes below begin with Home.
    EXPECT_FALSE(stack->Open("Nowhere"));
    EXPECT_TRUE(log.Contains("No scene named \"Nowhere\""));
    ASSERT_TRUE(stack->Open("Home", std::string("replay")));
    // These three hooks come within Open itself, before any frame has run. Focus is held back
    // until the transition ends, together with the activation notice.
    EXPECT_EQ(notes, (std::vector<std::string>{"Home.first", "Home.set:replay", "Home.shown"}));
    EXPECT_TRUE(activated.empty());  // not before its transition is over
    EXPECT_TRUE(stack->busy());
    Settle();
    EXPECT_EQ(notes.back(), "Home.focus");
    EXPECT_EQ(activated, std::vector<std::string>{"Home"});
    ASSERT_NE(world().Find("Home"), nullptr);
    EXPECT_NE(world().Find("Home/HomeButton"), nullptr);
}

TEST_F(SceneStackTest, ANewScreenFadesInOverTheOldOneAndThenReplacesIt) {
    stack->Open("Home");
    Settle();
    notes.clear();
    stack->Open("Game");
    auto* gameCanvas = world().Find("Game")->GetComponent<UICanvas>();
    // The new screen must be invisible as soon as Open returns; otherwise it could flash at full
    // strength before the fade's first step.
    EXPECT_FLOAT_EQ(gameCanvas->alpha, 0);
    host.StepSeconds(SceneStack::TRANSITION_SECONDS / 2);
    EXPECT_GT(gameCanvas->alpha, 0.5f);  // eased out: more than half way at half time
    EXPECT_LT(gameCanvas->alpha, 1);
    // The old screen stays on the stack, below the new one, for the whole fade, because it is
    // still seen through it.
    EXPECT_EQ(stack->SceneNames(), (std::vector<std::string>{"Home", "Game"}));
    Settle();
    EXPECT_EQ(stack->SceneNames(), std::vector<std::string>{"Game"});
    // Home loses focus as soon as Game is opened, yet is hidden only after the fade, just before
    // Game gets focus.
    EXPECT_EQ(notes, (std::vector<std::string>{"Home.blur", "Game.first", "Game.set", "Game.shown",
                                               "Home.hidden", "Game.focus"}));
    // Leaving the stack and leaving the world are separate: the closed scene's object is looked
    // for one frame later.
    host.Step();
    EXPECT_EQ(world().Find("Home"), nullptr);
    // The only screen is never closed, by code or by the back key.
    EXPECT_FALSE(stack->Close());
    host.PressKey(KeyCode::Escape);
    host.Step();
    host.ReleaseKey(KeyCode::Escape);
    host.Step();
    EXPECT_EQ(stack->SceneNames(), std::vector<std::string>{"Game"});
    EXPECT_EQ(notes.back(), "Game.back");
}

TEST_F(SceneStackTest, TwoScreensOpenedInOneFrameLeaveOnlyTheLast) {
    stack->Open("Home");
    Settle();
    stack->Open("Game");
    // Opened while Game is still fading in, so for a while three screens are listed. When the
    // transition is over both lower ones go, and Game gets no activation notice because it was
    // never the settled top screen.
    stack->Open("Shop");
    host.StepSeconds(SceneStack::TRANSITION_SECONDS / 2);
    EXPECT_EQ(stack->SceneNames(), (std::vector<std::string>{"Home", "Game", "Shop"}));
    Settle();
    host.Step();
    EXPECT_EQ(stack->SceneNames(), std::vector<std::string>{"Shop"});
    EXPECT_EQ(world().Find("Game"), nullptr);
    EXPECT_EQ(world().Find("Home"), nullptr);
    EXPECT_EQ(activated, (std::vector<std::string>{"Home", "Shop"}));
    EXPECT_FALSE(stack->busy());
    // A tap checks that the interrupted transition left nothing over Shop that takes touches.
    TapMiddle();
    EXPECT_EQ(clicks, std::vector<std::string>{"ShopButton"});
}

TEST_F(SceneStackTest, OnlyThePopupTakesTouchesAndTheBackKeyClosesIt) {
    stack->Open("Home");
    Settle();
    TapMiddle();
    ASSERT_EQ(clicks, std::vector<std::string>{"HomeButton"});
    stack->Open("Message", {}, SceneKind::Popup);
    Settle();
    EXPECT_EQ(stack->TopPopup()->sceneName(), "Message");
    EXPECT_TRUE(stack->TopPopup()->isPopup());
    // Off the popup's own button the shield takes the touch: the screen under it hears nothing.
    host.Tap({540, 200});
    host.Step(2);
    // Home's button lies under the same point, so a lone new "MessageButton" entry shows that the
    // popup took the tap and did not pass it on.
    TapMiddle();
    EXPECT_EQ(clicks, (std::vector<std::string>{"HomeButton", "MessageButton"}));
    notes.clear();
    host.PressKey(KeyCode::Escape);
    host.Step();
    host.ReleaseKey(KeyCode::Escape);
    // Closing hands over in the frame of the key press, without waiting for a transition. Home
    // gets focus but no "shown", since a popup leaves the screen under it visible; the added
    // screen further down differs in this.
    EXPECT_EQ(notes,
              (std::vector<std::string>{"Message.back", "Message.blur", "Message.hidden", "Home.focus"}));
    EXPECT_EQ(stack->SceneNames(), std::vector<std::string>{"Home"});
    EXPECT_EQ(activated.back(), "Home");
    Settle();
    TapMiddle();
    EXPECT_EQ(clicks.back(), "HomeButton");
}

TEST_F(SceneStackTest, AControllerThatTakesTheBackKeyKeepsItsScene) {
    stack->Open("Home");
    stack->Open("Message", {}, SceneKind::Popup);
    Settle();
    // The cast holds because the fixture's builder gives each of its scenes a RecordingController.
    // Top is the popup here, so Home's controller keeps the default behaviour.
    static_cast<RecordingController*>(stack->Top())->handlesBack = true;
    host.PressKey(KeyCode::Escape);
    host.Step();
    EXPECT_EQ(stack->SceneNames(), (std::vector<std::string>{"Home", "Message"}));
}

TEST_F(SceneStackTest, AnAddedScreenHidesTheOneUnderItUntilItCloses) {
    stack->Open("Home");
    Settle();
    stack->Open("Shop", {}, SceneKind::AddedScreen);
    Settle();
    // Holds both if Find returns nothing for an inactive object and if it returns the object with
    // activeSelf false.
    EXPECT_FALSE(world().Find("Home") && world().Find("Home")->activeSelf());
    EXPECT_EQ(stack->screenCount(), 2u);
    notes.clear();
    activated.clear();
    ASSERT_TRUE(stack->Close());
    // Home was hidden while covered, so it hears "shown" again before its focus. It is neither
    // rebuilt nor given data anew: there is no "first" or "set".
    EXPECT_EQ(notes, (std::vector<std::string>{"Shop.blur", "Shop.hidden", "Home.shown", "Home.focus"}));
    EXPECT_EQ(activated, std::vector<std::string>{"Home"});
    // Shop's object may outlast Close for its closing transition, so it is looked for only after
    // settling.
    Settle();
    EXPECT_EQ(world().Find("Shop"), nullptr);
    TapMiddle();
    EXPECT_EQ(clicks, std::vector<std::string>{"HomeButton"});
}

TEST_F(SceneStackTest, TheLoadingOverlayCoversEverythingWithItsOpacity) {
    stack->Open("Home");
    Settle();
    stack->ShowLoading(0.6f);
    host.Step();
    EXPECT_TRUE(stack->loadingVisible());
    EXPECT_FLOAT_EQ(stack->loadingOpacity(), 0.6f);
    auto* dim = world().Find("LoadingOverlay/loadingDim");
    ASSERT_NE(dim, nullptr);
    EXPECT_FLOAT_EQ(dim->GetComponent<Image>()->color.a, 0.6f);
    TapMiddle();
    EXPECT_TRUE(clicks.empty());
    // Shown twice, hidden once: still up; a forced hide takes it down.
    stack->ShowLoading(0.6f);
    // Shows are counted: two calls and one hide leave one outstanding. The forced hide drops the
    // rest at once, so a caller using it also ends the overlay for others who asked for it.
    stack->HideLoading();
    EXPECT_TRUE(stack->loadingVisible());
    stack->HideLoading(true);
    EXPECT_FALSE(stack->loadingVisible());
    TapMiddle();
    EXPECT_EQ(clicks, std::vector<std::string>{"HomeButton"});
    // With a time-out it goes by itself.
    stack->ShowLoading(0.3f, 1.0f);
    // 0.5 s lies within the one-second time-out, and another 0.6 s makes 1.1 s, just past it.
    host.StepSeconds(0.5);
    EXPECT_TRUE(stack->loadingVisible());
    host.StepSeconds(0.6);
    EXPECT_FALSE(stack->loadingVisible());
}

TEST_F(SceneStackTest, EachSceneAsksForItsMusicWhenItBecomesActive) {
    std::vector<std::string> music;
    stack->musicHandler = [&](const SceneMusic& m) {
        music.push_back(m.mode == SceneMusic::Mode::Play ? "play " + m.track : "stop");
    };
    // A builder may return null: such a scene has no controller but still opens, becomes active
    // and asks for its music.
    stack->Register(
        "Splash", [](SceneBuild&) { return nullptr; }, SceneMusic::Play("menu theme"));
    stack->Register(
        "Board", [](SceneBuild&) { return nullptr; }, SceneMusic::Stop());
    stack->Open("Splash");
    Settle();
    stack->Open("Message", {}, SceneKind::Popup);  // keeps what plays
    Settle();
    stack->Close();
    stack->Open("Board");
    Settle();
    // The second "play menu theme" comes from closing the popup, which makes Splash active again.
    // A handler must therefore expect a request for the track already playing. Message was
    // registered without music and adds no entry.
    EXPECT_EQ(music, (std::vector<std::string>{"play menu theme", "play menu theme", "stop"}));
    EXPECT_EQ(stack->currentMusic().mode, SceneMusic::Mode::Stop);
}

TEST_F(SceneStackTest, TheSceneAnimatorHearsShowWhenItOpensAndHideWhenItCloses) {
    Animator* animator = nullptr;
    // The animator is handed out through the captured reference because the builder creates it
    // only when the scene opens.
    stack->Register("Animated", [&animator](SceneBuild& b) -> SceneController* {
        animator = &b.root.gameObject().AddComponent<Animator>();
        animator->AddState("Hidden").AddState("Shown").AddTransition("*", "Shown", SceneStack::SHOW_TRIGGER);
        animator->AddTransition("*", "Hidden", SceneStack::HIDE_TRIGGER);
        return nullptr;
    });
    stack->Open("Home");
    stack->Open("Animated", {}, SceneKind::Popup);
    ASSERT_NE(animator, nullptr);
    host.Step();
    EXPECT_EQ(animator->currentState(), "Shown");
    Settle();
    stack->Close();
    // Checked one frame after Close, without settling: the scene must live on long enough to act
    // on its hide trigger, and the raw animator pointer is good only while it does.
    host.Step();
    EXPECT_EQ(animator->currentState(), "Hidden");
    EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"show", "hide"}));
}

// Overrides the start hook, the place where a game opens its first screen.
class FirstSceneStack : public SceneStack {
protected:
    void OnFirstSceneLoaded() override { Open("Splash"); }
};

TEST(SceneStackStart, TheGameOpensItsFirstSceneWhenTheStackStarts) {
    HeadlessHost host;
    auto& stack = host.world().CreateObject("ScenesManager").AddComponent<FirstSceneStack>();
    // Registering after AddComponent is early enough, because the hook runs in the first frame and
    // not when the component is added. The name must be known by that step or Open would fail.
    stack.Register("Splash", [](SceneBuild&) { return nullptr; });
    EXPECT_EQ(SceneStack::Instance(), &stack);
    EXPECT_TRUE(stack.SceneNames().empty());
    host.Step();
    EXPECT_EQ(stack.SceneNames(), std::vector<std::string>{"Splash"});
}

}  // namespace
