#pragma once
// The rules the shop page of the landing screen and the shop screen share: the hearts offers from the
// game configuration (with their defaults), the bonus arithmetic, exchanging diamonds for lives, and
// the hourly window of free-diamond videos kept in the player's record.
#include <cstdint>
#include <string>
#include <vector>

namespace Vantu::Keyfall {

class GameConfigModel;

struct LivesOffer {
    int32_t value = 0;  // lives, before the bonus
    int32_t price = 0;  // diamonds
    int32_t bonus = 0;  // percent, 0: none
    std::string sku;
};

class ShopRules {
public:
    static constexpr int32_t FREE_VIDEOS_PER_WINDOW = 5;
    static constexpr int32_t FREE_VIDEO_WINDOW_SECONDS = 3600;
    static constexpr const char* FREE_VIDEO_SKU = "diamond_5";
    static inline const std::vector<int32_t> DEFAULT_VALUES{5, 10, 20, 60};
    static inline const std::vector<int32_t> DEFAULT_PRICES{25, 45, 85, 200};

    // One offer per configured value (the defaults when the configuration lists none). A price, bonus
    // or id the configuration leaves out reads as 0 or empty: a short list must not sell lives at an
    // unread price. An offer that would sell less than one life for diamonds is left out.
    static std::vector<LivesOffer> Offers(const GameConfigModel* config);
    // Lives granted with the bonus: value + int(value × bonus / 100 + 0.5) in single precision.
    static int32_t WithBonus(int32_t value, int32_t bonusPercent);

    // Takes `price` diamonds for `lives` lives; false (nothing changes) with too few diamonds.
    static bool ExchangeDiamondsForLives(int32_t price, int32_t lives, const std::string& sku);

    // Starts a new hour window when the current one is over; true while a video is left in it
    // (the button is made touchable).
    static bool RefreshFreeVideoWindow();
    static bool FreeVideoLeft();
    // Credits a watched free video's diamonds and counts it in the window.
    static void CreditFreeVideo(int32_t diamonds);
};

}  // namespace Vantu::Keyfall
