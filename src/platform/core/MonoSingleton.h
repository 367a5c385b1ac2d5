#pragma once
// Process-wide singleton components: Instance() is the live T, else one found among the live
// objects, else a new object named after the type, kept across screen changes, holding a new T.
// Destroying it clears the slot, so the next Instance() makes another.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"

namespace Platform {

template <class T>
class MonoSingleton : public Behaviour {
public:
    static T& Instance() {
        if (slot_ && !slot_->gameObject().isDestroyed()) return *slot_;
        World& w = World::Current();
        if (T* found = w.FindObjectOfType<T>(true)) {
            slot_ = found;
            return *found;
        }
        GameObject& obj = w.CreateObject(ShortTypeName<T>());
        w.DontDestroyOnLoad(&obj);
        T& made = obj.AddComponent<T>();
        slot_ = &made;
        return made;
    }
    static bool HasInstance() { return slot_ != nullptr; }
    static T* InstanceOrNull() { return slot_; }

protected:
    void Awake() override {
        if (!slot_) slot_ = static_cast<T*>(this);
    }
    // Overrides must call this one.
    void OnDestroy() override {
        if (slot_ == this) slot_ = nullptr;
    }
    ~MonoSingleton() override {
        if (slot_ == this) slot_ = nullptr;
    }

private:
    static inline T* slot_ = nullptr;
};

}  // namespace Platform
