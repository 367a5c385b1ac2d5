// The scenes' and template popups' names: the framework's keys, so every one must be spelled exactly.
#include <gtest/gtest.h>

#include <string>

#include "meta/navigation/PopupName.h"
#include "meta/navigation/ProjectConstants.h"

using Vantu::Keyfall::PopupName;
using Vantu::Keyfall::ProjectConstants;
using Scenes = ProjectConstants::Scenes;

namespace {

// The value is a plain number so that a case can also hold one that no scene has, such as -1 or
// 45.
struct NameCase {
    const char* name;
    int32_t value;
    const char* want;
};

class SceneName : public testing::TestWithParam<NameCase> {};

// Both ways of asking for a name must agree, and a value without a scene must give "InvalidScene"
// rather than read outside the table.
TEST_P(SceneName, IsTheMembersNameOrInvalid) {
    auto scene = static_cast<Scenes>(GetParam().value);
    EXPECT_EQ(ProjectConstants::GetSceneName(scene), GetParam().want);
    EXPECT_EQ(ProjectConstants::ExtentionHelpers::GetName(scene), GetParam().want);
}

// The cases sit on the edges: 1 and 44 are the first and last scenes, with 0 and 45 just outside
// them. Slot 24 is reserved, and 25 right after it shows that the gap does not shift the names
// that follow.
INSTANTIATE_TEST_SUITE_P(Values, SceneName,
                         testing::Values(NameCase{"StackItselfIsNoScene", 0, "InvalidScene"},
                                         NameCase{"Negative", -1, "InvalidScene"},
                                         NameCase{"PastTheEnd", 45, "InvalidScene"},
                                         NameCase{"ReservedSlot", 24, "InvalidScene"},
                                         NameCase{"First", 1, "SSEmpty"},
                                         NameCase{"Last", 44, "NewSplashScreen"},
                                         NameCase{"LowerCaseInitial", 40, "noInternetPopup"},
                                         NameCase{"AfterTheGap", 25, "RatePopUp"}, NameCase{"End", 30, "END"},
                                         NameCase{"Landing", 42, "Landing"}),
                         [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

TEST(SceneNames, HoldFortyFiveEntriesInTheOrderOfTheValues) {
    // One slot for each value from 0 to 44, including those that have no scene. Leaving such a
    // slot out would move every later name by one.
    EXPECT_EQ(ProjectConstants::SceneNames.size(), 45u);
    EXPECT_EQ(ProjectConstants::GetSceneName(Scenes::MainGame), "MainGame");
    EXPECT_EQ(ProjectConstants::GetSceneName(Scenes::MessageBoxPopup), "MessageBoxPopup");
    EXPECT_EQ(ProjectConstants::GetSceneName(Scenes::ShareFacebookPopUp), "ShareFacebookPopUp");
    EXPECT_EQ(ProjectConstants::GetSceneName(Scenes::SongUnlockedPopup), "SongUnlockedPopup");
    EXPECT_EQ(ProjectConstants::GetSceneName(Scenes::NewResultUI), "NewResultUI");
    // SceneIDs offers the values as plain integers, so they have to stay in step with the order of
    // the table.
    EXPECT_EQ(ProjectConstants::SceneIDs::Copyright, 37);
}

// Takes the enum itself, so a value out of range has to be cast where the case is written.
struct PopupCase {
    const char* name;
    PopupName popup;
    const char* want;
};

class PopupNameText : public testing::TestWithParam<PopupCase> {};

TEST_P(PopupNameText, IsTheMembersName) {
    EXPECT_EQ(Vantu::Keyfall::ToString(GetParam().popup), GetParam().want);
}

// An unknown popup gives an empty text, unlike a scene, which gives "InvalidScene". The names keep
// their own spelling, including the small first letter of noInternetPopup.
INSTANTIATE_TEST_SUITE_P(
    Values, PopupNameText,
    testing::Values(PopupCase{"First", PopupName::AdRewardConfirmationPopup, "AdRewardConfirmationPopup"},
                    PopupCase{"LowerCaseInitial", PopupName::noInternetPopup, "noInternetPopup"},
                    PopupCase{"Quit", PopupName::QuitGamePopUp, "QuitGamePopUp"},
                    PopupCase{"Last", PopupName::DataChooser, "DataChooser"},
                    PopupCase{"OutOfRange", static_cast<PopupName>(18), ""}),
    [](const testing::TestParamInfo<PopupCase>& i) { return std::string(i.param.name); });

}  // namespace

#include "meta/navigation/NavigationTables.h"

namespace {

using Vantu::Keyfall::NavigationTables;
using Vantu::Keyfall::POPUP_NAMES;
using Vantu::Keyfall::PopupKind;

// The invalid name has to be ruled out: GetSceneName returns it for a value without a scene, and
// such a step in the flow would otherwise pass as a known screen.
bool IsSceneName(std::string_view name) {
    for (std::string_view n : ProjectConstants::SceneNames)
        if (n == name && n != ProjectConstants::INVALID_SCENE) return true;
    return false;
}

// Template popups are looked up among the popup names, the other kinds among the scene names. A
// misspelt entry would otherwise go unnoticed until someone opened it, because ShowPopup with an
// unknown name shows nothing.
TEST(NavigationTablesCheck, EveryPopupIsKnownByTheServiceThatOpensIt) {
    for (const auto& p : NavigationTables::POPUPS) {
        if (p.kind == PopupKind::Template) {
            bool known = false;
            // Collects over the whole list, so one match anywhere is enough.
            for (std::string_view n : POPUP_NAMES) known = known || n == p.name;
            EXPECT_TRUE(known) << p.name << " has no template name";
        } else {
            EXPECT_TRUE(IsSceneName(p.name)) << p.name << " is no scene";
        }
    }
}

// Checks the table of screen changes against the names: each target must be a real screen and
// differ from its start. The action is printed on failure to point to the faulty row.
TEST(NavigationTablesCheck, EveryStepOfTheFlowGoesToAScreenThatHasAName) {
    for (const auto& step : NavigationTables::SCREEN_FLOW) {
        EXPECT_TRUE(IsSceneName(ProjectConstants::GetSceneName(step.to))) << step.action;
        EXPECT_NE(step.from, step.to) << step.action;  // opening the current screen does nothing
    }
    // Back asks to quit on Landing and on the current results screen, but not during a game.
    EXPECT_TRUE(NavigationTables::AsksToQuitOnBack(Scenes::Landing));
    EXPECT_TRUE(NavigationTables::AsksToQuitOnBack(Scenes::NewResultUI));
    EXPECT_FALSE(NavigationTables::AsksToQuitOnBack(Scenes::MainGame));
}

}  // namespace
