#pragma once
// Everything visible, per camera, in drawing order. Renderer backends and screenshot tests draw only
// what this lists. Cameras come in increasing depth (hierarchy order between equals); within a camera,
// drawables on a layer it draws and overlapping its view, by sortingOrder then hierarchy order.
// Rebuilding reuses its storage: no allocation once warm.
#include <cstdint>
#include <span>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Drawable.h"

namespace Platform {

class Camera;
class GameObject;
class World;

struct CameraPass {
    const Camera* camera = nullptr;
    uint32_t first = 0;  // index of its first item
    uint32_t count = 0;
};

class RenderList {
public:
    RenderList() = default;
    explicit RenderList(World&) {}  // as a World service: world.Service<RenderList>()

    void Build(World& world);

    const std::vector<CameraPass>& passes() const { return passes_; }
    const std::vector<DrawItem>& items() const { return items_; }
    std::span<const DrawItem> ItemsOf(const CameraPass& pass) const {
        return {items_.data() + pass.first, pass.count};
    }
    // The pass of a camera, or nullptr when it is not drawing.
    const CameraPass* PassOf(const Camera* camera) const;

    // The item drawn last (topmost) under a screen point, over every camera; its camera in `camera`.
    // `accept` filters candidates (e.g. only those with a button).
    template <class Accept>
    const DrawItem* TopmostAt(Vector2 screenPoint, Accept accept, const Camera** camera = nullptr) const;

    // The point is on the item and inside its clip.
    static bool Covers(const DrawItem& item, Vector2 worldPoint);

private:
    struct Candidate {
        const Drawable* drawable;
        uint32_t order;
        bool clipped;
        Rect clip;
        float alpha;
        bool touchable;
    };
    // What the groups above an object do to it.
    struct GroupState {
        float alpha = 1;
        bool touchable = true;
    };
    struct CameraEntry {
        const Camera* camera;
        uint32_t order;
    };
    void Collect(const GameObject& object, bool clipped, Rect clip, GroupState group);
    enum class Role : uint8_t { None, Drawable, Camera, Clipper, Group };
    // What a component's type is to the list, found once per type (a dynamic_cast per component per
    // frame would cost more than the rest of the build).
    Role RoleOf(const Behaviour& b);
    struct TypeRole {
        const std::type_info* type;
        Role role;
    };
    std::vector<TypeRole> roles_;
    struct SortKey {
        int sortingOrder;
        uint32_t index;
    };
    void AppendSorted();
    std::vector<SortKey> keys_;
    std::vector<DrawItem> scratch_;  // the pass being built, before sorting

    std::vector<Candidate> candidates_;
    std::vector<CameraEntry> cameras_;
    std::vector<CameraPass> passes_;
    std::vector<DrawItem> items_;
    uint32_t nextOrder_ = 0;
};

// The world point under a screen point for a camera; false when the point is outside its viewport.
bool CameraWorldPoint(const Camera& camera, Vector2 screenPoint, Vector2& worldPoint);

template <class Accept>
const DrawItem* RenderList::TopmostAt(Vector2 screenPoint, Accept accept, const Camera** camera) const {
    for (size_t p = passes_.size(); p-- > 0;) {
        const CameraPass& pass = passes_[p];
        Vector2 w;
        if (!CameraWorldPoint(*pass.camera, screenPoint, w)) continue;
        for (uint32_t i = pass.first + pass.count; i-- > pass.first;) {
            const DrawItem& item = items_[i];
            if (Covers(item, w) && accept(item)) {
                if (camera) *camera = pass.camera;
                return &item;
            }
        }
    }
    return nullptr;
}

}  // namespace Platform
