// Template popups: built by name on top of everything, each drawn one order above the last, closed
// from the top; the quit confirmation among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavigationFixture.h"
#include "platform/app/Application.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvas.h"

using namespace Vantu::Keyfall;
using Platform::GameObject;
using Platform::RectTransform;

namespace {

// Adds one template to the fixture's manager, so that tests can show it several times and read
// from its canvas which drawing order the manager gave it.
class PopupManagerTest : public MuvraTest::NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        // A bare template: a box with a canvas deep inside, as a designer may nest it.
        popups->allPopUps.push_back({"SongInfoPopUp", [](RectTransform& parent) -> GameObject& {
                                         // The root is called "popup" here, yet the tests find it
                                         // as "SongInfoPopUp": the manager renames what the
                                         // builder returns to the template's name.
                                         auto& root =
                                             parent.Child("popup").Anchored(Platform::Anchor::Stretch);
                                         // The canvas sits two levels below the root, so the
                                         // manager has to search the whole popup for it and cannot
                                         // rely on the root alone.
                                         root.Child("frame").Child("canvas").With<Platform::UICanvas>();
                                         return root.gameObject();
                                     }});
    }
    int OrderOfTop() const {
        // Needs a popup on the stack, as CurrentPopUp() is null when none is shown.
        return popups->CurrentPopUp()->GetComponentInChildren<Platform::UICanvas>(true)->sortingOrder;
    }
};

// The order is a running counter, not the depth of the stack. Three popups get 21, 22 and 23;
// after all three are closed the next one gets 24, not 21 again.
TEST_F(PopupManagerTest, EachPopupDrawsAboveTheLastAndTheOrderNeverGoesBack) {
    popups->ShowPopup("songInfoPopUp");  // names are exact
    popups->ShowPopup("NoSuchPopup");
    EXPECT_TRUE(popups->popUpStack.empty());
    std::vector<int> orders;
    for (int i = 0; i < 3; ++i) {
        popups->ShowPopup(PopupName::SongInfoPopUp);
        orders.push_back(OrderOfTop());
    }
    EXPECT_EQ(orders, (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(popups->CurrentPopUp()->name(), "SongInfoPopUp");
    for (int i = 0; i < 3; ++i) popups->ClosePopup();
    EXPECT_TRUE(popups->popUpStack.empty());
    // The stack is empty at once, but the closed objects are looked up only after a frame has
    // passed.
    host.Step();
    EXPECT_EQ(world().Find("PopupManager/SongInfoPopUp"), nullptr);
    popups->ShowPopup(PopupName::SongInfoPopUp);
    EXPECT_EQ(OrderOfTop(), 24);
}

TEST_F(PopupManagerTest, ClosingOrAskingWithNothingShownIsHarmless) {
    popups->ClosePopup();
    EXPECT_EQ(popups->CurrentPopUp(), nullptr);
    EXPECT_TRUE(log.Contains("No template popup is shown"));
    // A close with nothing to close must not move the counter either.
    EXPECT_EQ(popups->startingSortingOrder, PopupManager::STARTING_SORTING_ORDER);
}

// SetUp has already made a manager, so this is the second. After one frame Instance() is still the
// first, and a single PopupManager root is left in the world.
TEST_F(PopupManagerTest, ALaterManagerGivesWayToTheFirst) {
    PopupManager::Create(world());
    host.Step();
    EXPECT_EQ(PopupManager::Instance(), popups);
    int layers = 0;
    for (auto& root : world().roots()) layers += root->name() == "PopupManager";
    EXPECT_EQ(layers, 1);
}

TEST_F(PopupManagerTest, TheQuitConfirmationPlaysOnOrQuits) {
    // The quit request is static. It is cleared here so that an earlier one cannot count, and
    // again at the end so that none leaks into later tests.
    Platform::Application::Reset();
    scenes->OpenExitConfirmation();
    host.Step();
    ASSERT_NE(world().Find("PopupManager/QuitGamePopUp"), nullptr);
    EXPECT_TRUE(host.TapObject("playButton"));
    host.Step(2);
    EXPECT_TRUE(popups->popUpStack.empty());
    EXPECT_FALSE(Platform::Application::quitRequested());
    // The play button closed the first confirmation, so a new one is needed for the quit button.
    scenes->OpenExitConfirmation();
    host.Step();
    EXPECT_TRUE(host.TapObject("quitButton"));
    host.Step(2);
    EXPECT_TRUE(popups->popUpStack.empty());
    EXPECT_TRUE(Platform::Application::quitRequested());
    Platform::Application::Reset();
}

// Framework popups and template popups are held in separate stacks. The back key and a screen
// change act on the first and leave the second as it was, even though the template popup was
// opened last.
TEST_F(PopupManagerTest, TemplatePopupsStayThroughAScreenChangeAndLeaveTheBackKeyToTheScreen) {
    scenes->OpenScene(Scenes::Landing);
    scenes->OpenPopup(Scenes::ChooseLanguagePopUp);
    scenes->OpenExitConfirmation();
    host.Step();
    // The back key closes the framework popup under the template one.
    host.PressKey(Platform::KeyCode::Escape);
    // The key stays down for a whole frame so that the press is noticed before it is released.
    host.Step();
    host.ReleaseKey(Platform::KeyCode::Escape);
    EXPECT_EQ(Open(), std::vector<std::string>{"Landing"});
    EXPECT_EQ(popups->popUpStack.size(), 1u);
    scenes->OpenScene(Scenes::HomeUI);
    host.Step();
    EXPECT_EQ(popups->popUpStack.size(), 1u);
    // Looks for the object as well, since a size of 1 alone would not show that the popup itself
    // is still in the world.
    EXPECT_NE(world().Find("PopupManager/QuitGamePopUp"), nullptr);
}

}  // namespace
