#pragma once
// The push-message service on this machine: its dependencies are always there, registrations
// (the app, topics, the permission, a token handed to the game) are written to the log, and test
// messages are delivered to the hooked handlers on the caller's thread, which is the main thread.
// Subscriptions and the permission answer on the next frame, in the World's animation step, as a
// service on the network would. The registration token is made here and never written anywhere.
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/PushMessaging.h"

namespace Platform {

class EmbeddedPushService : public PushMessaging, public FrameSystem {
public:
    explicit EmbeddedPushService(World& world);
    ~EmbeddedPushService() override;
    EmbeddedPushService(const EmbeddedPushService&) = delete;
    EmbeddedPushService& operator=(const EmbeddedPushService&) = delete;
    void Tick(World& world) override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void CreateDefaultApp() override;
    void AddHandlers(const void* owner, MessageHandler onMessage, TokenHandler onToken) override;
    void RemoveHandlers(const void* owner) override;
    void Subscribe(const std::string& topic, TaskDone done) override;
    void RequestPermission(TaskDone done) override;
    bool tokenRegistrationOnInitEnabled() const override { return tokenOnInit_; }
    void SetTokenRegistrationOnInitEnabled(bool enabled) override { tokenOnInit_ = enabled; }

    // Hands a message to every hooked handler, as if it had arrived; the number of handlers reached.
    int Deliver(const PushMessage& message);

    const std::vector<std::string>& topics() const { return topics_; }
    bool permissionAsked() const { return permissionAsked_; }
    int handlerCount() const { return static_cast<int>(handlers_.size()); }
    const std::string& token() const { return token_; }

private:
    struct Hook {
        const void* owner;
        MessageHandler onMessage;
        TokenHandler onToken;
    };
    struct Answer {
        TaskDone done;
        PushTask task;
    };
    World& world_;
    std::vector<Answer> answers_;
    std::vector<Hook> handlers_;
    std::vector<std::string> topics_;
    std::string token_;
    bool tokenOnInit_ = true;
    bool appCreated_ = false;
    bool permissionAsked_ = false;
};

}  // namespace Platform
