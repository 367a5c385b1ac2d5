/*
 * Turns gameplay, economy, menu and tutorial happenings into named events and passes them to the
 * services that are set and switched on. A report method clears the shared static parameter set,
 * fills it and then calls either Send, which can reach all three services, or SendToEngine, which
 * reaches the engine service alone. Since the set is shared, a report must finish sending before
 * another one starts filling. The star and crown counts stored when a song starts or continues are
 * read back when it finishes, so those calls depend on their order.
 */
#include "reporting/analytics/AnalyticsHelper.h"

#include <charconv>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace Vantu::Utils {

using Platform::Log;

// Runs before the base class registers the instance, so a duplicate returns without taking the
// place of the live helper. A registered helper whose object is already destroyed does not count
// as live, and the new one takes over.
void AnalyticsHelper::Awake() {
    AnalyticsHelper* live = InstanceOrNull();
    if (live && live != this && !live->gameObject().isDestroyed()) {
        // Only this component is removed; its game object is left alone.
        world().Destroy(this);
        return;
    }
    MonoSingleton::Awake();
    world().DontDestroyOnLoad(&gameObject());
}

// Replaces all three pointers at once, so changing one service means passing the other two again.
// Ownership stays with the caller.
void AnalyticsHelper::SetServices(Platform::EngineAnalyticsService* engine,
                                  Platform::PlayerEventService* playerEvents,
                                  Platform::MobileAnalyticsService* mobile) {
    engine_ = engine;
    playerEvents_ = playerEvents;
    mobile_ = mobile;
}

// std::visit picks the overload for the type the value holds, so a type added to AnalyticsValue
// needs an overload here before this compiles.
std::string AnalyticsHelper::ToText(const Platform::AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buffer[32];
            // to_chars writes the shortest text that reads back as the same float, whatever the
            // locale: 0.1f becomes 0.1. It adds no terminating zero, so the string is built from
            // the end pointer it returns.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            return std::string(buffer, result.ptr);
        }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

// Checks only that a service is set. The useEngineAnalytics switch is the caller's job, and each
// engine-only report tests it before coming here.
void AnalyticsHelper::SendToEngine(std::string_view eventName) {
    if (engine_) engine_->CustomEvent(eventName, parameters);
}

// Each service has its own switch and null check, so one being off does not hold back the others.
// Body::None affects the backend alone: it gets a null pointer for the parameters, while the
// mobile service still receives whatever the set holds.
void AnalyticsHelper::Send(std::string_view eventName, std::string_view successLine, bool alsoToEngine,
                           Body backendBody) {
    if (alsoToEngine && useEngineAnalytics) SendToEngine(eventName);

    if (usePlayfabEvents && playerEvents_) {
        // Both callbacks own copies of their text, because the string views passed in may no
        // longer be valid if the backend answers after this call has returned.
        auto onSuccess = [line = std::string(successLine)] {
            if (!line.empty()) Log::Info(line);
        };
        auto onError = [name = std::string(eventName)](const std::string& report) {
            Log::Error("AnalyticsHelper: player event " + name + " failed: " + report);
        };
        playerEvents_->WritePlayerEvent(eventName, backendBody == Body::Parameters ? &parameters : nullptr,
                                        std::move(onSuccess), std::move(onError));
    }

    if (useFirebaseEvents && mobile_) {
        std::vector<Platform::MobileAnalyticsService::Parameter> texts;
        texts.reserve(parameters.size());
        // The mobile service takes text values only, so a count of 12 travels as the string 12.
        for (const auto& e : parameters) texts.emplace_back(e.name, ToText(e.value));
        mobile_->LogEvent(eventName, texts);
    }
}

void AnalyticsHelper::LogSongstart(std::string_view songName, int star, int crown) {
    parameters.Clear();
    parameters.Set("song_title", songName);
    parameters.Set("stars_before", star);
    parameters.Set("crowns_before", crown);
    // Kept for LogSongFinished, which reports them as the counts before the run.
    starsBefore = star;
    crownBefore = crown;
    Send("song_start", "LogSongstart Success", true);
}

// The counts before the run come from the last LogSongstart or LogSongContinue, not from the
// arguments. Started with 1 star and finished with 3, a song reports stars_before 1 and
// stars_after 3. Without an earlier start or continue, the fields' initial 0 is sent.
void AnalyticsHelper::LogSongFinished(std::string_view levelName, int score, int numStar, int crown,
                                      int tileClickSmall, int tileClickBig, int allTimeHighScore) {
    parameters.Clear();
    parameters.Set("song_title", levelName);
    parameters.Set("stars_before", starsBefore);
    parameters.Set("stars_after", numStar);
    parameters.Set("crowns_before", crownBefore);
    parameters.Set("crowns_after", crown);
    parameters.Set("tiles_clicked_small", tileClickSmall);
    parameters.Set("tiles_clicked_large", tileClickBig);
    parameters.Set("score", score);
    parameters.Set("score_alltime_high", allTimeHighScore);
    Send("song_over", "LogSongFinished Success", true);
    // These follow-ups must come after the Send above, since each clears the shared set. They fire
    // once per finished song, however many stars were earned: 3 stars give one star_in, 0 give
    // none.
    if (numStar > 0) LogStarsIn(levelName);
    if (crown > 0) LogCrownIn(levelName);
}

void AnalyticsHelper::LogStarsIn(std::string_view songtitle) {
    parameters.Clear();
    parameters.Set("song_title", songtitle);
    Send("star_in", "LogStarsIn Success");
}

void AnalyticsHelper::LogCrownIn(std::string_view songtitle) {
    parameters.Clear();
    parameters.Set("song_title", songtitle);
    Send("crown_in", "LogCrownIn Success");
}

void AnalyticsHelper::LogSongContinue(std::string_view title, int attempCounter, float durationOfSongPlayed,
                                      int crown, int star) {
    parameters.Clear();
    parameters.Set("song_title", title);
    parameters.Set("song_continue_attempt_counter", attempCounter);
    parameters.Set("duration_of_song_played", durationOfSongPlayed);
    parameters.Set("stars_before", star);
    parameters.Set("crowns_before", crown);
    // Moves the starting point for the later finish report: started with 1 star, continued with 2
    // and finished with 3, the song reports stars_before 2.
    starsBefore = star;
    crownBefore = crown;
    Send("song_continue", "LogSongContinue Success");
}

void AnalyticsHelper::LogSongUnlocked(std::string_view title, std::string_view unlockMethod,
                                      int unlockAmount) {
    parameters.Clear();
    parameters.Set("song_title", title);
    parameters.Set("unlock_method", unlockMethod);
    parameters.Set("unlock_amount", unlockAmount);
    Send("song_unlocked", "LogSongUnlocked Success");
}

void AnalyticsHelper::LogTrySong(std::string_view songName) {
    parameters.Clear();
    parameters.Set("song_title", songName);
    Send("song_start_try", "");
}

// The source travels as its name, not its number, and count goes out under the key package.
// LogHeartIn uses the same layout.
void AnalyticsHelper::LogDiamondIn(SourceType type, int count, std::string_view sku) {
    parameters.Clear();
    parameters.Set("src", NameOf(type));
    parameters.Set("package", count);
    parameters.Set("skuid", sku);
    Send("diamond_in", "LogDiamondIn Success");
}

// The song the diamonds were spent on is reported as the sink.
void AnalyticsHelper::LogDiamondOut(std::string_view song, int amount) {
    parameters.Clear();
    parameters.Set("sink", song);
    parameters.Set("amount", amount);
    Send("diamond_out", "LogDiamondOut Success");
}

void AnalyticsHelper::LogHeartIn(SourceType type, int count, std::string_view sku) {
    parameters.Clear();
    parameters.Set("src", NameOf(type));
    parameters.Set("package", count);
    parameters.Set("skuid", sku);
    Send("heart_in", "LogHeartIn Success");
}

// Carries no amount, unlike LogDiamondOut.
void AnalyticsHelper::LogHeartOut(std::string_view song) {
    parameters.Clear();
    parameters.Set("sink", song);
    Send("heart_out", "LogHeartOut Success");
}

// The item is sent as Heart or Diamond; a value outside the enum would go out as Unknown.
void AnalyticsHelper::LogItemAcquired(EconomyType type, int quantity) {
    parameters.Clear();
    parameters.Set("item", NameOf(type));
    parameters.Set("quantity", quantity);
    Send("item_acquired", "LogItemAcquired Success");
}

void AnalyticsHelper::LogItemSpend(EconomyType type, int quantity) {
    parameters.Clear();
    parameters.Set("item", NameOf(type));
    parameters.Set("quantity", quantity);
    Send("item_acquired", "LogItemSpend Success");  // the dashboards read spending under this name too
}

void AnalyticsHelper::LogStoreOpen(ShopType shopType) {
    parameters.Clear();
    parameters.Set("shop_type", NameOf(shopType));
    Send("store_opened", "LogStoreOpen Success");
}

void AnalyticsHelper::LogStoreItemClick(int quantity, std::string_view productID) {
    parameters.Clear();
    parameters.Set("package", quantity);
    parameters.Set("productId", productID);
    Send("store_item_click", "LogStoreItemClick Success");
}

void AnalyticsHelper::LogRateUs(int starRated, bool popupclosed) {
    parameters.Clear();
    parameters.Set("stars_rated", starRated);
    parameters.Set("popup_closed", popupclosed);
    Send("rate_us", "LogRateUs Success");
}

void AnalyticsHelper::LogSpeedTableError() {
    parameters.Clear();
    Send("Error_SpeedTable", "Error_SpeedTable Success");
}

void AnalyticsHelper::LogFirstInteraction() {
    if (FIRST_INTERACTION_LOGGED) return;
    // Set before sending and static, so the one report is used up even when no service is set, and
    // a later helper does not send it again.
    FIRST_INTERACTION_LOGGED = true;
    parameters.Clear();
    Send("first_interaction", "LogFirstInteraction Success", false, Body::None);
}

// The counter reaches the mobile service only, because Body::None keeps the parameters from the
// backend.
void AnalyticsHelper::PlayerBeganTutorial(int impressionCounter) {
    parameters.Clear();
    parameters.Set("impression_counter", impressionCounter);
    Send("tutorial_start", "PlayerBeganTutorial Success", false, Body::None);
}

void AnalyticsHelper::PlayerTutorialStep(std::string_view page) {
    parameters.Clear();
    parameters.Set("screen_name", page);
    Send("tutorial_start", "PlayerTutorialStep Success");
}

void AnalyticsHelper::PlayerTutorialComplete() {
    parameters.Clear();
    Send("tutorial_complete", "PlayerBeganComplete Success", false, Body::None);
}

void AnalyticsHelper::LogSupportClick(std::string_view deviceIdentifier, std::string_view deviceName,
                                      std::string_view /*model: not reported*/, std::string_view os) {
    parameters.Clear();
    parameters.Set("deviceIdentifier", deviceIdentifier);
    parameters.Set("deviceName", deviceName);
    parameters.Set("os", os);
    Send("click_on_support", "LogSupportClick Success");
}

void AnalyticsHelper::LogShareClick(std::string_view medium) {
    parameters.Clear();
    parameters.Set("social_app_used", medium);
    Send("click_on_share", "");
}

namespace {
// Builds the name in one string, as a string_view has no operator to append another. The temporary
// lives until the end of the calling statement, so the view handed to SendToEngine stays valid
// throughout the call.
std::string Joined(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}
}  // namespace

// This and the reports down to LogAdExpired go through EngineEvent, which clears the set, stores
// the single parameter and checks the engine switch. They never pass through Send, so neither the
// backend nor the mobile service sees them.
void AnalyticsHelper::LogUnlockAchievement(std::string_view achievementID) {
    EngineEvent("Unlocked", "achievement", achievementID);
}
void AnalyticsHelper::LogClamiableAchievement(std::string_view achievementName) {
    EngineEvent("Achievement claimable", "Name of the achievement", achievementName);
}
void AnalyticsHelper::LogClaimedAchievement(std::string_view achievementName) {
    EngineEvent("Achievement claimed", "Name of the achievement", achievementName);
}
void AnalyticsHelper::LogClaimAchievement(std::string_view achievementID) {
    EngineEvent("Claimed", "achievement", achievementID);
}
// The index is sent as given, with no shift between counting from 0 and from 1.
void AnalyticsHelper::LogClaimDailyReward(int index) {
    EngineEvent("Daily reward", "Day", index);
}
void AnalyticsHelper::LogOpenScene(std::string_view sceneName) {
    EngineEvent("Open Scene", "Scene name", sceneName);
}
void AnalyticsHelper::LogClickItem(std::string_view itemID) {
    EngineEvent("Click", "item", itemID);
}
void AnalyticsHelper::LogLevelStarted(std::string_view levelName) {
    EngineEvent("Start Level", "Song name", levelName);
}
void AnalyticsHelper::LogBuyPremiumSong(std::string_view songName) {
    EngineEvent("Premium song purchase", "song_name", songName);
}
void AnalyticsHelper::LogAdExpired(std::string_view adID) {
    EngineEvent("AD Expired", "AD Expired", adID);
}

// Fills the set by hand because EngineEvent takes just one parameter, so it must also test the
// switch itself.
void AnalyticsHelper::LogBuyInGameItem(std::string_view itemType, int quantity, int price) {
    parameters.Clear();
    parameters.Set("Item Type", itemType);
    parameters.Set("Quantity", quantity);
    parameters.Set("Price", price);
    if (useEngineAnalytics) SendToEngine("Buy Ingame Item");
}

// The test's type becomes the parameter's name: a type of button_color with the value red sends
// one parameter, button_color = red.
void AnalyticsHelper::LogABTest(std::string_view eventType, std::string_view eventValue) {
    parameters.Clear();
    parameters.Set(eventType, eventValue);
    if (useEngineAnalytics) SendToEngine("AB TEST");
}

// The parameterless engine events are sent with an empty set, whatever the last report left in it.
void AnalyticsHelper::LogFullScreenAds(std::string_view state) {
    parameters.Clear();
    // The state is part of the event name rather than a parameter, so each state is a separate
    // event: shown gives "Ads full shown".
    if (useEngineAnalytics) SendToEngine(Joined("Ads full ", state));
}

void AnalyticsHelper::LogRewardedvideo(std::string_view state) {
    parameters.Clear();
    if (useEngineAnalytics) SendToEngine(Joined("Rewarded video ", state));
}

void AnalyticsHelper::LogFBLogin() {
    parameters.Clear();
    if (useEngineAnalytics) SendToEngine("FB login");
}

void AnalyticsHelper::LogGameStarted() {
    parameters.Clear();
    if (useEngineAnalytics) SendToEngine("game started");
}

// The caller's text is the whole event name, so each distinct text makes its own event.
void AnalyticsHelper::LogOnline(std::string_view logEvent) {
    parameters.Clear();
    if (useEngineAnalytics) SendToEngine(logEvent);
}

}  // namespace Vantu::Utils
