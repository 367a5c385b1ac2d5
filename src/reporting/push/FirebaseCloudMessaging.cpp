/*
 * Brings up push messaging in a chain of callbacks: Awake asks the service to check its
 * dependencies, and only an Available answer creates the default app, attaches the message and
 * token handlers, subscribes and asks for permission. Incoming messages and task results end as
 * lines of log_, through DebugLog, which also refreshes the on-screen view. OnDestroy takes the
 * handlers off again, with hooked_ telling whether there are any.
 */
#include "reporting/push/FirebaseCloudMessaging.h"

#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

using namespace Platform;

namespace Vantu::Keyfall {

// One signal for all instances, so a listener can connect before any component exists; it does not
// fire when the dependency check fails.
Vantu::Framework::Events::Signal<> FirebaseCloudMessaging::OnFirebaseSdkIntialized;

PushMessaging& FirebaseCloudMessaging::service() const {
    return world().Service<PushMessagingSlot>().service();
}

void FirebaseCloudMessaging::Awake() {
    // The service's answers may come after this component is gone: they are guarded.
    service().CheckAndFixDependencies(Guard([this](DependencyStatus status) {
        dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            // The app has to exist before handlers are attached, and the signal comes last so that
            // its listeners find isFirebaseInitialized already true.
            service().CreateDefaultApp();
            InitializeFirebase();
            OnFirebaseSdkIntialized.Dispatch();
            DebugLog("FireBase Dependencies resolved");
        } else {
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       DependencyStatusName(status));
        }
    }));
}

void FirebaseCloudMessaging::InitializeFirebase() {
    // These two handlers are not wrapped in Guard like the one-off answers; "this" is the key by
    // which OnDestroy removes them.
    service().AddHandlers(
        this, [this](const PushMessage& m) { OnMessageReceived(m); },
        [this](const std::string& token) { OnTokenReceived(token); });
    hooked_ = true;
    service().Subscribe(topic,
                        Guard([this](const PushTask& task) { LogTaskCompletion(task, "SubscribeAsync"); }));
    DebugLog("Firebase Messaging Initialized");
    service().RequestPermission(
        Guard([this](const PushTask& task) { LogTaskCompletion(task, "RequestPermissionAsync"); }));
    // Set once the requests are sent, not when they are answered: the subscription or the
    // permission may still fail after this.
    isFirebaseInitialized = true;
}

void FirebaseCloudMessaging::OnDestroy() {
    if (hooked_) service().RemoveHandlers(this);
    hooked_ = false;
}

void FirebaseCloudMessaging::ToggleTokenOnInit() {
    bool enabled = !service().tokenRegistrationOnInitEnabled();
    service().SetTokenRegistrationOnInitEnabled(enabled);
    DebugLog(std::string("Set TokenRegistrationOnInitEnabled to ") + (enabled ? "True" : "False"));
}

void FirebaseCloudMessaging::OnMessageReceived(const PushMessage& message) {
    DebugLog("Received a new message");
    if (message.notification) {
        DebugLog("title: " + message.notification->title);
        DebugLog("body: " + message.notification->body);
        if (message.notification->androidChannelId)
            DebugLog("android channel_id: " + *message.notification->androidChannelId);
    }
    if (!message.from.empty()) DebugLog("from: " + message.from);
    if (!message.link.empty()) DebugLog("link: " + message.link);
    if (!message.data.empty()) {
        DebugLog("data:");
        for (const auto& [key, value] : message.data) DebugLog("  " + key + ": " + value);
    }
}

void FirebaseCloudMessaging::OnTokenReceived(const std::string&) {
    // The token identifies this device to anyone who can send to it: it stays with the service.
}

bool FirebaseCloudMessaging::LogTaskCompletion(const PushTask& task, std::string_view operation) {
    std::string op(operation);
    switch (task.state) {
        case PushTask::State::Canceled:
            DebugLog(op + " canceled.");
            return false;
        case PushTask::State::Faulted:
            DebugLog(op + " encounted an error.");
            for (const auto& e : task.errors) {
                // A service error with code 5 is written as "Error.5: " and its message; other
                // errors show the message alone.
                std::string code = e.fromService ? "Error." + std::to_string(e.code) + ": " : std::string();
                DebugLog(code + e.message);
            }
            return false;
        case PushTask::State::Completed:
            DebugLog(op + " completed");
            return true;
    }
    return false;
}

void FirebaseCloudMessaging::DebugLog(std::string_view line) {
    log_.DebugLog(line);
    // The line is already kept by now, so turning UIEnabled on later shows the earlier lines too,
    // at the next call.
    if (!UIEnabled) return;
    if (logView) logView->SetText(log_.text());
    if (logScroll) logScroll->SetVerticalNormalizedPosition(1);
}

}  // namespace Vantu::Keyfall
