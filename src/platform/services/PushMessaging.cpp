#include "platform/services/PushMessaging.h"

namespace Platform {
namespace {

class NoPushMessaging : public PushMessaging {
public:
    void CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) override {
        if (done) done(PushDependencyStatus::UnavailableOther);
    }
    void CreateDefaultApp() override {}
    void AddHandlers(const void*, MessageHandler, TokenHandler) override {}
    void RemoveHandlers(const void*) override {}
    void Subscribe(const std::string&, TaskDone done) override {
        if (done) done({PushTask::State::Canceled, {}});
    }
    void RequestPermission(TaskDone done) override {
        if (done) done({PushTask::State::Canceled, {}});
    }
    bool tokenRegistrationOnInitEnabled() const override { return false; }
    void SetTokenRegistrationOnInitEnabled(bool) override {}
};

}  // namespace

const char* PushDependencyStatusName(PushDependencyStatus status) {
    switch (status) {
        case PushDependencyStatus::Available:
            return "Available";
        case PushDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case PushDependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case PushDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case PushDependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case PushDependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case PushDependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case PushDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

PushMessagingSlot::PushMessagingSlot(World&) : service_(std::make_shared<NoPushMessaging>()) {}

void PushMessagingSlot::Install(std::shared_ptr<PushMessaging> service) {
    if (service) service_ = std::move(service);
}

}  // namespace Platform
