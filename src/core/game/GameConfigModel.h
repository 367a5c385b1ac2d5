#pragma once
// The game configuration, read from the built-in "config" resource by field name. A new record holds
// the defaults below; a key missing from the resource keeps its default.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace Vantu::Keyfall {

class GameConfigModel {
public:
    int32_t configVersion = 0;
    int64_t TIME_DISCONNECT_ALLOW = 3600;
    std::string ONLINE_URL_SERVER;
    int32_t maxLifeLinkedUser = 20;
    int32_t maxLifeGuestUser = 20;
    int32_t secondsPerLife = 0;
    int32_t sessionTime = 30;
    int32_t rubyForOnline = 2;
    float pecentRewardOnline = 1;
    std::string onesignal_app_id;
    std::string google_project_id;
    std::vector<std::string> mopub_ids;
    std::vector<std::string> mopub_reward_ids;
    float adsInterval = 0;
    std::vector<bool> priorityMopub;
    std::vector<std::string> nativeAdsSlot1;
    std::vector<std::string> nativeAdsSlot2;
    std::vector<int32_t> indexNativeAds;
    bool flagOnline = true;
    int32_t videoAdsReward = 0;
    std::vector<std::string> lives_exchange_sku;
    std::vector<int32_t> lives_exchange_values;
    std::vector<int32_t> lives_exchange_bonus;
    std::vector<int32_t> lives_exchange_prices;
    std::vector<std::string> ga_ids;
    std::vector<bool> showFullscreenAds;
    std::vector<std::string> adsMessages;
    std::vector<std::string> adsImages;
    std::vector<std::string> adsURL;
    std::string eventsURL;
    std::string storeDataURL;
    std::string achievementPropertiesURL;
    std::string achievementURL;
    std::string localizationURL;
    int32_t maxDiamondPerGame = 0;
    float diamondChance = 0;
    int32_t maxContinuePerGame = 0;
    int32_t startingPriceToContinue = 0;
    int32_t scoreToDropDiamond = 0;
    float speedToDropDiamond = 0;
    float TIME_SYNC_LIMIT = 0.1f;
    bool onlineChallenge = true;
    std::vector<int32_t> dailyrewardLives;
    std::vector<int32_t> dailyrewardDiamonds;
    std::vector<float> defaultSpeedTable;
    bool enableTips = false;
    std::vector<std::string> tipsKey;
    int32_t ratingCondition = 0;
    std::vector<std::string> urlCrossPromotion;
    std::vector<std::string> crossPromotionIngame;
    std::string crossDefault;
    bool enableNativeAdsHomeScreen = false;
    bool showGameListAd = false;
    bool gameListShowAdDiamond = false;
    int32_t gameListShowAdReward = 0;
    int32_t perfectTileCount = 0;
    int32_t perfectTileBonus = 0;
    int32_t songComingSoonPosition = 0;
    int32_t facebookLoginPosition = 3;
    int32_t facebookLoginReward = 25;
    // Where a shared result sends its readers, where support mail goes, and the push topic; empty: the
    // reporting services keep their own.
    std::string androidStoreURL;
    std::string iosStoreURL;
    std::string supportEmail;
    std::string pushTopic;
    // The application's key with the advertisement mediation service (8 hexadecimal characters).
    std::string adsAppKey;
    // The cloud service the game keeps its player with ("http://host:port/"); empty: the embedded
    // backend in the data folder.
    std::string cloudURL;

    MUVRA_RECORD(GameConfigModel, configVersion, TIME_DISCONNECT_ALLOW, ONLINE_URL_SERVER, maxLifeLinkedUser,
                 maxLifeGuestUser, secondsPerLife, sessionTime, rubyForOnline, pecentRewardOnline,
                 onesignal_app_id, google_project_id, mopub_ids, mopub_reward_ids, adsInterval, priorityMopub,
                 nativeAdsSlot1, nativeAdsSlot2, indexNativeAds, flagOnline, videoAdsReward,
                 lives_exchange_sku, lives_exchange_values, lives_exchange_bonus, lives_exchange_prices,
                 ga_ids, showFullscreenAds, adsMessages, adsImages, adsURL, eventsURL, storeDataURL,
                 achievementPropertiesURL, achievementURL, localizationURL, maxDiamondPerGame, diamondChance,
                 maxContinuePerGame, startingPriceToContinue, scoreToDropDiamond, speedToDropDiamond,
                 TIME_SYNC_LIMIT, onlineChallenge, dailyrewardLives, dailyrewardDiamonds, defaultSpeedTable,
                 enableTips, tipsKey, ratingCondition, urlCrossPromotion, crossPromotionIngame, crossDefault,
                 enableNativeAdsHomeScreen, showGameListAd, gameListShowAdDiamond, gameListShowAdReward,
                 perfectTileCount, perfectTileBonus, songComingSoonPosition, facebookLoginPosition,
                 facebookLoginReward, androidStoreURL, iosStoreURL, supportEmail, pushTopic, adsAppKey,
                 cloudURL)
};

}  // namespace Vantu::Keyfall
