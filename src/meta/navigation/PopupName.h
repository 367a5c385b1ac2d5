#pragma once
// The template popups: PopupManager finds a template by the member's name.
#include <array>
#include <cstdint>
#include <string_view>

namespace Vantu::Keyfall {

enum class PopupName : int32_t {
    AdRewardConfirmationPopup = 0,
    ContinuePopup = 1,
    Copyright = 2,
    ForceUpdate = 3,
    GiftBoxPopUp = 4,
    NoAdsPopup = 5,
    noInternetPopup = 6,
    RatePopUp = 7,
    SongUnlockedPopup = 8,
    TutorialPopup = 9,
    AdsOverPopup = 10,
    DailyRewardPopUp = 11,
    QuitGamePopUp = 12,
    Profile = 13,
    SongInfoPopUp = 14,
    SongLockedPopup = 15,
    LeaderBoardPopup = 16,
    DataChooser = 17,
};

inline constexpr std::array<std::string_view, 18> POPUP_NAMES{
    "AdRewardConfirmationPopup",
    "ContinuePopup",
    "Copyright",
    "ForceUpdate",
    "GiftBoxPopUp",
    "NoAdsPopup",
    "noInternetPopup",
    "RatePopUp",
    "SongUnlockedPopup",
    "TutorialPopup",
    "AdsOverPopup",
    "DailyRewardPopUp",
    "QuitGamePopUp",
    "Profile",
    "SongInfoPopUp",
    "SongLockedPopup",
    "LeaderBoardPopup",
    "DataChooser",
};

// The member's name (the text of the value); empty for a value outside the enumeration.
constexpr std::string_view ToString(PopupName popup) {
    auto v = static_cast<int32_t>(popup);
    return v >= 0 && v < static_cast<int32_t>(POPUP_NAMES.size()) ? POPUP_NAMES[static_cast<size_t>(v)]
                                                                  : std::string_view{};
}

}  // namespace Vantu::Keyfall
