/*
 * Keeps the list of listeners that Raise walks, and gives each new slot a service that does
 * nothing, so service() has an object to return before a backend is installed.
 */
#include "platform/services/AdMediation.h"

#include <algorithm>

#include "platform/Log.h"

namespace Platform {
namespace {

// No service on this device: nothing loads and nothing is ever ready.
class NoAdMediation : public AdMediation {
public:
    void Init(const std::string&, const std::string& adUnit) override {
        Log::Info("No advertisement service for the unit " + adUnit);
    }
    void SetAdaptersDebug(bool) override {}
    void ValidateIntegration() override { Log::Info("No advertisement service to validate"); }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void LoadRewardedVideo(const std::string&) override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(const std::string&) override {}
    void OnApplicationPause(bool) override {}
};

}  // namespace

std::string AdError::ToString() const {
    return std::to_string(code) + ": " + description;
}

void AdMediation::AddListener(AdMediationListener* listener) {
    // Dropping null here lets Raise dereference each entry unchecked. Adding A, B, A leaves A, B,
    // so A hears each event once.
    if (listener && !IsListening(listener)) listeners_.push_back(listener);
}

void AdMediation::RemoveListener(AdMediationListener* listener) {
    // The list does not own its listeners, so one must be removed before it is destroyed. Removing
    // an unknown one changes nothing.
    std::erase(listeners_, listener);
}

bool AdMediation::IsListening(const AdMediationListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

AdMediationSlot::AdMediationSlot(World&) : service_(std::make_shared<NoAdMediation>()) {}

void AdMediationSlot::Install(std::shared_ptr<AdMediation> service) {
    // Listeners belong to the service object, so those added to the old one are not carried over.
    if (service) service_ = std::move(service);
}

}  // namespace Platform
