#pragma once
// A handful of remote settings, fetched as text from the remote-settings service once the push-message
// SDK is ready. The built-in defaults hold until a fetch succeeds. A component: while its object is
// enabled it listens for the SDK's readiness.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/services/SocialLogin.h"

namespace Vantu::Framework::PlatformServices {

class FirebaseRemoteConfig : public Platform::Behaviour {
public:
    static inline std::string shandarPercentage = "20";
    static inline std::string sabashPercentage = "50";
    static inline std::string gazabPercentage = "100";
    static inline std::string SurpriseGiftPositions = "6~";
    static inline std::string SurpriseGiftConfig = "6`H~";
    static inline std::string AdFrequencyforlockedsong = "3";
    static inline std::string fbLoginReward = "25";

    static void InitilizeFirebaseRemoteConfig();
    static void FetchDataAsync() { InitilizeFirebaseRemoteConfig(); }
    static void FetchComplete(const Platform::RemoteSettings::FetchResult& task);

    // Back to the built-in defaults (a new launch).
    static void ResetToDefaults();
    // A setting that should hold a whole number; `fallback` (and a warning) when it does not.
    static int ParseWholeNumber(const std::string& text, int fallback, const char* what);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vantu::Framework::PlatformServices
