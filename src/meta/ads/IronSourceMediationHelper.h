#pragma once
// The game's one road to the advertisement mediation service: starts it with the app key (a setting of
// the game configuration) and the two ad units, loads the rewarded videos of our four placements and
// the interstitial, shows them, and mutes the game's music while an advertisement plays.
//
// A rewarded request keeps its callback until the service answers; a newer request replaces it, so only
// the latest caller hears the outcome, once. Without a connection a request does nothing at all (the
// callers show their own no-internet or no-ads popup first).
//
//   IronSourceMediationHelper::Instance().ShowContinueGameRewardedAD([this](bool ok) { ... });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MonoSingleton.h"
#include "platform/services/AdMediation.h"

namespace Platform {
class AudioSource;
}

namespace Vantu::Keyfall {

class IronSourceMediationHelper : public Platform::MonoSingleton<IronSourceMediationHelper>,
                                  private Platform::AdMediationListener {
public:
    static constexpr const char* PLACEMENT_CONTINUE_SONG = "muvra_android_continue_song";
    static constexpr const char* PLACEMENT_FREE_DIAMONDS = "muvra_android_get_free_diamonds";
    static constexpr const char* PLACEMENT_SURPRISE_GIFT = "muvra_android_surprise_gift";
    static constexpr const char* PLACEMENT_LOCKED_SONG = "muvra_android_play_lockedsong";

    // Eight hexadecimal characters, as the service registers applications.
    static bool IsValidAppKey(std::string_view key);

    // The app key from the game configuration ("adsAppKey"); empty before the configuration is loaded.
    std::string AppKey() const;

    // Once per process (a second call does nothing). Without a valid app key the service is not started
    // and no video is ever available.
    void Initialize();
    bool initialized() const { return initialized_; }

    void ShowContinueGameRewardedAD(std::function<void(bool)> onResult);
    void ShowGetFreeDiamondsRewardedAD(std::function<void(bool)> onResult);
    void ShowSurpriseGiftRewardedAD(std::function<void(bool)> onResult);
    void ShowAdforLockedSong(std::function<void(bool)> onResult);
    void ShowGameOverinterstitialAd();
    bool isVideoAvailable() const;

    // The voice found when the helper started; muted while an advertisement plays, with the music
    // group's voices and every voice playing when it starts.
    Platform::AudioSource* audioSource = nullptr;
    bool musicMuted() const { return musicMuted_; }
    // A request waits for the service's answer.
    bool hasPendingResult() const { return static_cast<bool>(_OnAdResult); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowRewarded(const char* placement, std::function<void(bool)> onResult);
    Platform::AdMediation& Service() const;
    void MuteMusic();
    void UnmuteMusic();
    void Answer(bool result);

    void OnRewardedVideoAdClosed() override;
    void OnRewardedVideoAvailabilityChanged(bool available) override;
    void OnRewardedVideoAdStarted() override;
    void OnRewardedVideoAdEnded() override;
    void OnRewardedVideoAdRewarded(const Platform::AdPlacement& placement) override;
    void OnRewardedVideoAdShowFailed(const Platform::AdError& error) override;
    void OnInterstitialAdReady() override;
    void OnInterstitialAdLoadFailed(const Platform::AdError& error) override;
    void OnInterstitialAdShowFailed(const Platform::AdError& error) override;
    void OnInterstitialAdOpened() override;
    void OnInterstitialAdClosed() override;

    std::function<void(bool)> _OnAdResult;
    std::shared_ptr<Platform::AdMediation> subscribed_;  // the service whose events we hear
    bool initialized_ = false;
    bool musicMuted_ = false;
    int pauseToken_ = 0;
    // The voices this helper muted (and only those are unmuted), each with its owner's token so a voice
    // destroyed meanwhile is left alone.
    struct MutedVoice {
        Platform::AudioSource* source;
        std::weak_ptr<const void> alive;
    };
    std::vector<MutedVoice> muted_;
    std::weak_ptr<const void> audioSourceAlive_;
};

}  // namespace Vantu::Keyfall
