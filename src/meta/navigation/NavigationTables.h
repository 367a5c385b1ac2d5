/*
 * Describes the navigation as compile-time tables: one lists the steps between screens, one the
 * popups with the mechanism that shows them, and one the screens where back asks to quit. Only the
 * last has a lookup here, AsksToQuitOnBack; the other two are plain rows to walk through. The
 * trigger texts are descriptions in words, while scenes and popup names are identifiers that must
 * match their enumerations.
 */
#pragma once
// What opens what in the current game, and which popups there are, as data: the screens follow the
// flow table, popups are template (PopupManager) or framework (the screen stack) as the popups table
// says, and the screens in EXIT_ON_BACK answer the back key with the quit confirmation.
#include <string_view>

#include "meta/navigation/ProjectConstants.h"

namespace Vantu::Keyfall {

// One edge of the screen graph. A screen may have several rows, told apart by the action:
// NewResultUI has four, two of them leading to Landing.
struct ScreenFlowStep {
    ProjectConstants::Scenes from;
    std::string_view action;
    ProjectConstants::Scenes to;
    bool animated;
};

// Decides which enumeration a popup's name belongs to: PopupName for Template,
// ProjectConstants::Scenes for Framework.
enum class PopupKind { Template, Framework };

// The name is text because the two kinds have separate enumerations; "ContinuePopup" is in both,
// so the name alone does not tell the kind.
struct PopupEntry {
    std::string_view name;
    PopupKind kind;
    std::string_view openedBy;
};

struct NavigationTables {
    using S = ProjectConstants::Scenes;

    // Shop is the one animated step here; it also stands in POPUPS, as the framework popup opened
    // from the continue offer.
    static constexpr ScreenFlowStep SCREEN_FLOW[] = {
        {S::ScenesManager, "first scene loaded", S::NewSplashScreen, false},
        {S::NewSplashScreen, "start-up done", S::Landing, false},
        {S::Landing, "song or last-played song with lives", S::MainGame, false},
        {S::MainGame, "run ends", S::NewResultUI, false},
        {S::MainGame, "home button", S::Landing, false},
        {S::NewResultUI, "replay with a life", S::MainGame, false},
        {S::NewResultUI, "replay without a life", S::Landing, false},
        {S::NewResultUI, "home", S::Landing, false},
        {S::NewResultUI, "unlocked song touched without lives", S::Shop, true},
    };

    // PopupManager compares template names exactly, so the mixed spellings "Popup" and "PopUp"
    // must stay as they are in PopupName.
    static constexpr PopupEntry POPUPS[] = {
        {"SongInfoPopUp", PopupKind::Template, "song item's information button"},
        {"SongLockedPopup", PopupKind::Template, "replay of a locked last-played song"},
        {"DailyRewardPopUp", PopupKind::Template, "home, when a daily reward is due"},
        {"ForceUpdate", PopupKind::Template, "home, when a newer version is required"},
        {"SongUnlockedPopup", PopupKind::Template, "results, when songs were newly unlocked"},
        {"TutorialPopup", PopupKind::Template, "game start"},
        {"ContinuePopup", PopupKind::Template, "game over"},
        {"NoAdsPopup", PopupKind::Template, "a rewarded advertisement is not available"},
        {"noInternetPopup", PopupKind::Template, "splash screen and shop without a connection"},
        {"AdRewardConfirmationPopup", PopupKind::Template, "a reward was granted"},
        {"Copyright", PopupKind::Template, "settings page"},
        {"Profile", PopupKind::Template, "settings page"},
        {"LeaderBoardPopup", PopupKind::Template, "Landing's leaderboard button"},
        {"DataChooser", PopupKind::Template, "cloud and local progress differ"},
        {"QuitGamePopUp", PopupKind::Template, "the back key on Landing or NewResultUI"},
        {"MessageBoxPopup", PopupKind::Framework, "too few crowns to unlock a song"},
        {"AdsPopup", PopupKind::Framework, "home, promotional advertisement"},
        {"LevelRanking", PopupKind::Framework, "song item's ranking button"},
        {"ChooseLanguagePopUp", PopupKind::Framework, "settings page"},
        {"Shop", PopupKind::Framework, "continue offer without enough diamonds"},
    };

    // The QuitGamePopUp row above names these same screens in words; change both together.
    static constexpr S EXIT_ON_BACK[] = {S::Landing, S::NewResultUI};

    // Compares with each listed screen in turn: Landing matches at the first, MainGame matches
    // neither and gives false.
    static constexpr bool AsksToQuitOnBack(S scene) {
        for (S s : EXIT_ON_BACK)
            if (s == scene) return true;
        return false;
    }
};

}  // namespace Vantu::Keyfall
