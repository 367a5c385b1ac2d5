#include "backends/local/EmbeddedPushService.h"

#include <algorithm>
#include <random>

#include "platform/Log.h"

namespace Platform {

EmbeddedPushService::EmbeddedPushService(World& world) : world_(world) {
    world_.AddSystem(this);
}

EmbeddedPushService::~EmbeddedPushService() {
    world_.RemoveSystem(this);
}

void EmbeddedPushService::Tick(World&) {
    // An answer may ask for another; that one waits for the next frame.
    std::vector<Answer> due = std::move(answers_);
    answers_.clear();
    for (auto& a : due)
        if (a.done) a.done(a.task);
}

void EmbeddedPushService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (done) done(DependencyStatus::Available);
}

void EmbeddedPushService::CreateDefaultApp() {
    if (!appCreated_) Log::Info("Push service: app registered");
    appCreated_ = true;
}

void EmbeddedPushService::AddHandlers(const void* owner, MessageHandler onMessage, TokenHandler onToken) {
    RemoveHandlers(owner);
    handlers_.push_back({owner, std::move(onMessage), std::move(onToken)});
    if (!tokenOnInit_) return;
    if (token_.empty()) {
        std::random_device device;
        static constexpr char kHex[] = "0123456789abcdef";
        for (int i = 0; i < 64; ++i) token_ += kHex[device() & 0xf];
    }
    // That a token was issued is worth a line; the token itself is not.
    Log::Info("Push service: registration token issued");
    if (handlers_.back().onToken) handlers_.back().onToken(token_);
}

void EmbeddedPushService::RemoveHandlers(const void* owner) {
    std::erase_if(handlers_, [owner](const Hook& h) { return h.owner == owner; });
}

void EmbeddedPushService::Subscribe(const std::string& topic, TaskDone done) {
    if (std::find(topics_.begin(), topics_.end(), topic) == topics_.end()) topics_.push_back(topic);
    Log::Info("Push service: subscribed to topic " + topic);
    answers_.push_back({std::move(done), {PushTask::State::Completed, {}}});
}

void EmbeddedPushService::RequestPermission(TaskDone done) {
    permissionAsked_ = true;
    Log::Info("Push service: permission to show notifications granted");
    answers_.push_back({std::move(done), {PushTask::State::Completed, {}}});
}

int EmbeddedPushService::Deliver(const PushMessage& message) {
    // A handler may unhook itself or another while the message goes round: each owner is looked up
    // again before it is called, so one unhooked meanwhile is not reached.
    std::vector<const void*> owners;
    for (const Hook& h : handlers_) owners.push_back(h.owner);
    int reached = 0;
    for (const void* owner : owners) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [owner](const Hook& h) { return h.owner == owner; });
        if (it == handlers_.end() || !it->onMessage) continue;
        MessageHandler handler = it->onMessage;
        handler(message);
        ++reached;
    }
    return reached;
}

}  // namespace Platform
