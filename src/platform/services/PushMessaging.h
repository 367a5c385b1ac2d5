#pragma once
// The push-message service: its dependency check, topic subscription, the permission to show
// notifications, and the messages and registration tokens it hands to the game. A World reaches it as
// a World service (world.Service<PushMessagingSlot>()); until a backend installs one, the check reports
// the service unavailable. Completions of Subscribe and RequestPermission arrive on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ServiceDependencies.h"

namespace Platform {

class World;

// The dependency check answers with the mobile services' own status (DependencyStatus).

struct PushTaskError {
    bool fromService = false;  // the service's own error, which carries a code
    int code = 0;
    std::string message;
};

struct PushTask {
    enum class State { Completed, Canceled, Faulted };
    State state = State::Completed;
    std::vector<PushTaskError> errors;  // the inner errors of a faulted task
};

struct PushNotification {
    std::string title;
    std::string body;
    std::optional<std::string> androidChannelId;  // set when the message has Android parameters
};

struct PushMessage {
    std::optional<PushNotification> notification;
    std::string from;
    std::string link;
    std::vector<std::pair<std::string, std::string>> data;  // in the order sent
};

class PushMessaging {
public:
    using MessageHandler = std::function<void(const PushMessage&)>;
    using TokenHandler = std::function<void(const std::string& token)>;
    using TaskDone = std::function<void(const PushTask&)>;
    virtual ~PushMessaging() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void CreateDefaultApp() = 0;
    // Handlers are kept by their owner, which unhooks its own.
    virtual void AddHandlers(const void* owner, MessageHandler onMessage, TokenHandler onToken) = 0;
    virtual void RemoveHandlers(const void* owner) = 0;
    virtual void Subscribe(const std::string& topic, TaskDone done) = 0;
    virtual void RequestPermission(TaskDone done) = 0;
    virtual bool tokenRegistrationOnInitEnabled() const = 0;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
};

class PushMessagingSlot {
public:
    explicit PushMessagingSlot(World&);
    PushMessaging& service() const { return *service_; }
    // A null service keeps the one installed.
    void Install(std::shared_ptr<PushMessaging> service);

private:
    std::shared_ptr<PushMessaging> service_;
};

}  // namespace Platform
