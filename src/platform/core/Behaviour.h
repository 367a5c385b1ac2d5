#pragma once
// A component attached to a GameObject, with the lifecycle the frame loop drives:
// Awake when the object is first active, OnEnable/OnDisable with visibility, Start once before the
// first Update, Update and LateUpdate each frame, OnDestroy when the object goes.
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Routine.h"

namespace Platform {

class GameObject;
class Transform;
class World;

class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines: run at once up to their first wait, then resumed by the frame loop. They stop when
    // the object is deactivated or destroyed (disabling only the behaviour does not stop them).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

    // A callback that runs only while this behaviour lives: for request answers, tweens and timers
    // that may come after it was destroyed.
    template <class F>
    auto Guard(F&& f) const {
        return lifetime_.Guard(std::forward<F>(f));
    }
    const Lifetime& lifetime() const { return lifetime_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    Lifetime lifetime_;  // ended when the behaviour is destroyed
};

}  // namespace Platform

#include "platform/core/GameObject.h"

template <class T>
T* Platform::Behaviour::GetComponent() const {
    return owner_->GetComponent<T>();
}
