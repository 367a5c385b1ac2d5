/*
 * Turns the world's object tree into one sorted draw list per camera. Build walks the tree once
 * through Collect, which gathers cameras and candidate drawables along with the clip and group
 * state inherited from above. Then, for each camera by depth, it fills an item per candidate,
 * culls it against the view and the clip, and lets AppendSorted add the survivors to the shared
 * items_ array, where a pass is a range of indices. Touch lookups use the same items through
 * Covers and CameraWorldPoint.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/AlphaGroup.h"
#include "platform/render/Camera.h"
#include "platform/render/Clipper.h"

namespace Platform {
namespace {
// Rects that only touch at an edge count as overlapping.
bool Overlaps(const Rect& a, Vector2 min, Vector2 max) {
    return a.x <= max.x && a.x + a.width >= min.x && a.y <= max.y && a.y + a.height >= min.y;
}

// Rects that do not meet give size zero, not a negative one: spans 0–10 and 20–30 give x 20 and
// width max(0, 10 - 20) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

bool CameraWorldPoint(const Camera& camera, Vector2 screenPoint, Vector2& worldPoint) {
    // On failure worldPoint is left as it was.
    if (!camera.pixelRect().Contains(screenPoint)) return false;
    worldPoint = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}).xy();
    return true;
}

bool RenderList::Covers(const DrawItem& item, Vector2 p) {
    if (item.clipped && !item.clip.Contains(p)) return false;
    // Turns the point back instead of turning the rect. For a 100 by 20 box centred on its pivot
    // at the origin and rotated 90 degrees, the point (0, 40) becomes (40, 0), which is inside.
    // The clip is tested first because it is not rotated with the item.
    if (item.rotation != 0) p = Rotate(p - item.pivotWorld, -item.rotation) + item.pivotWorld;
    return item.rect.Contains(p);
}

// The result points into passes_, so the next Build invalidates it.
const CameraPass* RenderList::PassOf(const Camera* camera) const {
    for (const CameraPass& p : passes_)
        if (p.camera == camera) return &p;
    return nullptr;
}

RenderList::Role RenderList::RoleOf(const Behaviour& b) {
    const std::type_info& type = typeid(b);
    // Comparing addresses is the cheap path and settles nearly every lookup once a type is known.
    for (const TypeRole& r : roles_)
        if (r.type == &type) return r.role;
    for (const TypeRole& r : roles_)
        if (*r.type == type) return r.role;  // the same type seen through another library's type_info
    // The first match wins: a component that is both a Drawable and a Clipper is drawn but does
    // not clip.
    Role role = dynamic_cast<const Drawable*>(&b)     ? Role::Drawable
                : dynamic_cast<const Camera*>(&b)     ? Role::Camera
                : dynamic_cast<const Clipper*>(&b)    ? Role::Clipper
                : dynamic_cast<const AlphaGroup*>(&b) ? Role::Group
                                                      : Role::None;
    roles_.push_back({&type, role});
    return role;
}

// Clip and group state are passed by value, so what an object changes reaches its own subtree and
// not its siblings. Parents are numbered before their children, which makes nextOrder_ the
// hierarchy order.
void RenderList::Collect(const GameObject& object, bool clipped, Rect clip, GroupState group) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    // Groups act on their own object's drawables too, so look for them first.
    for (const auto& c : object.components()) {
        const Behaviour* b = c.get();
        if (!b->enabled() || RoleOf(*b) != Role::Group) continue;
        auto* g = dynamic_cast<const AlphaGroup*>(b);
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
        group.alpha *= g->GroupAlpha();
        group.touchable = group.touchable && g->GroupTakesTouches();
    }
    // Both conditions are needed, since a fully transparent group that takes touches must still
    // produce items to hit. Returning here skips the whole subtree, cameras included.
    if (group.alpha <= 0.002f && !group.touchable) return;  // nothing to see or to hit
    bool childClipped = clipped;
    Rect childClip = clip;
    for (const auto& c : object.components()) {
        const Behaviour* b = c.get();
        if (!b->enabled()) continue;
        Role role = RoleOf(*b);
        if (role == Role::None || role == Role::Group) continue;
        if (role == Role::Drawable) {
            // Uses the inherited clip, not childClip: a clipper limits the objects below it, not
            // drawables on its own object.
            candidates_.push_back(
                {static_cast<const Drawable*>(b), nextOrder_++, clipped, clip, group.alpha, group.touchable});
        } else if (role == Role::Camera) {
            cameras_.push_back({static_cast<const Camera*>(b), nextOrder_++});
        } else if (auto* clipper = dynamic_cast<const Clipper*>(b)) {
            Rect r = clipper->ClipRectWorld();
            // Starting from childClip rather than clip lets several clippers on one object narrow
            // each other.
            childClip = childClipped ? Intersect(childClip, r) : r;
            childClipped = true;
        }
    }
    for (const auto& child : object.children()) Collect(*child, childClipped, childClip, group);
}

void RenderList::AppendSorted() {
    // The pass's items arrived in hierarchy order; sort small keys and copy each item once.
    auto byOrder = [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; };
    // When the orders already ascend, hierarchy order is also right between equals, so the items
    // are copied without sorting.
    if (std::is_sorted(scratch_.begin(), scratch_.end(), byOrder)) {
        items_.insert(items_.end(), scratch_.begin(), scratch_.end());
        return;
    }
    keys_.clear();
    for (uint32_t i = 0; i < scratch_.size(); ++i) keys_.push_back({scratch_[i].sortingOrder, i});
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        // std::sort is not stable, so the index breaks ties and keeps hierarchy order. Orders 5,
        // 0, 5 come out as indices 1, 0, 2.
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.index < b.index;
    });
    for (const SortKey& k : keys_) items_.push_back(scratch_[k.index]);
}

void RenderList::Build(World& world) {
    // Clearing keeps the vectors' capacity for the next build, but ends the life of item and pass
    // pointers handed out before.
    candidates_.clear();
    cameras_.clear();
    passes_.clear();
    items_.clear();
    nextOrder_ = 0;
    for (const auto& root : world.roots()) Collect(*root, false, {}, {});

    std::sort(cameras_.begin(), cameras_.end(), [](const CameraEntry& a, const CameraEntry& b) {
        // Equal depths fall back to hierarchy order, so the result does not depend on how
        // std::sort treats equals.
        return a.camera->depth != b.camera->depth ? a.camera->depth < b.camera->depth : a.order < b.order;
    });

    for (const CameraEntry& ce : cameras_) {
        const Camera& cam = *ce.camera;
        Vector2 vmin = cam.ViewMin(), vmax = cam.ViewMax();
        // A pass stores an index, not a pointer, because items_ may reallocate while later passes
        // are added.
        CameraPass pass{&cam, static_cast<uint32_t>(items_.size()), 0};
        scratch_.clear();
        for (const Candidate& c : candidates_) {
            const Drawable& d = *c.drawable;
            int layer = d.gameObject().layer();
            if (layer < 0 || layer > 31 || !cam.DrawsLayer(layer)) continue;
            DrawItem item;
            item.drawable = &d;
            item.kind = d.drawKind();
            item.color = d.color;
            // Group alpha scales the item's copy of the colour; the drawable's own colour stays
            // unchanged.
            item.color.a *= c.alpha;
            item.touchable = c.touchable;
            item.sortingOrder = d.sortingOrder;
            item.layer = layer;
            item.hierarchyOrder = c.order;
            item.clipped = c.clipped;
            item.clip = c.clip;
            const Transform& t = d.transform();
            item.pivotWorld = t.position().xy();
            item.rotation = t.rotation();
            // Runs after the common fields are set, so a kind can override them, as ParticleEffect
            // does with rotation.
            if (!d.FillDrawItem(item)) continue;
            Rect bounds = item.rect;
            if (item.rotation != 0) {
                // A circle around the pivot that holds every rotation of the rect.
                float dx = std::max(std::fabs(bounds.x - item.pivotWorld.x),
                                    std::fabs(bounds.x + bounds.width - item.pivotWorld.x));
                float dy = std::max(std::fabs(bounds.y - item.pivotWorld.y),
                                    std::fabs(bounds.y + bounds.height - item.pivotWorld.y));
                // The radius reaches the rect's farthest corner: a 60 by 80 box centred on its
                // pivot has dx 30, dy 40 and r 50, so the test uses a 100 by 100 square.
                float r = std::sqrt(dx * dx + dy * dy);
                bounds = {item.pivotWorld.x - r, item.pivotWorld.y - r, 2 * r, 2 * r};
            }
            if (!Overlaps(bounds, vmin, vmax)) continue;
            if (c.clipped &&
                !Overlaps(bounds, {c.clip.x, c.clip.y}, {c.clip.x + c.clip.width, c.clip.y + c.clip.height}))
                continue;
            scratch_.push_back(item);
        }
        AppendSorted();
        pass.count = static_cast<uint32_t>(items_.size()) - pass.first;
        // A camera that draws no items still gets its pass, so PassOf finds it.
        passes_.push_back(pass);
    }
}

}  // namespace Platform
