/*
 * Turns the frame's touches into presses, drags, scrolls and clicks. Tick hands each touch to
 * Began, Moved or Ended, which share one Finger record per touch that landed on a usable
 * selectable or a scroll view. Hit tests for these steps and for the public queries go through
 * HitAt and its cached draw list. A Finger holds raw pointers to its targets, which the Forget
 * methods clear.
 */
#include "platform/ui/UIInput.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"

namespace Platform {
namespace {
// Walks from the object itself towards the root, so the nearest match wins. Disabled or inactive
// components are passed over and the search goes on above them; a null start gives nullptr.
template <class T>
T* FirstUp(GameObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

Vector2 WorldAt(const Camera* camera, Vector2 screen) {
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
}
}  // namespace

UIInput::UIInput(World& world) : world_(world) {
    fingers_.reserve(10);
    world_.AddSystem(this);
}

UIInput::~UIInput() {
    world_.RemoveSystem(this);
}

// The result points into list_, so use it before the next rebuild.
const DrawItem* UIInput::HitAt(Vector2 screen, const Camera** camera) {
    // Rebuilt once a frame at most (and after a click): an older list may name destroyed drawables.
    if (!listFresh_ || builtFrame_ != world_.time().frameCount) {
        list_.Build(world_);
        listFresh_ = true;
        builtFrame_ = world_.time().frameCount;
    }
    return list_.TopmostAt(
        screen, [](const DrawItem& i) { return i.touchable && i.drawable->raycastTarget; }, camera);
}

// A selectable that is not interactable is returned too. worldPoint is written as soon as a
// drawable is hit, even when no selectable is found above it.
Selectable* UIInput::SelectableAt(Vector2 screen, Vector2* worldPoint) {
    const Camera* camera = nullptr;
    const DrawItem* hit = HitAt(screen, &camera);
    if (!hit) return nullptr;
    if (worldPoint) *worldPoint = WorldAt(camera, screen);
    return FirstUp<Selectable>(&hit->drawable->gameObject());
}

bool UIInput::IsOverUI(Vector2 screen) {
    return HitAt(screen, nullptr) != nullptr;
}

UIInput::Finger* UIInput::Find(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void UIInput::Forget(const Selectable* s) {
    for (Finger& f : fingers_)
        if (f.pressed == s) f.pressed = nullptr;
}

void UIInput::Forget(const ScrollView* v) {
    for (Finger& f : fingers_)
        if (f.scroll == v) {
            f.scroll = nullptr;
            f.dragging = false;
        }
}

void UIInput::Began(int id, Vector2 screen) {
    // An id still being tracked ends as canceled first, so its old press is released without a
    // click and no id appears twice.
    if (Finger* old = Find(id)) Ended(*old, old->last, true);
    const Camera* camera = nullptr;
    const DrawItem* hit = HitAt(screen, &camera);
    if (!hit) return;
    GameObject* o = &hit->drawable->gameObject();
    Finger f{id, nullptr, FirstUp<ScrollView>(o), camera, screen, screen, false};
    if (Selectable* s = FirstUp<Selectable>(o); s && s->interactable) {
        f.pressed = s;
        s->OnPress(WorldAt(camera, screen));
    }
    if (f.pressed || f.scroll) fingers_.push_back(f);
}

void UIInput::Moved(Finger& f, Vector2 screen, float dt) {
    Vector2 before = f.last;
    f.last = screen;
    // A pressed selectable that takes drags gets every move and keeps the finger from ever
    // starting a scroll.
    if (f.pressed && f.pressed->takesDrag()) {
        f.pressed->OnDrag(WorldAt(f.camera, screen));
        return;
    }
    // With a threshold of 20, a move from (100, 100) to (100, 120) is still a press; at (100, 121)
    // the press is released without a click and the first Drag covers all 21 pixels.
    if (!f.dragging && f.scroll && (screen - f.start).Length() > dragThreshold) {
        f.dragging = true;
        f.scroll->BeginDrag();
        if (f.pressed) {
            f.pressed->OnRelease();
            f.pressed = nullptr;
        }
        before = f.start;  // the scroll catches up with the finger
    }
    if (f.dragging && f.scroll) f.scroll->Drag(WorldAt(f.camera, screen) - WorldAt(f.camera, before), dt);
}

void UIInput::Ended(Finger& f, Vector2 screen, bool canceled) {
    if (f.dragging && f.scroll) f.scroll->EndDrag();
    if (Selectable* s = f.pressed) {
        f.pressed = nullptr;
        s->OnRelease();
        // The click test below then runs on a rebuilt list, and s->interactable is read only once
        // s has been found there again.
        listFresh_ = false;  // the press may have changed what is where
        if (!canceled && SelectableAt(screen) == s && s->interactable) s->OnClick();
    }
    // Copied because erase_if shifts elements over the slot f refers to.
    int id = f.id;
    std::erase_if(fingers_, [id](const Finger& g) { return g.id == id; });
}

void UIInput::Tick(World& world) {
    listFresh_ = false;
    float dt = world.time().unscaledDeltaTime;
    // Index loop over a copy-free view: a click may open screens that add touches to nothing here.
    const auto& touches = world.input().touches();
    for (size_t i = 0; i < touches.size(); ++i) {
        Touch t = touches[i];
        switch (t.phase) {
            case TouchPhase::Began:
                Began(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                if (Finger* f = Find(t.fingerId)) Moved(*f, t.position, dt);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (Finger* f = Find(t.fingerId)) {
                    // The last stretch counts as movement: a finger last seen 15 pixels from its
                    // start and lifted at 30 starts a scroll here, so Ended does not click. The
                    // finger is looked up again because Moved runs callbacks.
                    if (t.position != f->last) Moved(*f, t.position, dt);
                    if ((f = Find(t.fingerId))) Ended(*f, t.position, t.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
}

}  // namespace Platform
