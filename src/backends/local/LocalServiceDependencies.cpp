/*
 * Queues the callbacks of dependency checks and answers them in the next Tick with the value
 * `answer` holds then.
 */
#include "backends/local/LocalServiceDependencies.h"

namespace Platform {

LocalServiceDependencies::LocalServiceDependencies(World& world) : world_(world) {
    world_.AddSystem(this);
}

LocalServiceDependencies::~LocalServiceDependencies() {
    world_.RemoveSystem(this);
    if (ServiceDependencies::Current() == this) ServiceDependencies::SetCurrent(nullptr);
}

void LocalServiceDependencies::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) {
    pending_.push_back(std::move(onAnswer));
}

void LocalServiceDependencies::Tick(World&) {
    // Moved out first, so a callback that checks again joins the next Tick's list, not the one
    // being walked.
    auto answers = std::move(pending_);
    pending_.clear();
    for (auto& a : answers)
        if (a) a(answer);
}

}  // namespace Platform
