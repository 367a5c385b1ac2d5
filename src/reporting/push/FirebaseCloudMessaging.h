#pragma once
// Registers the game with the push-message service when created: the service checks its dependencies,
// then the game subscribes to one topic and asks for permission to show notifications. What arrives is
// only written to the debug log (shown on screen while UIEnabled); the game does not act on it. The
// registration token stays with the service and is never logged.
#include <string>
#include <string_view>

#include "events/Signal.h"
#include "platform/core/Behaviour.h"
#include "platform/services/PushMessaging.h"
#include "reporting/ReportingSettings.h"
#include "reporting/push/PushDebugLog.h"

namespace Platform {
class Label;
class ScrollView;
}  // namespace Platform

namespace Vantu::Keyfall {

class FirebaseCloudMessaging : public Platform::Behaviour {
public:
    std::string topic = ReportingSettings::pushTopic;  // from the configuration
    bool isFirebaseInitialized = false;
    bool UIEnabled = true;
    Platform::DependencyStatus dependencyStatus = Platform::DependencyStatus::UnavailableOther;
    // Raised once the push service is ready.
    static Vantu::Framework::Events::Signal<> OnFirebaseSdkIntialized;

    // The on-screen view of the debug log, set by the scene (either may be missing).
    Platform::Label* logView = nullptr;
    Platform::ScrollView* logScroll = nullptr;

    void ToggleTokenOnInit();
    void DebugLog(std::string_view line);
    const std::string& logText() const { return log_.text(); }

    // Writes how a task of the service ended; true when it completed.
    bool LogTaskCompletion(const Platform::PushTask& task, std::string_view operation);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeFirebase();
    void OnMessageReceived(const Platform::PushMessage& message);
    void OnTokenReceived(const std::string& token);
    Platform::PushMessaging& service() const;

    PushDebugLog log_;
    bool hooked_ = false;
};

}  // namespace Vantu::Keyfall
