#pragma once
// The advertisement mediation service: one SDK in front of the ad networks, showing rewarded videos and
// full-screen interstitials. The game starts it with its app key and the ad units it uses, asks it to
// load, asks whether something is ready and shows it; everything else arrives as events, on the main
// thread, in a later frame. A World reaches it as a World service (world.Service<AdMediationSlot>());
// until a backend installs its own, nothing is ever available.
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class World;

struct AdError {
    int code = 0;
    std::string description;
    // "code: description", for logs.
    std::string ToString() const;
};

// The reward the service grants for a rewarded video watched to the end.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

// What the service raises. Every method has an empty default, so a listener takes only what it needs.
class AdMediationListener {
public:
    virtual ~AdMediationListener() = default;
    virtual void OnRewardedVideoAdOpened() {}
    virtual void OnRewardedVideoAdClosed() {}
    virtual void OnRewardedVideoAvailabilityChanged(bool /*available*/) {}
    virtual void OnRewardedVideoAdStarted() {}
    virtual void OnRewardedVideoAdEnded() {}
    virtual void OnRewardedVideoAdRewarded(const AdPlacement& /*placement*/) {}
    virtual void OnRewardedVideoAdShowFailed(const AdError& /*error*/) {}
    virtual void OnInterstitialAdReady() {}
    virtual void OnInterstitialAdLoadFailed(const AdError& /*error*/) {}
    virtual void OnInterstitialAdShowSucceeded() {}
    virtual void OnInterstitialAdShowFailed(const AdError& /*error*/) {}
    virtual void OnInterstitialAdClicked() {}
    virtual void OnInterstitialAdOpened() {}
    virtual void OnInterstitialAdClosed() {}
};

class AdMediation {
public:
    static constexpr const char* UNIT_REWARDED_VIDEO = "rewardedvideo";
    static constexpr const char* UNIT_INTERSTITIAL = "interstitial";

    virtual ~AdMediation() = default;

    // Starts the service for one ad unit; called once per unit.
    virtual void Init(const std::string& appKey, const std::string& adUnit) = 0;
    virtual void SetAdaptersDebug(bool enabled) = 0;
    // Writes to the log whether the networks' adapters are set up.
    virtual void ValidateIntegration() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded videos are loaded per demand-only instance and shown by placement name.
    virtual void LoadRewardedVideo(const std::string& instanceId) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    virtual void OnApplicationPause(bool paused) = 0;

    // A listener is held until removed; adding one twice keeps one.
    void AddListener(AdMediationListener* listener);
    void RemoveListener(AdMediationListener* listener);

protected:
    // Calls `event` on every listener, in the order they were added; a listener removed by an earlier
    // one is skipped.
    template <class F>
    void Raise(F event) {
        const auto snapshot = listeners_;
        for (AdMediationListener* l : snapshot)
            if (IsListening(l)) event(*l);
    }

private:
    bool IsListening(const AdMediationListener* listener) const;
    std::vector<AdMediationListener*> listeners_;
};

class AdMediationSlot {
public:
    explicit AdMediationSlot(World&);
    AdMediation& service() const { return *service_; }
    // For a holder that must keep the service alive as long as it listens.
    std::shared_ptr<AdMediation> shared() const { return service_; }
    // A null service keeps the one installed.
    void Install(std::shared_ptr<AdMediation> service);

private:
    std::shared_ptr<AdMediation> service_;
};

}  // namespace Platform
