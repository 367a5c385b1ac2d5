/*
 * Lays out a whole UI tree each frame from its topmost canvas and keeps the shared camera that
 * views it. LateUpdate runs on the root canvas, which fits its rectangle to the camera's view and
 * then walks down: Visit gives an object its sorting order and passes its size to its parts, and
 * LayOutChildren places the children before visiting them. Parents must be settled first, since a
 * child's box is worked out from its parent's size. Positions and sizes set by hand on laid-out
 * objects are overwritten by the next pass.
 */
#include "platform/ui/UICanvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollView.h"

namespace Platform {
namespace {
constexpr const char* kCameraName = "UICamera";

struct Walk {
    const SafeAreaInsets& insets;
    // Screen pixels per canvas unit.
    float scale;
};

void SetOrder(GameObject& o, int order) {
    for (auto& c : o.components())
        if (auto* d = dynamic_cast<Drawable*>(c.get())) d->sortingOrder = order;
}

void SizeParts(RectTransform& rt) {
    GameObject& o = rt.gameObject();
    Vector2 size = rt.size();
    for (auto& c : o.components()) {
        if (auto* image = dynamic_cast<Image*>(c.get())) {
            image->size = size;
            image->pivot = rt.pivot;
        } else if (auto* label = dynamic_cast<Label*>(c.get())) {
            label->size = size;
            label->pivot = rt.pivot;
            // Fit comes after the new size and pivot are in place.
            label->Fit();
        } else if (auto* scroll = dynamic_cast<ScrollView*>(c.get())) {
            scroll->viewportSize = size;
        }
    }
}

void LayOutChildren(RectTransform& parent, int order, const Walk& walk);

void Visit(GameObject& o, int order, const Walk& walk) {
    // A nested canvas sets the order for itself and everything below it. The order is passed by
    // value, so siblings visited later keep the outer one.
    if (auto* canvas = o.GetComponent<UICanvas>()) order = canvas->sortingOrder;
    SetOrder(o, order);
    if (auto* rt = o.GetComponent<RectTransform>()) {
        SizeParts(*rt);
        LayOutChildren(*rt, order, walk);
        return;
    }
    // An object without a rectangle is not a layout parent: its children are visited where they
    // stand, not placed.
    for (auto& child : o.children())
        if (child->activeSelf() && !child->isDestroyed()) Visit(*child, order, walk);
}

void LayOutChildren(RectTransform& parent, int order, const Walk& walk) {
    GameObject& o = parent.gameObject();
    Vector2 size = parent.size();
    // The parent's box around its own pivot: 200 by 100 with a centred pivot gives (-100, -50,
    // 200, 100).
    Rect own{-parent.pivot.x * size.x, -parent.pivot.y * size.y, size.x, size.y};
    // Lists that take their own length are sized before anything places them.
    for (auto& child : o.children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (auto* g = child->GetComponent<LayoutGroup>(); g && g->enabled() && g->fitToContent) {
            auto* rt = child->GetComponent<RectTransform>();
            if (!rt) continue;
            if (g->axis == LayoutGroup::Axis::Vertical)
                rt->sizeDelta.y = g->ContentLength();
            else
                rt->sizeDelta.x = g->ContentLength();
        }
    }
    auto* group = o.GetComponent<LayoutGroup>();
    if (group && !group->enabled()) group = nullptr;
    // The group places the children itself, so the loop below only visits them; a disabled group
    // leaves them to their anchors.
    if (group) group->LayOutChildren(own);
    auto* grid = o.GetComponent<GridLayout>();
    auto* scroll = o.GetComponent<ScrollView>();
    for (auto& childPtr : o.children()) {
        GameObject& child = *childPtr;
        if (!child.activeSelf() || child.isDestroyed()) continue;
        auto* rt = child.GetComponent<RectTransform>();
        if (rt && !group) {
            if (child.GetComponent<SafeArea>()) {
                const SafeAreaInsets& in = walk.insets;
                // Insets are in pixels: at a scale of 2, a 100-pixel notch takes 50 canvas units.
                // The top and right offsets are negative because they pull the far corner inwards.
                float k = walk.scale > 0 ? 1 / walk.scale : 1;
                rt->anchorMin = {0, 0};
                rt->anchorMax = {1, 1};
                rt->SetOffsets({in.left * k, in.bottom * k}, {-in.right * k, -in.top * k});
                rt->Place(own);
            } else if (grid) {
                // The grid owns its cells' places; the rectangle only follows.
                Vector3 at = child.transform().localPosition();
                Vector2 cell = grid->cellSize;
                rt->sizeDelta = cell;
                // The cell's position is its pivot point, so the lower left corner lies pivot
                // times size before it.
                rt->PlaceAt({at.x - rt->pivot.x * cell.x, at.y - rt->pivot.y * cell.y, cell.x, cell.y});
            } else {
                rt->Place(own);
            }
            if (scroll && scroll->content == &child) {
                // The scroll view moves its content: the layout gives it only its resting place and size.
                if (!child.GetComponent<GridLayout>()) scroll->contentSize = rt->size();
                // Must follow the placing above, which puts the content at its resting place; this
                // call records that place and applies the scroll offset again.
                scroll->SetContentOrigin(child.transform().localPosition());
            }
        }
        // Visited after placing, because the child's new size is what its own children are laid
        // out in.
        Visit(child, order, walk);
    }
}
}  // namespace

RectTransform& UICanvas::Create(World& world, const std::string& name, int sortingOrder) {
    UICamera(world);
    GameObject& o = world.CreateObject(name);
    o.SetLayer(SCREEN_LAYER);
    auto& rt = o.AddComponent<RectTransform>();
    rt.Anchored(Anchor::Stretch);
    o.AddComponent<UICanvas>().sortingOrder = sortingOrder;
    return rt;
}

Camera& UICanvas::UICamera(World& world) {
    // Reuses a live camera of this name, so all canvases of a world share one.
    for (auto& root : world.roots())
        if (root->name() == kCameraName && !root->isDestroyed())
            if (auto* c = root->GetComponent<Camera>()) return *c;
    GameObject& o = world.CreateObject(kCameraName);
    o.transform().SetLocalPosition({0, 0, -10});
    // Keeps the camera when another scene is loaded.
    world.DontDestroyOnLoad(&o);
    auto& cam = o.AddComponent<Camera>();
    cam.depth = CAMERA_DEPTH;
    cam.cullingMask = 1u << SCREEN_LAYER;
    // What was drawn before the UI stays visible behind it.
    cam.clearsBackground = false;
    // The orthographic size is half the visible height, so one world unit equals one canvas unit.
    cam.orthographicSize =
        CanvasSizeFor(static_cast<float>(world.screenWidth()), static_cast<float>(world.screenHeight())).y /
        2;
    return cam;
}

float UICanvas::ScaleFactorFor(float width, float height) {
    if (width <= 0 || height <= 0) return 1;
    // The smaller ratio lets the whole reference area fit. With a reference of 1000 by 2000, a 500
    // by 2000 screen gives 0.5 and a canvas of 1000 by 4000: the spare room goes to the longer
    // side.
    return std::min(width / REFERENCE_WIDTH, height / REFERENCE_HEIGHT);
}

Vector2 UICanvas::CanvasSizeFor(float width, float height) {
    float s = ScaleFactorFor(width, height);
    // A screen without size gets the reference size, so layout never works with an empty canvas.
    if (width <= 0 || height <= 0) return {REFERENCE_WIDTH, REFERENCE_HEIGHT};
    return {width / s, height / s};
}

bool UICanvas::isRoot() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<UICanvas>()) return false;
    return true;
}

Vector2 UICanvas::canvasSize() const {
    return CanvasSizeFor(static_cast<float>(world().screenWidth()),
                         static_cast<float>(world().screenHeight()));
}

float UICanvas::scaleFactor() const {
    return ScaleFactorFor(static_cast<float>(world().screenWidth()),
                          static_cast<float>(world().screenHeight()));
}

void UICanvas::LayOut() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    Walk walk{world().Service<SafeAreaInsets>(), scaleFactor()};
    if (isRoot()) {
        Vector2 size = canvasSize();
        Camera& cam = UICamera(world());
        // Set on every pass, so a resized screen takes effect in the same frame's layout.
        cam.orthographicSize = size.y / 2;
        rt->pivot = {0.5f, 0.5f};
        // The root covers the camera's view wherever its parent stands.
        Vector3 centre = cam.transform().position();
        // PlaceAt takes the parent's local space, so the camera's centre is converted when the
        // canvas has a parent.
        Vector3 local =
            gameObject().parent()
                ? gameObject().parent()->transform().InverseTransformPoint({centre.x, centre.y, 0})
                : Vector3{centre.x, centre.y, 0};
        rt->PlaceAt({local.x - size.x / 2, local.y - size.y / 2, size.x, size.y});
    }
    Visit(gameObject(), sortingOrder, walk);
}

void UICanvas::LateUpdate() {
    // Nested canvases are reached by the root's walk; laying them out here as well would repeat
    // the work.
    if (isRoot()) LayOut();
}

}  // namespace Platform
