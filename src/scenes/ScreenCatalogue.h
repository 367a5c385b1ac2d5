#pragma once
// Every screen and popup of the game in one table: its name, its kind and the builder that makes it.
// The game walks the table to register them with the screen stack and the popup manager, so a name
// the navigation opens answers to a builder only when it has a row here — and a new popup is one row.
//
//   {"PausePanel", ScreenKind::Template, {}, PausePanelScene::Build},      // a template popup
//   {"LevelRanking", ScreenKind::Popup, LevelRankingScene::Build},         // a framework popup
//
// Screens and framework popups are built by the screen stack (SceneBuild), template popups by the
// popup manager under its layer.
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/scenes/SceneMusic.h"

namespace Platform {
class GameObject;
class RectTransform;
class SceneController;
class SceneStack;
struct SceneBuild;
}  // namespace Platform

namespace Vantu::Keyfall {

class PopupManager;
class UiMusicControll;
class GameStartupServices;

enum class ScreenKind {
    Screen,    // a full screen of the screen stack
    Popup,     // a framework popup: the screen stack builds it over the top screen
    Template,  // a template popup of the PopupManager, drawn over everything
};

// What the few builders that wire a screen to the game's keepers are handed; any may be missing in
// a test that builds only some screens.
struct ScreenContext {
    PopupManager* popups = nullptr;
    UiMusicControll* music = nullptr;
    GameStartupServices* services = nullptr;
};

using ScreenBuilder = Platform::SceneController* (*)(Platform::SceneBuild&, const ScreenContext&);
using TemplateBuilder = Platform::GameObject& (*)(Platform::RectTransform& parent);

struct ScreenEntry {
    std::string_view name;
    ScreenKind kind;
    ScreenBuilder screen = nullptr;   // Screen and Popup
    TemplateBuilder popup = nullptr;  // Template
    Platform::SceneMusic::Mode music = Platform::SceneMusic::Mode::Keep;
    const char* track = "";  // the menu music a Play scene asks for
};

class ScreenCatalogue {
public:
    static std::span<const ScreenEntry> Entries();
    // The row of that exact name, or nullptr.
    static const ScreenEntry* Find(std::string_view name);
    // Registers every row (or only the named ones: a name with no row is logged as an error).
    static void Install(Platform::SceneStack& stack, PopupManager& popups, const ScreenContext& context = {});
    static void Install(Platform::SceneStack* stack, PopupManager* popups,
                        std::initializer_list<std::string_view> names, const ScreenContext& context = {});
    static void Install(Platform::SceneStack* stack, PopupManager* popups, const ScreenEntry& entry,
                        const ScreenContext& context);
};

}  // namespace Vantu::Keyfall
