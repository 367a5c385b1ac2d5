/*
 * Links a behaviour to its owner and World, turns changes of the enabled flag into OnEnable and
 * OnDisable, and hands routines to the World's scheduler.
 */
#include "platform/core/Behaviour.h"

#include "platform/Log.h"
#include "platform/core/World.h"

namespace Platform {

Transform& Behaviour::transform() const {
    return owner_->transform();
}
World& Behaviour::world() const {
    return owner_->world();
}
const std::string& Behaviour::name() const {
    return owner_->name();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is stored even when no callback can run yet; GameObject reads it on activation and
    // delivers OnEnable then.
    if (!owner_ || destroyed_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (value && !enabledCalled_) {
        // Marked before the call, so an OnEnable that disables itself still gets its matching
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // enabled_ is not checked: a disabled behaviour on an active object may start routines.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::Error("a routine cannot start on '" + (owner_ ? owner_->name() : std::string("?")) +
                   "': the object is inactive");
        return {};
    }
    return world().routines().Start(this, std::move(routine), world().time());
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    world().routines().StopAllOf(this);
}

}  // namespace Platform
