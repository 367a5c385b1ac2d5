/*
 * Plays the part of an advertisement service by queueing its events on answers_ and raising them
 * to the listeners on later frames. Loads fill interstitialReady_ and loadedVideos_; a show sets
 * showRequested_, and the queued answer clears it and either opens a panel or raises a failure.
 * From then on the panel drives the flow through OnPanelFinished, OnPanelClicked and
 * OnPanelClosed. A non-null panel_ means something is showing, which makes both kinds unavailable.
 */
#include "backends/local/LocalAdMediation.h"

#include <cstdlib>

#include "backends/local/LocalAdPanel.h"
#include "platform/Log.h"
#include "platform/core/World.h"

namespace Platform {

namespace {
const AdError kNoAds{LocalAdMediation::NO_ADS_CODE, "No ads to show"};
const AdError kShowFailed{LocalAdMediation::SHOW_FAILED_CODE, "The advertisement failed to play"};
}  // namespace

LocalAdMediation::LocalAdMediation(World& world)
    : world_(world), answers_(world), mode_(ModeFromEnvironment()) {}

LocalAdMediation::~LocalAdMediation() {
    if (panel_) {
        // The panel's pointer back is cleared before it is destroyed, so it cannot reach this
        // object through owner_ afterwards.
        panel_->owner_ = nullptr;
        if (!panel_->gameObject().isDestroyed()) world_.Destroy(&panel_->gameObject());
    }
}

bool LocalAdMediation::ParseMode(std::string_view text, Mode& mode) {
    if (text == "available") return mode = Mode::Available, true;
    if (text == "unavailable") return mode = Mode::Unavailable, true;
    if (text == "fail") return mode = Mode::FailToShow, true;
    return false;
}

LocalAdMediation::Mode LocalAdMediation::ModeFromEnvironment() {
    Mode mode = Mode::Available;
    if (const char* value = std::getenv(MODE_VARIABLE); value && !ParseMode(value, mode))
        Log::Warning(std::string(MODE_VARIABLE) +
                     " is not available, unavailable or fail: advertisements play");
    return mode;
}

// Compares availability before and after, so listeners hear only of a real change: going from
// Available to FailToShow raises nothing, since both offer videos. Unavailable also drops a loaded
// interstitial, and switching back does not restore it; it must be loaded again.
void LocalAdMediation::SetMode(Mode mode) {
    if (mode == mode_) return;
    const bool wasAvailable = IsRewardedVideoAvailable();
    mode_ = mode;
    if (mode_ == Mode::Unavailable) interstitialReady_ = false;
    const bool available = IsRewardedVideoAvailable();
    if (available != wasAvailable)
        answers_.Later([this, available] {
            Raise([available](AdMediationListener& l) { l.OnRewardedVideoAvailabilityChanged(available); });
        });
}

// Called once for each unit: the units add up, while the key of the latest call is kept. Without a
// key the unit stays out of units_, so its loads are ignored.
void LocalAdMediation::Init(const std::string& appKey, const std::string& adUnit) {
    if (appKey.empty()) {
        Log::Error("Advertisements: no app key, the unit " + adUnit + " is not started");
        return;
    }
    appKey_ = appKey;
    units_.insert(adUnit);
}

void LocalAdMediation::ValidateIntegration() {
    Log::Info(std::string("Advertisements: the embedded service is integrated (units: ") +
              (unitStarted(UNIT_REWARDED_VIDEO) ? "rewardedvideo " : "") +
              (unitStarted(UNIT_INTERSTITIAL) ? "interstitial" : "") + ")");
}

// A call while one is loading or ready is dropped without an event. The mode is read when the
// answer runs, not here: a load asked in frame 10 answers in frame 12 and fails if the mode became
// Unavailable in between.
void LocalAdMediation::LoadInterstitial() {
    if (!unitStarted(UNIT_INTERSTITIAL) || interstitialReady_ || interstitialLoading_) return;
    interstitialLoading_ = true;
    answers_.Later(
        [this] {
            interstitialLoading_ = false;
            if (mode_ == Mode::Unavailable) {
                Raise([](AdMediationListener& l) { l.OnInterstitialAdLoadFailed(kNoAds); });
                return;
            }
            interstitialReady_ = true;
            Raise([](AdMediationListener& l) { l.OnInterstitialAdReady(); });
        },
        2);
}

bool LocalAdMediation::IsInterstitialReady() const {
    // showRequested_ is shared by both kinds, so an interstitial is not ready while a rewarded
    // video is about to open.
    return interstitialReady_ && !showing() && !showRequested_;
}

void LocalAdMediation::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        answers_.Later(
            [this] { Raise([](AdMediationListener& l) { l.OnInterstitialAdShowFailed(kNoAds); }); });
        return;
    }
    interstitialReady_ = false;  // one load, one show
    showRequested_ = true;
    answers_.Later([this] {
        showRequested_ = false;
        // The load was already spent when the show was asked, so a failed show needs a new
        // LoadInterstitial as well.
        if (mode_ == Mode::FailToShow) {
            Raise([](AdMediationListener& l) { l.OnInterstitialAdShowFailed(kShowFailed); });
            return;
        }
        // The panel opens before the events, so a listener that asks showing() during them gets
        // true.
        Open(false, UNIT_INTERSTITIAL);
        Raise([](AdMediationListener& l) { l.OnInterstitialAdOpened(); });
        Raise([](AdMediationListener& l) { l.OnInterstitialAdShowSucceeded(); });
    });
}

// Instance ids are only collected: one is enough to make videos available, and a show does not use
// it up. An event follows only when this call turns availability on; ids loaded while the mode is
// Unavailable count once SetMode leaves it.
void LocalAdMediation::LoadRewardedVideo(const std::string& instanceId) {
    if (!unitStarted(UNIT_REWARDED_VIDEO)) return;
    const bool wasAvailable = IsRewardedVideoAvailable();
    loadedVideos_.insert(instanceId);
    if (!wasAvailable && IsRewardedVideoAvailable())
        answers_.Later(
            [this] {
                Raise([this](AdMediationListener& l) {
                    // Asked again here, because the mode or a panel may have changed it during the
                    // two frames.
                    l.OnRewardedVideoAvailabilityChanged(IsRewardedVideoAvailable());
                });
            },
            2);
}

bool LocalAdMediation::IsRewardedVideoAvailable() const {
    // Still available between the show and the video opening, as a service's answer is until then.
    return unitStarted(UNIT_REWARDED_VIDEO) && mode_ != Mode::Unavailable && !loadedVideos_.empty() &&
           !showing();
}

void LocalAdMediation::ShowRewardedVideo(const std::string& placementName) {
    if (showRequested_) {
        // Asked again before the first video opened: one video plays.
        Log::Info("Advertisements: a video is already opening; " + placementName + " is not shown again");
        return;
    }
    if (!IsRewardedVideoAvailable()) {
        answers_.Later(
            [this] { Raise([](AdMediationListener& l) { l.OnRewardedVideoAdShowFailed(kNoAds); }); });
        return;
    }
    showRequested_ = true;
    answers_.Later([this, placementName] {
        showRequested_ = false;
        if (mode_ == Mode::FailToShow) {
            Raise([](AdMediationListener& l) { l.OnRewardedVideoAdShowFailed(kShowFailed); });
            return;
        }
        Open(true, placementName);
        Raise([](AdMediationListener& l) { l.OnRewardedVideoAdOpened(); });
        Raise([](AdMediationListener& l) { l.OnRewardedVideoAvailabilityChanged(false); });
        Raise([](AdMediationListener& l) { l.OnRewardedVideoAdStarted(); });
    });
}

void LocalAdMediation::Open(bool rewarded, const std::string& placement) {
    // Counts opened panels, so shows that failed are left out.
    ++shown_;
    panel_ = &LocalAdPanel::Show(world_, *this, rewarded, rewarded ? rewardedSeconds : interstitialSeconds,
                                 placement);
}

void LocalAdMediation::OnApplicationPause(bool paused) {
    paused_ = paused;
}

void LocalAdMediation::OnPanelFinished(bool rewarded) {
    if (!rewarded) {
        // An interstitial has nothing to earn: it closes when it has played.
        if (panel_) panel_->Close();
        return;
    }
    // The placement is read before either event, because OnPanelClosed clears panel_. The reward
    // is raised here, at the end of play, so a video closed early raises closed without it.
    const AdPlacement placement{panel_ ? panel_->placement() : std::string(), "Reward", 1};
    Raise([](AdMediationListener& l) { l.OnRewardedVideoAdEnded(); });
    Raise([&placement](AdMediationListener& l) { l.OnRewardedVideoAdRewarded(placement); });
}

void LocalAdMediation::OnPanelClosed() {
    // The kind is read before panel_ is cleared, and panel_ is cleared before the events, so a
    // listener can ask for the next show from within closed.
    const bool rewarded = panel_ && panel_->rewarded();
    panel_ = nullptr;
    if (rewarded) {
        Raise([](AdMediationListener& l) { l.OnRewardedVideoAdClosed(); });
        // The next video is ready a moment later, as a service loads its next one.
        if (IsRewardedVideoAvailable())
            answers_.Later(
                [this] {
                    // Read at the time of the event: if the panel closes in frame 50 and a
                    // listener asks for another video at once, that one opens in frame 51, and
                    // this answer in frame 52 reports false.
                    const bool available = IsRewardedVideoAvailable();
                    Raise([available](AdMediationListener& l) {
                        l.OnRewardedVideoAvailabilityChanged(available);
                    });
                },
                2);
    } else {
        Raise([](AdMediationListener& l) { l.OnInterstitialAdClosed(); });
    }
}

void LocalAdMediation::OnPanelClicked() {
    // A click on a rewarded video raises no event.
    if (panel_ && !panel_->rewarded()) Raise([](AdMediationListener& l) { l.OnInterstitialAdClicked(); });
}

}  // namespace Platform
