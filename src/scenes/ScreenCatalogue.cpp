/*
 * Turns a constant table of names and builders into registrations with the popup manager and the
 * screen stack. Template rows are appended to the popup manager's list, while the others go to the
 * stack as a lambda holding the builder and a copy of the context. Builders that need only their
 * SceneBuild pass through one adapter; the splash and landing builders also use the context to
 * connect navigation, popups and music. Their callbacks keep raw pointers to those keepers, so the
 * keepers have to outlive the screens built with them.
 */
#include "scenes/ScreenCatalogue.h"

#include <string>

#include "content/audio/UiMusicControll.h"
#include "core/startup/NewGameInitializer.h"
#include "meta/account/SocialConsentController.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/game/PausePanel.h"
#include "meta/landing/LandingSceneController.h"
#include "meta/landing/NewSplashScreenController.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "meta/results/NewResultSceneController.h"
#include "meta/settings/NewSettingSceneController.h"
#include "platform/Log.h"
#include "platform/scenes/SceneStack.h"
#include "scenes/AccountScenes.h"
#include "scenes/AdScenes.h"
#include "scenes/ContinuePopupScene.h"
#include "scenes/DailyRewardScene.h"
#include "scenes/ForceUpdatePopup.h"
#include "scenes/GameStartupServices.h"
#include "scenes/HomeScenes.h"
#include "scenes/LandingScene.h"
#include "scenes/LanguagePopupScene.h"
#include "scenes/LeaderboardScene.h"
#include "scenes/LevelRankingScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/NavigationScenes.h"
#include "scenes/NoInternetPopup.h"
#include "scenes/RatingScene.h"
#include "scenes/ResultScene.h"
#include "scenes/ShopScenes.h"
#include "scenes/SplashScreenScene.h"

namespace Vantu::Keyfall {

using namespace Platform;
using Scenes = ProjectConstants::Scenes;
using Music = SceneMusic::Mode;

namespace {

// The first screen, wired to the start-up services and the no-internet popup it may show.
SceneController* BuildSplash(SceneBuild& build, const ScreenContext& context) {
    auto* splash = SplashScreenScene::Build(build);
    if (context.services) {
        // The initializer is reached through the splash without a null check, so
        // SplashScreenScene::Build must have set GameInitializer by now. With no services both are
        // left as they were built.
        splash->services = context.services;
        splash->GameInitializer->SetServices(context.services);
    }
    splash->navigation.openLanding = [] { SceneManager::Instance().OpenScene(Scenes::Landing, {}, false); };
    // The lambdas capture this pointer rather than the context, so they do not depend on how long
    // the context object lives.
    PopupManager* popups = context.popups;
    splash->navigation.isNoInternetPopupOpen = [popups] {
        // Looks through the whole stack, not just its top, so the popup still counts as open when
        // another one covers it. With no popup manager the answer is false.
        if (!popups) return false;
        for (auto* popup : popups->popUpStack)
            if (popup->name() == ToString(PopupName::noInternetPopup)) return true;
        return false;
    };
    splash->navigation.showNoInternetPopup = [popups, splash] {
        if (!popups) return;
        // Showing comes first because the retry handler is put on whatever popup is current
        // afterwards. The handler is assigned, not added, so showing the popup again replaces it.
        // It holds the splash pointer, so the splash must still exist when the player retries.
        popups->ShowPopup(PopupName::noInternetPopup);
        if (auto* shown = popups->CurrentPopUp())
            if (auto* popup = shown->GetComponentInChildren<NoInternetPopupController>(true))
                popup->onRetry = [splash] { splash->RetryAfterNoInternet(); };
    };
    return splash;
}

SceneController* BuildLanding(SceneBuild& build, const ScreenContext& context) {
    auto* landing = LandingScene::Build(build);
    // Without a music keeper the settings page keeps its music row as the scene built it.
    if (UiMusicControll* music = context.music) {
        music->LandindSceneController = landing;
        // The settings page's music row is the music keeper's own button.
        for (auto* page : landing->mainMenuTabs)
            if (auto* settings = page ? page->GetComponent<NewSettingSceneController>() : nullptr) {
                settings->navigation.switchMusic = [music] { music->OnMusicButtonPressed(); };
                settings->navigation.isMusicOn = [music] { return music->isMusicOn; };
                // Has to follow the two assignments above: a refresh made earlier could not ask
                // the keeper for its state.
                settings->ShowMusic();
            }
    }
    landing->openExitConfirmation = [] { SceneManager::Instance().OpenExitConfirmation(); };
    PopupManager* popups = context.popups;
    landing->openLeaderboardPopup = [popups] {
        if (popups) popups->ShowPopup(PopupName::LeaderBoardPopup);
    };
    return landing;
}

// The builders that need nothing but their objects.
template <auto Build>
SceneController* Plain(SceneBuild& build, const ScreenContext&) {
    // The builder is a template argument, so each instantiation is a plain function whose address
    // fits the table. The returned controller pointer converts to SceneController*, which needs
    // the controller's full type: for ResultScene::Build that is why NewResultSceneController.h is
    // included here.
    return Build(build);
}

// clang-format off
const ScreenEntry kEntries[] = {
    // Screens.
    {"NewSplashScreen", ScreenKind::Screen, BuildSplash, nullptr, Music::Play, NewSplashScreenController::BACKGROUND_MUSIC},
    {"Landing", ScreenKind::Screen, BuildLanding, nullptr, Music::Play, LandingSceneController::BACKGROUND_MUSIC},
    {"MainGame", ScreenKind::Screen, Plain<MainGameScene::Build>, nullptr, Music::Stop},
    {"NewResultUI", ScreenKind::Screen, Plain<ResultScene::Build>, nullptr, Music::Play, NewResultSceneController::BACKGROUND_MUSIC},
    {"Shop", ScreenKind::Screen, Plain<ShopScenes::BuildShopScreen>},
    // Framework popups.
    {"MessageBoxPopup", ScreenKind::Popup, Plain<NavigationScenes::BuildMessageBox>},
    {"MessageInviteFriends", ScreenKind::Popup, Plain<NavigationScenes::BuildMessageBox>},
    {"AdsOverPopUp", ScreenKind::Popup, Plain<NavigationScenes::BuildGeneralPopUp>},
    {"AdsPopup", ScreenKind::Popup, Plain<AdScenes::BuildAdsPopup>},
    {"ChooseLanguagePopUp", ScreenKind::Popup, Plain<LanguagePopupScene::Build>},
    {"LevelRanking", ScreenKind::Popup, Plain<LevelRankingScene::Build>},
    // Template popups.
    {"QuitGamePopUp", ScreenKind::Template, nullptr, NavigationScenes::BuildQuitGamePopUp},
    {"Profile", ScreenKind::Template, nullptr, AccountScenes::BuildProfilePopup},
    {"DataChooser", ScreenKind::Template, nullptr, AccountScenes::BuildDataChooser},
    {SocialConsentController::POPUP_NAME, ScreenKind::Template, nullptr, AccountScenes::BuildSocialConsent},
    {"SongInfoPopUp", ScreenKind::Template, nullptr, HomeScenes::BuildSongInfoPopup},
    {"SongLockedPopup", ScreenKind::Template, nullptr, HomeScenes::BuildSongLockedPopup},
    {"SongUnlockedPopup", ScreenKind::Template, nullptr, HomeScenes::BuildSongUnlockedPopup},
    {"Copyright", ScreenKind::Template, nullptr, HomeScenes::BuildCopyrightPopup},
    {HomeScenes::CALIBRATION_POPUP, ScreenKind::Template, nullptr, HomeScenes::BuildCalibrationPopup},
    {"DailyRewardPopUp", ScreenKind::Template, nullptr, DailyRewardScene::BuildPopup},
    {"LeaderBoardPopup", ScreenKind::Template, nullptr, LeaderboardScene::BuildPopup},
    {"RatePopUp", ScreenKind::Template, nullptr, RatingScene::BuildPopup},
    {"NoAdsPopup", ScreenKind::Template, nullptr, AdScenes::BuildNoAdsPopup},
    {"AdsOverPopup", ScreenKind::Template, nullptr, AdScenes::BuildAdsOverPopup},
    {"AdRewardConfirmationPopup", ScreenKind::Template, nullptr, AdScenes::BuildRewardConfirmation},
    {"ContinuePopup", ScreenKind::Template, nullptr, ContinuePopupScene::Build},
    {"TutorialPopup", ScreenKind::Template, nullptr, MainGameScene::BuildTutorialPopup},
    {PausePanel::NAME, ScreenKind::Template, nullptr, MainGameScene::BuildPausePopup},
    {"noInternetPopup", ScreenKind::Template, nullptr, NoInternetPopup::Build},
    {"ForceUpdate", ScreenKind::Template, nullptr, ForceUpdatePopup::Build},
    {ShopScenes::PURCHASE_THANKS_POPUP, ScreenKind::Template, nullptr, ShopScenes::BuildPurchaseThanks},
    // Add a screen or a popup above this line: its name, its kind and its builder.
};
// clang-format on

}  // namespace

std::span<const ScreenEntry> ScreenCatalogue::Entries() {
    // The table is static, so the span and pointers to its rows stay valid for the whole run.
    return kEntries;
}

const ScreenEntry* ScreenCatalogue::Find(std::string_view name) {
    // The comparison is case-sensitive, and the table relies on it: "AdsOverPopUp" is a framework
    // popup and "AdsOverPopup" a template one. If two rows had the same name, the first would win.
    for (const auto& e : kEntries)
        if (e.name == name) return &e;
    return nullptr;
}

void ScreenCatalogue::Install(SceneStack* stack, PopupManager* popups, const ScreenEntry& e,
                              const ScreenContext& context) {
    if (e.kind == ScreenKind::Template) {
        // Nothing checks for an entry already in the list, so installing the same template row
        // twice appends it twice.
        if (popups && e.popup) popups->allPopUps.push_back({std::string(e.name), e.popup});
        return;
    }
    // A missing stack skips the row silently, which lets a caller install template popups alone by
    // passing nullptr for the stack.
    if (!stack || !e.screen) return;
    SceneMusic music;
    music.mode = e.music;
    // The track is copied only for Play. A row that names no mode, such as "Shop", uses Keep and
    // leaves the track at SceneMusic's own default.
    if (e.music == Music::Play) music.track = e.track;
    // Copying the function pointer spares the lambda a reference to the row, so an entry that is
    // not from the table may be passed too. The context is captured by value for the same reason.
    ScreenBuilder build = e.screen;
    stack->Register(
        std::string(e.name), [build, context](SceneBuild& b) { return build(b, context); }, music);
}

void ScreenCatalogue::Install(SceneStack& stack, PopupManager& popups, const ScreenContext& context) {
    for (const auto& e : kEntries) Install(&stack, &popups, e, context);
}

void ScreenCatalogue::Install(SceneStack* stack, PopupManager* popups,
                              std::initializer_list<std::string_view> names, const ScreenContext& context) {
    for (std::string_view name : names) {
        // An unknown name is logged and the loop goes on, so the names after it are still
        // installed.
        if (const auto* e = Find(name))
            Install(stack, popups, *e, context);
        else
            Log::Error("No screen or popup named \"" + std::string(name) + "\" in the catalogue");
    }
}

}  // namespace Vantu::Keyfall
