#pragma once
// The game's screens and framework popups by number, and their names: the screen stack knows a scene
// by the member's name, spelled exactly. Value 24 is reserved (no screen) and value 0 is the stack's
// own scene: neither ever yields a usable name.
//
//   SceneManager::Instance().OpenScene(ProjectConstants::Scenes::Landing);
//   std::string_view name = ProjectConstants::ExtentionHelpers::GetName(scene);   // "Landing"
#include <array>
#include <cstdint>
#include <string_view>

namespace Vantu::Keyfall {

struct ProjectConstants {
    enum class Scenes : int32_t {
        ScenesManager = 0,
        SSEmpty = 1,
        ContinuePopup = 2,
        Loading = 3,
        MainGame = 4,
        HomeUI = 5,
        MainMenu = 6,
        ResultUI = 7,
        SettingUI = 8,
        SplashScreen = 9,
        AdsPopup = 10,
        AchievementListUI = 11,
        FeedbackPopup = 12,
        SongList = 13,
        MessageBoxPopup = 14,
        LeaderBoard = 15,
        LivesPopup = 16,
        IAP = 17,
        DailyRewardPopUp = 18,
        ChooseLanguagePopUp = 19,
        LevelRanking = 20,
        InviteFriends = 21,
        MessageInviteFriends = 22,
        ShareFacebookPopUp = 23,
        // 24 is reserved
        RatePopUp = 25,
        SongUnlockedPopup = 26,
        JoinRoom = 27,
        OnlineMainGame = 28,
        ResultOnlinePopUp = 29,
        END = 30,
        Badges = 31,
        Shop = 32,
        TutorialPopup = 33,
        Credit = 34,
        ForceUpdate = 35,
        NoAdsPopup = 36,
        Copyright = 37,
        AdsOverPopUp = 38,
        GiftBoxPopUp = 39,
        noInternetPopup = 40,
        AdRewardConfirmationPopup = 41,
        Landing = 42,
        NewResultUI = 43,
        NewSplashScreen = 44,
    };

    static constexpr const char* INVALID_SCENE = "InvalidScene";

    // Every scene's name by value; the reserved 24 holds the invalid name so it can never open anything.
    static constexpr std::array<std::string_view, 45> SceneNames{
        "ScenesManager",
        "SSEmpty",
        "ContinuePopup",
        "Loading",
        "MainGame",
        "HomeUI",
        "MainMenu",
        "ResultUI",
        "SettingUI",
        "SplashScreen",
        "AdsPopup",
        "AchievementListUI",
        "FeedbackPopup",
        "SongList",
        "MessageBoxPopup",
        "LeaderBoard",
        "LivesPopup",
        "IAP",
        "DailyRewardPopUp",
        "ChooseLanguagePopUp",
        "LevelRanking",
        "InviteFriends",
        "MessageInviteFriends",
        "ShareFacebookPopUp",
        INVALID_SCENE,
        "RatePopUp",
        "SongUnlockedPopup",
        "JoinRoom",
        "OnlineMainGame",
        "ResultOnlinePopUp",
        "END",
        "Badges",
        "Shop",
        "TutorialPopup",
        "Credit",
        "ForceUpdate",
        "NoAdsPopup",
        "Copyright",
        "AdsOverPopUp",
        "GiftBoxPopUp",
        "noInternetPopup",
        "AdRewardConfirmationPopup",
        "Landing",
        "NewResultUI",
        "NewSplashScreen",
    };

    // The array's entry, or INVALID_SCENE below 1 or past the array's end.
    static constexpr std::string_view GetSceneName(Scenes scene) {
        auto v = static_cast<int32_t>(scene);
        if (v < 1 || v >= static_cast<int32_t>(SceneNames.size())) return INVALID_SCENE;
        return SceneNames[static_cast<size_t>(v)];
    }

    struct ExtentionHelpers {
        static constexpr std::string_view GetName(Scenes scene) { return GetSceneName(scene); }
    };

    // Plain numbers of the older scenes (not used for navigation).
    struct SceneIDs {
        static constexpr int32_t ScenesManager = 0, SSEmpty = 1, ContinuePopup = 2, Loading = 3, MainGame = 4,
                                 HomeUI = 5, MainMenu = 6, ResultUI = 7, SettingUI = 8, SplashScreen = 9,
                                 AdsPopup = 10, AchievementListUI = 11, FeedbackPopup = 12, SongList = 13,
                                 MessageBoxPopup = 14, LeaderBoard = 15, LivesPopup = 16, IAP = 17,
                                 DailyRewardPopUp = 18, ChooseLanguagePopUp = 19, LevelRanking = 20,
                                 InviteFriends = 21, MessageInviteFriends = 22, ShareFacebookPopUp = 23,
                                 RatePopUp = 25, SongUnlockedPopup = 26, JoinRoom = 27, OnlineMainGame = 28,
                                 ResultOnlinePopUp = 29, Badges = 31, Shop = 32, TutorialPopup = 33,
                                 Credit = 34, ForceUpdate = 35, NoAdsPopup = 36, Copyright = 37;
    };
};

}  // namespace Vantu::Keyfall
