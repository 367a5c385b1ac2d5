#pragma once
// The one place the game reports what the player does. Each report is a named event with named values,
// sent to up to three services: the engine vendor's analytics, the cloud backend's player-event log and
// the mobile analytics service. Event and parameter names are what the dashboards are built on.
//
//   AnalyticsHelper::Instance().SetServices(&engine, &playerEvents, &mobile);   // once, at start-up
//   AnalyticsHelper::Instance().LogSongstart(song.name, stars, crowns);
//
// Nothing here fails towards the caller: backend errors go to the error log, nothing is retried.
#include <string>
#include <string_view>

#include "platform/core/MonoSingleton.h"
#include "platform/services/AnalyticsParameters.h"
#include "platform/services/EngineAnalyticsService.h"
#include "platform/services/MobileAnalyticsService.h"
#include "platform/services/PlayerEventService.h"
#include "reporting/analytics/EconomyType.h"
#include "reporting/analytics/ShopType.h"
#include "reporting/analytics/SourceType.h"

namespace Vantu::Utils {

class AnalyticsHelper : public Platform::MonoSingleton<AnalyticsHelper> {
public:
    // A service left null is skipped. The services must outlive the helper or be reset to null.
    void SetServices(Platform::EngineAnalyticsService* engine, Platform::PlayerEventService* playerEvents,
                     Platform::MobileAnalyticsService* mobile);

    // Reported to the backend and the mobile service ("song_start" and "song_over" to the engine too).
    void LogSongstart(std::string_view songName, int star, int crown);
    void LogSongFinished(std::string_view levelName, int score, int numStar, int crown, int tileClickSmall,
                         int tileClickBig, int allTimeHighScore);
    void LogStarsIn(std::string_view songtitle);
    void LogCrownIn(std::string_view songtitle);
    void LogSongContinue(std::string_view title, int attempCounter, float durationOfSongPlayed, int crown,
                         int star);
    void LogSongUnlocked(std::string_view title, std::string_view unlockMethod, int unlockAmount);
    void LogTrySong(std::string_view songName);
    void LogDiamondIn(SourceType type, int count, std::string_view sku);
    void LogDiamondOut(std::string_view song, int amount);
    void LogHeartIn(SourceType type, int count, std::string_view sku);
    void LogHeartOut(std::string_view song);
    void LogItemAcquired(EconomyType type, int quantity);
    void LogItemSpend(EconomyType type, int quantity);
    void LogStoreOpen(ShopType shopType);
    void LogStoreItemClick(int quantity, std::string_view productID);
    void LogRateUs(int starRated, bool popupclosed);
    void LogSpeedTableError();
    void LogFirstInteraction();  // at most once per process
    void PlayerBeganTutorial(int impressionCounter);
    void PlayerTutorialStep(std::string_view page);
    void PlayerTutorialComplete();
    void LogSupportClick(std::string_view deviceIdentifier, std::string_view deviceName,
                         std::string_view model, std::string_view os);
    void LogShareClick(std::string_view medium);

    // Reported to the engine service only.
    void LogUnlockAchievement(std::string_view achievementID);
    void LogClamiableAchievement(std::string_view achievementName);
    void LogClaimedAchievement(std::string_view achievementName);
    void LogClaimAchievement(std::string_view achievementID);
    void LogClaimDailyReward(int index);
    void LogOpenScene(std::string_view sceneName);
    void LogClickItem(std::string_view itemID);
    void LogLevelStarted(std::string_view levelName);
    void LogBuyPremiumSong(std::string_view songName);
    void LogBuyInGameItem(std::string_view itemType, int quantity, int price);
    void LogABTest(std::string_view eventType, std::string_view eventValue);
    void LogAdExpired(std::string_view adID);
    void LogFullScreenAds(std::string_view state);
    void LogRewardedvideo(std::string_view state);
    void LogFBLogin();
    void LogGameStarted();
    void LogOnline(std::string_view logEvent);

    // Kept for their callers; they report nothing.
    void Initialize() {}
    void SetGAID(std::string_view) {}
    void LogGameOpened(int) {}
    void LogShareSocial(std::string_view) {}

    // The text a value travels as to the mobile service: 12, 0.5, true, Heart.
    static std::string ToText(const Platform::AnalyticsValue& value);

    bool usePlayfabEvents = true;
    bool useFirebaseEvents = true;
    bool useEngineAnalytics = true;
    int starsBefore = 0;  // held for the song when the run started or was last continued
    int crownBefore = 0;

    static inline Platform::AnalyticsParameters parameters;  // filled and sent within one call
    static inline bool FIRST_INTERACTION_LOGGED = false;

protected:
    // A second helper made while one is live removes itself; the first one survives scene changes.
    void Awake() override;

private:
    enum class Body { Parameters, None };
    // Sends `parameters` as `eventName`; successLine is written when the backend confirms (none if empty).
    void Send(std::string_view eventName, std::string_view successLine, bool alsoToEngine = false,
              Body backendBody = Body::Parameters);
    void SendToEngine(std::string_view eventName);
    // An engine-only event with one parameter.
    template <class V>
    void EngineEvent(std::string_view eventName, std::string_view parameterName, V value) {
        parameters.Clear();
        parameters.Set(parameterName, value);
        if (useEngineAnalytics) SendToEngine(eventName);
    }

    Platform::EngineAnalyticsService* engine_ = nullptr;
    Platform::PlayerEventService* playerEvents_ = nullptr;
    Platform::MobileAnalyticsService* mobile_ = nullptr;
};

}  // namespace Vantu::Utils
