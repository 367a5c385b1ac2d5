/*
 * Answers push-message calls until a backend is installed. Completions run inside the call itself,
 * so a caller waiting for one still goes on; handlers are dropped, since no message or token
 * arrives.
 */
#include "platform/services/PushMessaging.h"

namespace Platform {
namespace {

class NoPushMessaging : public PushMessaging {
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        // An empty std::function throws when called, hence the test.
        if (done) done(DependencyStatus::UnavailableOther);
    }
    void CreateDefaultApp() override {}
    void AddHandlers(const void*, MessageHandler, TokenHandler) override {}
    void RemoveHandlers(const void*) override {}
    void Subscribe(const std::string&, TaskDone done) override {
        // Canceled rather than Faulted, so the error list is empty.
        if (done) done({PushTask::State::Canceled, {}});
    }
    void RequestPermission(TaskDone done) override {
        if (done) done({PushTask::State::Canceled, {}});
    }
    bool tokenRegistrationOnInitEnabled() const override { return false; }
    void SetTokenRegistrationOnInitEnabled(bool) override {}
};

}  // namespace

PushMessagingSlot::PushMessagingSlot(World&) : service_(std::make_shared<NoPushMessaging>()) {}

void PushMessagingSlot::Install(std::shared_ptr<PushMessaging> service) {
    if (service) service_ = std::move(service);
}

}  // namespace Platform
