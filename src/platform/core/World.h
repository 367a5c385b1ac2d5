#pragma once
// The scene: every object, the behaviours' lifecycle, routines, time and the frame loop.
//
// One frame (Tick), always in this order:
//   1. time advances
//   2. input: the backend has already placed this frame's touches and keys (Input)
//   3. Start for behaviours that have not started, then Update
//   4. routines whose wait is over (the message bus delivers here)
//   5. LateUpdate
//   6. animation systems: tweens, animators, particle effects
//   7. render (the backend's renderer, when one is set)
//   8. routines waiting for the end of the frame
//   9. objects destroyed during the frame are removed
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace Platform {

class InputState;

// Something the frame loop ticks in the animation step (tweens, animators, particles).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Tick(World& world) = 0;
};

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The World that game code runs in. Exactly one is current; the newest made becomes it.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Destroyed at the end of the frame, children included.
    void Destroy(GameObject* object);
    void Destroy(Behaviour* component);
    void Destroy(GameObject* object, float delaySeconds);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    bool IsKeptAcrossScenes(const GameObject* object) const;
    // Destroys every root object not kept across scenes (a scene change).
    void UnloadScene();

    // The first active object with the name, or with a path "a/b/c" from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    void Tick(double realSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    InputState& input() { return *input_; }

    // Screen size in pixels (the backend's window or the headless screen).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);
    void SetRenderer(std::function<void(World&)> renderer) { renderer_ = std::move(renderer); }

    // World-wide services keyed by type (the tween manager, the physics index, ...), made on first use.
    template <class T>
    T& Service();

private:
    friend class GameObject;
    friend class Behaviour;
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void ReleaseObject(GameObject* object);
    void RunDestroys();
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> object, GameObject* parent, int index = -1);
    template <class F>
    void ForEachBehaviour(F f) const;
    struct ServiceSlot {
        const void* key;
        std::shared_ptr<void> value;
    };
    struct DelayedDestroy {
        GameObject* object;
        double at;
    };

    TimeState time_;
    RoutineScheduler routines_;
    std::unique_ptr<InputState> input_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Behaviour*> pendingComponentDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<FrameSystem*> systems_;
    std::vector<ServiceSlot> services_;
    std::function<void(World&)> renderer_;
    int behaviourHoles_ = 0;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    World* previous_ = nullptr;
};

template <class F>
void World::ForEachBehaviour(F f) const {
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]) f(b);
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Behaviour* b : behaviours_) {
        if (!b || b->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(b); t && (includeInactive || b->gameObject().activeInHierarchy()))
            return t;
    }
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (Behaviour* b : behaviours_) {
        if (!b || b->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(b); t && (includeInactive || b->gameObject().activeInHierarchy()))
            out.push_back(t);
    }
}

template <class T>
T& World::Service() {
    static const char key = 0;
    for (auto& s : services_)
        if (s.key == &key) return *static_cast<T*>(s.value.get());
    auto value = std::make_shared<T>(*this);
    T& ref = *value;
    services_.push_back({&key, std::move(value)});
    return ref;
}

}  // namespace Platform
