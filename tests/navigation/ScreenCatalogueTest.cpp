// The one catalogue of screens and popups against what the navigation opens: every name of the
// navigation tables has a row of its kind, and opening it builds something of that name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "events/MessageBus.h"
#include "meta/navigation/NavigationTables.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/PopupName.h"
#include "meta/navigation/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/ScreenCatalogue.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Vantu::Keyfall;

namespace {

using Scenes = ProjectConstants::Scenes;

struct Opened {
    std::string name;
    PopupKind kind;
};

// Every name the navigation opens, with how it is opened (screens as framework scenes).
std::vector<Opened> NamesTheNavigationOpens() {
    std::vector<Opened> names;
    for (const auto& p : NavigationTables::POPUPS) names.push_back({std::string(p.name), p.kind});
    for (const auto& step : NavigationTables::SCREEN_FLOW)
        for (Scenes s : {step.from, step.to})
            if (s != Scenes::ScenesManager)
                names.push_back({std::string(ProjectConstants::GetSceneName(s)), PopupKind::Framework});
    for (Scenes s : NavigationTables::EXIT_ON_BACK)
        names.push_back({std::string(ProjectConstants::GetSceneName(s)), PopupKind::Framework});
    return names;
}

TEST(ScreenCatalogue, HasARowOfTheRightKindForEveryNameTheNavigationOpens) {
    for (const auto& [name, kind] : NamesTheNavigationOpens()) {
        const ScreenEntry* e = ScreenCatalogue::Find(name);
        ASSERT_NE(e, nullptr) << name << " has no builder";
        if (kind == PopupKind::Template) {
            EXPECT_EQ(e->kind, ScreenKind::Template) << name;
            EXPECT_NE(e->popup, nullptr) << name;
        } else {
            EXPECT_NE(e->kind, ScreenKind::Template) << name;
            EXPECT_NE(e->screen, nullptr) << name;
        }
    }
}

TEST(ScreenCatalogue, NamesEachRowOnceAndEveryRowHasItsBuilder) {
    std::set<std::string> seen;
    for (const auto& e : ScreenCatalogue::Entries()) {
        EXPECT_TRUE(seen.insert(std::string(e.name)).second) << e.name << " twice";
        EXPECT_TRUE(e.kind == ScreenKind::Template ? e.popup != nullptr : e.screen != nullptr) << e.name;
    }
    // Every template popup the game names by its enumeration is in the table (GiftBoxPopUp is the
    // results screen's own panel, never opened through the popup manager).
    for (std::string_view name : POPUP_NAMES)
        if (name != "GiftBoxPopUp") EXPECT_NE(ScreenCatalogue::Find(name), nullptr) << name;
}

// The whole catalogue installed in a World, as the game does; each popup the navigation names opens.
class CatalogueOpens : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        Platform::PlayerPrefs::SetDirectory(data.path() / "prefs");
        Platform::PlayerPrefs::DeleteAll();
        Vantu::Utils::MessageBus::Instance().Initialize();
        stack = &world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
        stack->transitionSeconds = 0;
        popups = &PopupManager::Create(world());
        ScreenCatalogue::Install(*stack, *popups, {popups, nullptr, nullptr});
        SceneManager::Instance().Initialize();
        host.Step();
    }
    MuvraTest::TempDirectory data;
    Platform::SceneStack* stack = nullptr;
    PopupManager* popups = nullptr;
};

TEST_F(CatalogueOpens, EveryPopupOfTheNavigationTablesBuildsUnderItsName) {
    for (const auto& p : NavigationTables::POPUPS) {
        SCOPED_TRACE(std::string(p.name));
        if (p.kind == PopupKind::Template) {
            const size_t before = popups->popUpStack.size();
            popups->ShowPopup(p.name);
            ASSERT_EQ(popups->popUpStack.size(), before + 1) << p.name << " built nothing";
            EXPECT_EQ(popups->popUpStack.back()->name(), p.name);
            host.Step();
            popups->ClosePopup();
        } else {
            ASSERT_TRUE(stack->Open(p.name, {}, Platform::SceneKind::Popup)) << p.name << " did not open";
            ASSERT_NE(stack->Top(), nullptr);
            EXPECT_EQ(stack->Top()->sceneName(), p.name);
            host.Step();
            stack->Close(true);
        }
        host.Step();
    }
}

}  // namespace
