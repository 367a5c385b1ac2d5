#include "meta/shop/ShopRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/game/GameConfigModel.h"
#include "core/profile/ProfileHelper.h"
#include "economy/TimeHelper.h"
#include "platform/Log.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

using Utils::AnalyticsHelper;
using Utils::EconomyType;
using Utils::SourceType;

std::vector<LivesOffer> ShopRules::Offers(const GameConfigModel* config) {
    const bool configured = config && !config->lives_exchange_values.empty();
    const auto& values = configured ? config->lives_exchange_values : DEFAULT_VALUES;
    const auto& prices = configured ? config->lives_exchange_prices : DEFAULT_PRICES;
    std::vector<LivesOffer> offers;
    offers.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        LivesOffer offer;
        offer.value = values[i];
        if (i < prices.size()) offer.price = prices[i];
        if (config && i < config->lives_exchange_bonus.size()) offer.bonus = config->lives_exchange_bonus[i];
        if (config && i < config->lives_exchange_sku.size()) offer.sku = config->lives_exchange_sku[i];
        // An offer that would take diamonds for no life (or take lives) is left out, like one the
        // configuration does not fill.
        if (offer.price > 0 && WithBonus(offer.value, offer.bonus) < 1) continue;
        offers.push_back(std::move(offer));
    }
    return offers;
}

int32_t ShopRules::WithBonus(int32_t value, int32_t bonusPercent) {
    if (bonusPercent == 0) return value;
    const float extra = static_cast<float>(value) * static_cast<float>(bonusPercent) / 100.0f + 0.5f;
    // The configuration may hold any numbers: the sum is made wide and kept to the range of a count
    // (a float past it does not convert to int32_t at all).
    const double lives = static_cast<double>(value) + std::trunc(static_cast<double>(extra));
    return static_cast<int32_t>(std::clamp(lives, double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

bool ShopRules::ExchangeDiamondsForLives(int32_t price, int32_t lives, const std::string& sku) {
    auto& profile = ProfileHelper::Instance();
    // A price the configuration left out is 0: such an offer is not sold.
    if (price <= 0 || profile.CurrentDiamond() < price) return false;
    {
        // Paid and delivered in one save: a kill between them would lose the purchase.
        ProfileHelper::RecordChange change;
        profile.AddLives(lives);
        profile.AddDiamonds(-int64_t{price});
    }
    auto& analytics = AnalyticsHelper::Instance();
    analytics.LogHeartIn(SourceType::Diamond, lives, sku);
    analytics.LogItemAcquired(EconomyType::Heart, lives);
    analytics.LogItemSpend(EconomyType::Diamond, price);
    analytics.LogDiamondOut("HeartsPurchased", price);
    return true;
}

bool ShopRules::RefreshFreeVideoWindow() {
    auto& profile = ProfileHelper::Instance();
    const auto now = static_cast<int32_t>(std::floor(Utils::TimeHelper::UnixNow()));
    // A window that began after now (the device's clock was set back since) starts again from now:
    // left alone it would stay closed for as long as the clock went back.
    const int64_t started = profile.LasttimeRefilled();
    if (static_cast<int64_t>(now) >= started + FREE_VIDEO_WINDOW_SECONDS || now < started) {
        profile.SetTotalAdsWatch(0);
        profile.SetLasttimeRefilled(now);
    }
    Platform::Log::Info("currentime " + std::to_string(now) + " and LastTimeRefilled " +
                        std::to_string(profile.LasttimeRefilled()));
    Platform::Log::Info("ProfileHelper.Instance.TotalAdsWatch " + std::to_string(profile.TotalAdsWatch()));
    return profile.TotalAdsWatch() < FREE_VIDEOS_PER_WINDOW;
}

// Does not renew the window: after five videos it stays false, even past the hour, until
// RefreshFreeVideoWindow runs.
bool ShopRules::FreeVideoLeft() {
    return ProfileHelper::Instance().TotalAdsWatch() < FREE_VIDEOS_PER_WINDOW;
}

void ShopRules::CreditFreeVideo(int32_t diamonds) {
    auto& profile = ProfileHelper::Instance();
    {
        // The reward and the video counted in its window, together.
        ProfileHelper::RecordChange change;
        profile.AddDiamonds(diamonds);
        profile.SetTotalAdsWatch(profile.TotalAdsWatch() + 1);
    }
    auto& analytics = AnalyticsHelper::Instance();
    analytics.LogDiamondIn(SourceType::RewardAd, diamonds, FREE_VIDEO_SKU);
    analytics.LogItemAcquired(EconomyType::Diamond, diamonds);
}

}  // namespace Vantu::Keyfall
