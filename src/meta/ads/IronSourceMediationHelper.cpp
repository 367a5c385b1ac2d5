/*
 * Carries the game's requests for advertisements to the mediation service and turns the service's
 * events back into answers and muting. Initialize must succeed before anything can be shown: it
 * keeps the service in subscribed_ and registers this object as its listener. A rewarded request
 * passes through ShowRewarded, which stores the callback in _OnAdResult; the reward event or the
 * lack of a video then releases it through Answer. Start and end events drive MuteMusic and
 * UnmuteMusic, which share the muted_ list. OnDestroy gives up the listener, the service and the
 * pause subscription.
 */
#include "meta/ads/IronSourceMediationHelper.h"

#include <cctype>

#include "core/game/GameManager.h"
#include "platform/Log.h"
#include "platform/app/AppEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/Reachability.h"

namespace Vantu::Keyfall {

using Platform::Log;

namespace {
constexpr const char* kLogPrefix = "RU-IronSourceMediationHelper :";
}  // namespace

bool IronSourceMediationHelper::IsValidAppKey(std::string_view key) {
    if (key.size() != 8) return false;
    // The cast matters: std::isxdigit is undefined for a negative char, which a byte outside ASCII
    // can be. "12ab34CD" passes, "12ab34G0" fails at the G.
    for (char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A missing manager and a missing configuration both give an empty key, which IsValidAppKey
// refuses by its length.
std::string IronSourceMediationHelper::AppKey() const {
    auto* manager = GameManager::InstanceOrNull();
    const GameConfigModel* config = manager ? manager->GameConfigs() : nullptr;
    return config ? config->adsAppKey : std::string();
}

// Prefers the instance taken by Initialize, so the calls reach the same service that holds our
// listener, whatever the slot gives later.
Platform::AdMediation& IronSourceMediationHelper::Service() const {
    if (subscribed_) return *subscribed_;
    return world().Service<Platform::AdMediationSlot>().service();
}

void IronSourceMediationHelper::Initialize() {
    if (initialized_) return;
    const std::string key = AppKey();
    if (!IsValidAppKey(key)) {
        // A key the service would refuse: better no advertisements than a service half started.
        Log::Error("The advertisement app key is not 8 hexadecimal characters; advertisements stay off");
        return;
    }
    // Set only after the key has passed, so a call made before the configuration is loaded can be
    // repeated later.
    initialized_ = true;
    subscribed_ = world().Service<Platform::AdMediationSlot>().shared();
    Platform::AdMediation& ads = *subscribed_;
    // Listening starts before Init, so events raised while the units start are not lost.
    ads.AddListener(this);
    ads.Init(key, Platform::AdMediation::UNIT_REWARDED_VIDEO);
    ads.Init(key, Platform::AdMediation::UNIT_INTERSTITIAL);
    ads.SetAdaptersDebug(true);
    ads.ValidateIntegration();
    ads.LoadInterstitial();
    for (const char* placement :
         {PLACEMENT_CONTINUE_SONG, PLACEMENT_FREE_DIAMONDS, PLACEMENT_SURPRISE_GIFT, PLACEMENT_LOCKED_SONG})
        ads.LoadRewardedVideo(placement);
    // The handler captures this, so OnDestroy must unsubscribe it with the token kept here.
    pauseToken_ = world().Service<Platform::AppEvents>().SubscribePause([this](bool paused) {
        if (subscribed_) subscribed_->OnApplicationPause(paused);
    });
}

void IronSourceMediationHelper::Start() {
    if (!audioSource) {
        audioSource = world().FindObjectOfType<Platform::AudioSource>(true);
        // The token is taken together with the raw pointer, which alone could not tell MuteMusic
        // that the source has been destroyed.
        if (audioSource) audioSourceAlive_ = audioSource->lifetime().Token();
    }
}

void IronSourceMediationHelper::OnDestroy() {
    // The listener goes first: after the reset there is no pointer left to remove it through.
    if (subscribed_) subscribed_->RemoveListener(this);
    subscribed_.reset();
    if (pauseToken_) world().Service<Platform::AppEvents>().UnsubscribePause(pauseToken_);
    pauseToken_ = 0;
    MonoSingleton::OnDestroy();
}

bool IronSourceMediationHelper::isVideoAvailable() const {
    // Testing initialized_ first keeps the service from being asked before it was started.
    return initialized_ && Service().IsRewardedVideoAvailable();
}

void IronSourceMediationHelper::ShowContinueGameRewardedAD(std::function<void(bool)> onResult) {
    ShowRewarded(PLACEMENT_CONTINUE_SONG, std::move(onResult));
}
void IronSourceMediationHelper::ShowGetFreeDiamondsRewardedAD(std::function<void(bool)> onResult) {
    ShowRewarded(PLACEMENT_FREE_DIAMONDS, std::move(onResult));
}
void IronSourceMediationHelper::ShowSurpriseGiftRewardedAD(std::function<void(bool)> onResult) {
    ShowRewarded(PLACEMENT_SURPRISE_GIFT, std::move(onResult));
}
void IronSourceMediationHelper::ShowAdforLockedSong(std::function<void(bool)> onResult) {
    ShowRewarded(PLACEMENT_LOCKED_SONG, std::move(onResult));
}

void IronSourceMediationHelper::ShowRewarded(const char* placement, std::function<void(bool)> onResult) {
    // Returns before the callback is stored: an offline request is dropped unanswered, and an
    // earlier one still waiting keeps its place. A caller that needs an answer must check the
    // connection itself.
    if (!Platform::Reachability::IsReachable()) return;
    // Stored before the video is shown, so an answer arriving during that call already finds it.
    _OnAdResult = std::move(onResult);
    if (isVideoAvailable()) {
        Service().ShowRewardedVideo(placement);
        return;
    }
    Log::Info(std::string(kLogPrefix) + "Rewardvideonotavailable");
    Answer(false);
}

// Each request is answered once: the callback is taken before it runs, so an answer arriving for a
// request already answered (or replaced) reaches nobody.
void IronSourceMediationHelper::Answer(bool result) {
    auto callback = std::move(_OnAdResult);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    // hasPendingResult is then false while the callback runs, and a new request made inside it is
    // not wiped afterwards.
    _OnAdResult = nullptr;
    if (callback) callback(result);
}

void IronSourceMediationHelper::ShowGameOverinterstitialAd() {
    if (!Platform::Reachability::IsReachable()) return;
    Log::Info(std::string(kLogPrefix) + "ShowInterstitial()");
    if (initialized_ && Service().IsInterstitialReady())
        Service().ShowInterstitial();
    else
        Log::Info(std::string(kLogPrefix) + "Interstitialnotavailable");
}

// The voice found at start, every voice of the game's music group (the run's song plays there, made
// long after this helper started) and whatever else is playing now (the menu music): the player hears
// the advertisement alone.
void IronSourceMediationHelper::MuteMusic() {
    Log::Info("Music Muted");
    // A second start event before the unmute changes nothing; the voices muted by the first stay
    // listed.
    if (musicMuted_) return;
    musicMuted_ = true;
    // The source found at start may be gone by now, so an expired token leads to a new search
    // before the pointer is compared below.
    if (!audioSource || audioSourceAlive_.expired()) {
        audioSource = world().FindObjectOfType<Platform::AudioSource>(true);
        audioSourceAlive_ = audioSource ? audioSource->lifetime().Token() : std::weak_ptr<const void>();
    }
    std::vector<Platform::AudioSource*> voices;
    world().FindObjectsOfType(voices, true);
    Platform::AudioMixerGroup* music = &world().Service<Platform::AudioSystem>().MusicGroup();
    for (Platform::AudioSource* voice : voices) {
        // One of three reasons is enough to mute a voice: it is audioSource, it belongs to the
        // music group, or it is playing. A stopped voice of the music group is thus muted too,
        // while a stopped one outside it is passed over.
        if (voice != audioSource && voice->outputAudioMixerGroup() != music && !voice->isPlaying()) continue;
        if (voice->mute()) continue;  // the player's own choice stays as it is
        voice->SetMute(true);
        muted_.push_back({voice, voice->lifetime().Token()});
    }
}

void IronSourceMediationHelper::UnmuteMusic() {
    Log::Info("Music UnMuted");
    musicMuted_ = false;
    // The token is checked before the pointer is used, as a voice may be destroyed while the
    // advertisement plays.
    for (const MutedVoice& v : muted_)
        if (!v.alive.expired()) v.source->SetMute(false);
    muted_.clear();
}

void IronSourceMediationHelper::OnRewardedVideoAdClosed() {
    // A video closed before its end raises no "ended": the music must not stay silent after it.
    if (musicMuted_) UnmuteMusic();
}

void IronSourceMediationHelper::OnRewardedVideoAvailabilityChanged(bool available) {
    Log::Info(std::string(kLogPrefix) + "RewardedVideoAvailabilityChanged " + (available ? "true" : "false"));
}

void IronSourceMediationHelper::OnRewardedVideoAdStarted() {
    MuteMusic();
}

void IronSourceMediationHelper::OnRewardedVideoAdEnded() {
    UnmuteMusic();
}

// The reward event alone answers true; the end or the close of a video only brings the sound back.
void IronSourceMediationHelper::OnRewardedVideoAdRewarded(const Platform::AdPlacement& placement) {
    Log::Info(std::string(kLogPrefix) + "Rewarded " + placement.placementName);
    Answer(true);
}

void IronSourceMediationHelper::OnRewardedVideoAdShowFailed(const Platform::AdError& error) {
    UnmuteMusic();
    Log::Info("-------------->>> " + error.ToString() + "    " + std::to_string(error.code) + "    " +
              error.description);
}

void IronSourceMediationHelper::OnInterstitialAdReady() {
    Log::Info(std::string(kLogPrefix) + "InterstitialAdReady");
}

void IronSourceMediationHelper::OnInterstitialAdLoadFailed(const Platform::AdError& error) {
    Log::Info(std::string(kLogPrefix) + "InterstitialAdLoadFailed " + error.ToString());
}

// A failed show may come without an opened event; muted_ is then empty and unmuting touches no
// voice.
void IronSourceMediationHelper::OnInterstitialAdShowFailed(const Platform::AdError& error) {
    UnmuteMusic();
    Log::Info(std::string(kLogPrefix) + "InterstitialAdShowFailed " + error.ToString());
}

void IronSourceMediationHelper::OnInterstitialAdOpened() {
    MuteMusic();
}

void IronSourceMediationHelper::OnInterstitialAdClosed() {
    UnmuteMusic();
    // Initialize loads one interstitial; this asks for the next, so that a later game over can
    // find one ready.
    Service().LoadInterstitial();
}

}  // namespace Vantu::Keyfall
