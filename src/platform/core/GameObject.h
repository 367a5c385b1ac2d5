/*
 * Declares the scene tree's node and defines its component lookups. Ownership runs downwards
 * through unique_ptr, from parent to children and from object to behaviours, while the links back
 * up are plain pointers. Adding a component constructs it, hands it to Attach and may run its
 * first callbacks before returning. Lookups walk the components in the order they were attached
 * and pass over destroyed ones. Behaviour.h is included after the class because the two headers
 * need each other and the templates below need the complete type.
 */
#pragma once
// A named object of the scene: a transform, children in order, and behaviours.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Transform.h"

namespace Platform {

class Behaviour;
class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    // Neither copied nor moved: children, behaviours and the transform refer back to this object
    // by its address.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // activeSelf is the object's own switch; activeInHierarchy also needs the parent to be active.
    // Switched on under an inactive parent, an object reports true and false.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy has been asked for; the object goes at the end of the frame.
    bool isDestroyed() const { return destroyRequested_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Re-parents (nullptr: to the scene's root). worldPositionStays keeps the world position.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // A new child, active, at local position zero.
    GameObject& AddChild(std::string name);
    // A direct child by name, or a path of names separated by '/'.
    GameObject* FindChild(std::string_view path) const;
    // The first object of this subtree (this one included) with the name.
    GameObject* FindInChildren(std::string_view name, bool includeInactive = true);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // May still list destroyed behaviours, which the GetComponent family leaves out.
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    // Builder helpers for scene data: each returns the object for chaining.
    GameObject& At(Vector3 localPosition) {
        transform_.SetLocalPosition(localPosition);
        return *this;
    }
    GameObject& Scaled(Vector3 localScale) {
        transform_.SetLocalScale(localScale);
        return *this;
    }
    GameObject& OnLayer(int layer) {
        layer_ = layer;
        return *this;
    }
    // The place in a chain matters: Active(false) ahead of With holds back Awake until the object
    // is activated, whereas after it Awake has already run.
    GameObject& Active(bool active) {
        SetActive(active);
        return *this;
    }
    template <class T, class... Args>
    GameObject& With(Args&&... args) {
        AddComponent<T>(std::forward<Args>(args)...);
        return *this;
    }
    // For a component known to be present, as the pointer is dereferenced unchecked; use
    // GetComponent where it may be missing.
    template <class T>
    T& Get() const {
        return *GetComponent<T>();
    }

private:
    friend class World;
    friend class Behaviour;
    Behaviour& Attach(std::unique_ptr<Behaviour> b);
    void UpdateHierarchyState(bool parentActive);
    void PropagateActivation(bool active);

    World& world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's state, so reading it needs no walk up the
    // tree. UpdateHierarchyState has to run whenever either input changes.
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool keepAcrossScenes_ = false;
    // Not owning; null for a root, which the World holds in its own list.
    GameObject* parent_ = nullptr;
    // The order is the sibling index.
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace Platform

#include "platform/core/Behaviour.h"

namespace Platform {

// On an active object Awake, and OnEnable if enabled, run inside this call. Settings made through
// the returned reference therefore come too late for them.
template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    Attach(std::move(b));
    return ref;
}

// The dynamic_cast also matches base classes, so asking for a base type returns the first attached
// behaviour that derives from it.
template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

// Looks at this object first, then depth first through the children in sibling order. Without
// includeInactive, an inactive starting object gives null at once.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Appends to out without clearing it, so results of several calls can be gathered in one vector.
// An inactive object cuts off its whole subtree unless includeInactive is set.
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

// Starts with this object itself and takes the nearest match upwards, whether or not the objects
// are active.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace Platform
