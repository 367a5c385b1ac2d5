/*
 * Keeps a set of remote settings as shared text values and refreshes them from the remote service.
 * The signal that the Firebase SDK is ready starts a fetch, whose result arrives in FetchComplete;
 * there the new values are activated and copied over the current ones. A failed or pending fetch
 * changes no setting. ParseWholeNumber turns such a text into a number, with a fallback for bad
 * input.
 */
#include "core/services/FirebaseRemoteConfig.h"

#include <charconv>
#include <cstdio>

#include "platform/Log.h"
#include "platform/net/Reachability.h"
#include "reporting/push/FirebaseCloudMessaging.h"

namespace Vantu::Framework::PlatformServices {

using Platform::Log;
using Platform::RemoteSettings;

void FirebaseRemoteConfig::OnEnable() {
    Keyfall::FirebaseCloudMessaging::OnFirebaseSdkIntialized.Connect(
        &FirebaseRemoteConfig::InitilizeFirebaseRemoteConfig);
}

// Must name the same function as OnEnable, as that is how the connection to remove is found.
void FirebaseRemoteConfig::OnDisable() {
    Keyfall::FirebaseCloudMessaging::OnFirebaseSdkIntialized.Disconnect(
        &FirebaseRemoteConfig::InitilizeFirebaseRemoteConfig);
}

// Covers the same seven settings that FetchComplete reads, and overwrites fetched values as well.
// A setting added to one list belongs in the other.
void FirebaseRemoteConfig::ResetToDefaults() {
    shandarPercentage = "20";
    sabashPercentage = "50";
    gazabPercentage = "100";
    SurpriseGiftPositions = "6~";
    SurpriseGiftConfig = "6`H~";
    AdFrequencyforlockedsong = "3";
    fbLoginReward = "25";
}

void FirebaseRemoteConfig::InitilizeFirebaseRemoteConfig() {
    Log::Info("Fetching data...");
    RemoteSettings* service = RemoteSettings::Current();
    if (!service) {
        // With no service the result handler still runs, on a default result, so this path ends in
        // the same place as a real fetch.
        FetchComplete({});
        return;
    }
    service->Fetch(0, &FirebaseRemoteConfig::FetchComplete);
}

void FirebaseRemoteConfig::FetchComplete(const RemoteSettings::FetchResult& task) {
    using State = RemoteSettings::FetchState;
    using Status = RemoteSettings::LastFetchStatus;
    // The state affects just this log line; what happens to the settings is decided by the status
    // below.
    if (task.state == State::Canceled)
        Log::Info("Fetch canceled.");
    else if (task.state == State::Failed)
        Log::Info("Fetch encountered an error.");
    else
        Log::Info("Fetch completed successfully!");

    RemoteSettings* service = RemoteSettings::Current();
    switch (task.status) {
        case Status::Success: {
            if (!service) return;
            service->Activate();
            char stamp[64];
            // Prints the time without fraction or exponent, rounded to a whole number: 1234.6
            // becomes 1235.
            std::snprintf(stamp, sizeof stamp, "%.0f", task.fetchTime);
            Log::Info(std::string("Remote data loaded and ready (last fetch time ") + stamp + ").");
            service->Activate();
            service->Fetch(-1, {});
            // When the network is unreachable the copy is skipped, and the settings keep their
            // earlier values even though the fetch succeeded.
            if (Platform::Reachability::IsReachable()) {
                Log::Info("Network is Available");
                // A key the service does not hold leaves its setting as it was.
                struct Key {
                    const char* name;
                    // Points at the shared setting itself, so reading a key in the loop below
                    // writes straight into it.
                    std::string* field;
                };
                const Key keys[] = {{"ShandarPercentage", &shandarPercentage},
                                    {"SabashPercentage", &sabashPercentage},
                                    {"GazabPercentage", &gazabPercentage},
                                    {"SurpriseGiftPositions", &SurpriseGiftPositions},
                                    {"SurpriseGiftConfig", &SurpriseGiftConfig},
                                    {"AdFrequencyforlockedsong", &AdFrequencyforlockedsong},
                                    {"fbLoginReward", &fbLoginReward}};
                for (const auto& key : keys) service->GetValue(key.name, *key.field);
            } else {
                Log::Info("Network is not Available");
            }
            break;
        }
        case Status::Failure:
            // The throttle end time is read only in this branch, where the result says that
            // throttling was the cause.
            if (task.throttled) {
                char until[64];
                std::snprintf(until, sizeof until, "%.0f", task.throttledUntil);
                Log::Info(std::string("Fetch throttled until ") + until);
            } else {
                Log::Info("Fetch failed for unknown reason");
            }
            break;
        case Status::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
    }
}

// Accepts the whole text or nothing: "20" gives 20 and "-5" gives -5, while "20%", " 20", "+20",
// "3.5" and an empty text log a warning and give the fallback. `what` serves only to name the
// setting in that warning.
int FirebaseRemoteConfig::ParseWholeNumber(const std::string& text, int fallback, const char* what) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error code catches text with no leading number and values too large for an int. The end
    // check catches leftovers: "20%" parses as 20 but stops at the percent sign.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        Log::Warning(std::string("The remote setting ") + what + " is not a whole number: \"" + text + "\"");
        return fallback;
    }
    return value;
}

}  // namespace Vantu::Framework::PlatformServices
