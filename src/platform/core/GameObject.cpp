/*
 * Maintains the object tree, its activation state and the callbacks that follow from it. A change
 * of the own flag or of the parent goes through UpdateHierarchyState, which recomputes the
 * effective state, notifies this object's behaviours and then descends into the children. Parents
 * own their children and the World owns the roots, so sibling operations first pick the right
 * list. Callbacks can change the object while it is being processed, which is why flags are set
 * before the calls and read again after them.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace Platform {

GameObject::GameObject(World& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// The owner is set and the behaviour registered before Awake, so Awake can already use its object
// and World. On an inactive object both callbacks wait for PropagateActivation.
Behaviour& GameObject::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour& ref = *b;
    ref.owner_ = this;
    components_.push_back(std::move(b));
    world_.Register(&ref);
    if (activeInHierarchy_) {
        ref.awoken_ = true;
        ref.Awake();
        // Checked afresh because Awake may have disabled the behaviour or deactivated the object.
        if (ref.enabled_ && !ref.destroyed_ && activeInHierarchy_) {
            ref.enabledCalled_ = true;
            ref.OnEnable();
        }
    }
    return ref;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateHierarchyState(parentActive);
}

void GameObject::UpdateHierarchyState(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Ends the descent where nothing changes: a child that is itself switched off stays inactive
    // when its parent comes on, and its subtree is not visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    PropagateActivation(now);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateHierarchyState(now);
}

void GameObject::PropagateActivation(bool active) {
    // Index loop: a behaviour's OnEnable may add components to its own object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Behaviour& b = *components_[i];
        if (b.destroyed_) continue;
        if (active) {
            if (!b.awoken_) {
                b.awoken_ = true;
                b.Awake();
            }
            // An earlier callback may have switched the object off again; OnEnable must not follow
            // then.
            if (b.enabled_ && !b.enabledCalled_ && activeInHierarchy_) {
                b.enabledCalled_ = true;
                b.OnEnable();
            }
        } else {
            // Stops routines of disabled behaviours too, and does so ahead of OnDisable.
            world_.routines().StopAllOf(&b);
            if (b.enabledCalled_) {
                b.enabledCalled_ = false;
                b.OnDisable();
            }
        }
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never under its own subtree
    // World values are read before detaching, since they depend on the old parent.
    Vector3 worldPos = transform_.position();
    Vector3 worldScale = transform_.lossyScale();
    float worldRot = transform_.rotation();
    auto self = world_.Detach(this);
    world_.Adopt(std::move(self), newParent);
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        Vector3 parentScale = newParent ? newParent->transform_.lossyScale() : Vector3::one();
        // Divides the parent's scale out per axis: world 6 under a parent of 2 gives local 3. A
        // parent axis of 0 gives 0 instead of a division by zero.
        auto safe = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
        transform_.SetLocalScale({safe(worldScale.x, parentScale.x), safe(worldScale.y, parentScale.y),
                                  safe(worldScale.z, parentScale.z)});
        transform_.SetLocalRotation(worldRot - (newParent ? newParent->transform_.rotation() : 0));
    }
    // Comes last, so callbacks see the new parent and the final placement.
    UpdateHierarchyState(newParent ? newParent->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    int from = GetSiblingIndex();
    if (from < 0) return;
    // The index is the final position, counted after removal: in A B C D, moving A to 2 gives B C
    // A D. Index 9 would be clamped to 3.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

GameObject& GameObject::AddChild(std::string name) {
    auto child = std::make_unique<GameObject>(world_, std::move(name));
    GameObject& ref = *child;
    world_.Adopt(std::move(child), this);
    // Copied without callbacks, as the new child has no behaviours yet. Under an inactive parent
    // it starts inactive in the hierarchy.
    ref.activeInHierarchy_ = activeInHierarchy_;
    return ref;
}

// Each step takes the first matching child and does not backtrack: for "a/b", if the first "a" has
// no "b", a second "a" is not tried.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part && !c->destroyRequested_) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // The search is still at this object only when the path was empty, and that counts as not
    // found.
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

// Depth first, parents before children. An object awaiting destruction is no match itself, but its
// children are still searched.
GameObject* GameObject::FindInChildren(std::string_view name, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (name_ == name && !destroyRequested_) return this;
    for (auto& c : children_)
        if (GameObject* f = c->FindInChildren(name, includeInactive)) return f;
    return nullptr;
}

}  // namespace Platform
