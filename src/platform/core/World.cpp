/*
 * Runs a scene's lifecycle: objects enter the tree through Adopt and leave it through Detach, and
 * Tick drives their behaviours in a fixed order each frame. Plain destroy requests are only
 * queued, and RunDestroys carries them out as the last step of Tick, through the same
 * ReleaseObject that DestroyImmediate calls at once. Callbacks may create or destroy things in the
 * middle of a walk, so behaviour lists are walked by index and removed entries become null until
 * it is time to compact them.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/Log.h"
#include "platform/input/Input.h"

namespace Platform {
namespace {
World* currentWorld = nullptr;
}

World::World() : input_(std::make_unique<InputState>()) {
    behaviours_.reserve(1024);
    pendingStart_.reserve(256);
    pendingDestroy_.reserve(64);
    // Saved before the slot is overwritten, so that the destructor can hand the current slot back.
    previous_ = currentWorld;
    currentWorld = this;
}

World::~World() {
    // Everything goes as in a scene unload, kept objects too: OnDisable and OnDestroy are delivered.
    World* before = currentWorld;
    // OnDisable and OnDestroy run below and may ask for World::Current(), which has to be this
    // world.
    currentWorld = this;
    // DestroyImmediate ignores this flag; clearing it makes IsKeptAcrossScenes answer false to
    // callbacks during the teardown.
    for (auto& r : roots_) r->keepAcrossScenes_ = false;
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    // Services go after the objects, so the callbacks above could still use them.
    services_.clear();
    // With A made first and then B, destroying B makes A current again, while destroying A with B
    // current leaves B in place.
    currentWorld = before == this ? previous_ : before;
}

World& World::Current() {
    assert(currentWorld && "no World exists");
    return *currentWorld;
}

World* World::CurrentOrNull() {
    return currentWorld;
}

void World::MakeCurrent() {
    currentWorld = this;
}

void World::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

GameObject& World::CreateObject(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    Adopt(std::move(obj), nullptr);
    return ref;
}

void World::Register(Behaviour* b) {
    behaviours_.push_back(b);
    pendingStart_.push_back(b);
}

void World::Unregister(Behaviour* b) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
    if (it != behaviours_.end()) {
        *it = nullptr;  // compacted after the frame: the update walk may be running
        ++behaviourHoles_;
    }
    // Nulled rather than erased because Tick may be walking this list too; it drops nulls after
    // each Start walk, so no holes are counted.
    std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
}

// Unlinks the object from its parent's children, or from the roots, and hands ownership to the
// caller; null when the list does not hold it.
std::unique_ptr<GameObject> World::Detach(GameObject* object) {
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == object) {
            auto owned = std::move(*it);
            list.erase(it);
            object->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

// A negative or too large index appends. In a list of three, index 1 inserts before the second
// entry, while 3 or -1 adds at the end.
void World::Adopt(std::unique_ptr<GameObject> object, GameObject* parent, int index) {
    object->parent_ = parent;
    auto& list = parent ? parent->children_ : roots_;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        list.push_back(std::move(object));
    } else {
        list.insert(list.begin() + index, std::move(object));
    }
}

void World::Destroy(GameObject* object) {
    // The flag lets an object be queued here only once, however often its destruction is asked
    // for.
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    pendingDestroy_.push_back(object);
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) return Destroy(object);
    // Due on the world's own clock: a delay of 2.5 asked for at time 10 falls in the first frame
    // whose time reaches 12.5.
    delayedDestroy_.push_back({object, time_.time + delaySeconds});
}

void World::Destroy(Behaviour* component) {
    if (!component || component->destroyed_) return;
    pendingComponentDestroy_.push_back(component);
}

// Works depth first and frees the object at the end. Each recursive call must detach its child,
// since the loop over the children ends only when the list is empty.
void World::ReleaseObject(GameObject* object) {
    // The object's behaviours are disabled while its children still exist (a behaviour tidies what it
    // shows, often on its children, when it is disabled); then the children go, last to first, and
    // the object's behaviours are destroyed after them.
    for (auto& c : object->components_) {
        Behaviour& b = *c;
        routines_.StopAllOf(&b);
        if (b.enabledCalled_) {
            // Cleared before the call, so a nested release of the same object does not deliver
            // OnDisable twice.
            b.enabledCalled_ = false;
            b.OnDisable();
        }
    }
    while (!object->children_.empty()) ReleaseObject(object->children_.back().get());
    for (auto& c : object->components_) {
        Behaviour& b = *c;
        if (b.awoken_ && !b.destroyed_) b.OnDestroy();
        b.destroyed_ = true;
        b.lifetime_.End();
        // Stopped a second time because OnDisable or OnDestroy may have started new routines.
        routines_.StopAllOf(&b);
        Unregister(&b);
    }
    // No queue may keep a pointer to the freed object; the last loop of RunDestroys also relies on
    // this to make progress.
    std::erase(pendingDestroy_, object);
    std::erase_if(delayedDestroy_, [object](const DelayedDestroy& d) { return d.object == object; });
    auto owned = Detach(object);
    owned.reset();
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    ReleaseObject(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only the flag on a root is ever consulted, so the object has to become a root first.
    if (object->parent_) object->SetParent(nullptr);
    object->keepAcrossScenes_ = true;
}

bool World::IsKeptAcrossScenes(const GameObject* object) const {
    while (object && object->parent_) object = object->parent_;
    return object && object->keepAcrossScenes_;
}

void World::UnloadScene() {
    for (size_t i = roots_.size(); i-- > 0;) {
        // Going backwards, an erased root does not shift those still to visit. The index is
        // checked again because callbacks may have removed other roots as well.
        if (i < roots_.size() && !roots_[i]->keepAcrossScenes_) DestroyImmediate(roots_[i].get());
    }
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // For "a/b/c" each active root named "a" is tried in turn with FindChild("b/c"), until one
        // yields an active object.
        size_t slash = nameOrPath.find('/');
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (auto& r : roots_)
            if (r->name_ == rootName && r->activeInHierarchy_)
                if (GameObject* f = r->FindChild(nameOrPath.substr(slash + 1)); f && f->activeInHierarchy_)
                    return f;
        return nullptr;
    }
    for (auto& r : roots_)
        if (GameObject* f = r->FindInChildren(nameOrPath, false)) return f;
    return nullptr;
}

void World::AddSystem(FrameSystem* system) {
    // Systems are not owned and tick in the order added; adding one twice has no effect.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

// Due delayed requests join the ordinary queue first, then components go, then objects. Objects
// queued by callbacks during the last loop are still removed in this pass.
void World::RunDestroys() {
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (delayedDestroy_[i].at <= time_.time) {
            // Copied out before the erase; the next entry then slides into index i, so i does not
            // advance.
            GameObject* o = delayedDestroy_[i].object;
            delayedDestroy_.erase(delayedDestroy_.begin() + i);
            Destroy(o);
        } else {
            ++i;
        }
    }
    while (!pendingComponentDestroy_.empty()) {
        Behaviour* b = pendingComponentDestroy_.back();
        pendingComponentDestroy_.pop_back();
        GameObject* owner = b->owner_;
        if (!owner || b->destroyed_) continue;
        routines_.StopAllOf(b);
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        if (b->awoken_) b->OnDestroy();
        b->destroyed_ = true;
        b->lifetime_.End();
        Unregister(b);
        // This frees the behaviour, so it must come after the callbacks and Unregister.
        std::erase_if(owner->components_, [b](const std::unique_ptr<Behaviour>& c) { return c.get() == b; });
    }
    while (!pendingDestroy_.empty()) {
        GameObject* o = pendingDestroy_.front();
        ReleaseObject(o);  // also drops it (and any pending children) from pendingDestroy_
    }
    // Tick's walks are over by now, so shifting the entries cannot make one skip a behaviour.
    if (behaviourHoles_ > 0) {
        std::erase(behaviours_, nullptr);
        behaviourHoles_ = 0;
    }
}

void World::Tick(double realSeconds) {
    currentWorld = this;

    time_.Advance(realSeconds);

    // Start for every behaviour that has not started, then Update. Index loops: behaviours added
    // during the walk are started in the next frame.
    size_t startCount = pendingStart_.size();
    for (size_t i = 0; i < startCount; ++i) {
        Behaviour* b = pendingStart_[i];
        // A behaviour that is inactive now stays in the list and is tried again next frame.
        if (!b || b->started_ || !b->isActiveAndEnabled() || !b->awoken_) continue;
        b->started_ = true;
        b->Start();
    }
    std::erase_if(pendingStart_, [](Behaviour* b) { return !b || b->started_; });

    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabledCalled_ && !b->destroyed_) b->Update();
    }

    routines_.RunFrame(time_);

    // Counted again, since routines may have added or removed behaviours since Update.
    count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabledCalled_ && !b->destroyed_) b->LateUpdate();
    }

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Tick(*this);

    if (renderer_) renderer_(*this);

    routines_.RunEndOfFrame(time_);

    RunDestroys();
}

}  // namespace Platform
