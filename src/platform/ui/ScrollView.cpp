/*
 * Moves a content object behind a fixed viewport by keeping one offset and deriving the content's
 * local position from it. Dragging, the wheel, gliding, tweened scrolling and the setters end in
 * SetOffset, which clamps and then calls Place. Drag also measures a speed, which LateUpdate
 * spends once EndDrag has let go. The resting place is read from the content on first use unless
 * SetContentOrigin supplies it.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/UIInput.h"

namespace Platform {

ScrollView::~ScrollView() {
    // Null when Awake never ran.
    if (input_) input_->Forget(this);
}

void ScrollView::Awake() {
    input_ = &world().Service<UIInput>();
}

void ScrollView::OnDisable() {
    // An object disabled in mid-drag may get no EndDrag, and a drag flag left set would keep
    // LateUpdate from gliding or taking the wheel.
    dragging_ = false;
    velocity_ = {};
    if (input_) input_->Forget(this);
}

void ScrollView::Start() {
    if (content && !originKnown_) {
        contentOrigin_ = content->transform().localPosition();
        originKnown_ = true;
    }
    Place();
}

Vector2 ScrollView::maxOffset() const {
    Vector2 size = contentSize;
    if (content)
        if (auto* grid = content->GetComponent<GridLayout>()) size = grid->preferredSize();
    // Content 1000 high in a viewport 400 high can move 600; content shorter than the viewport
    // gives 0, which pins it at its start.
    return {horizontal ? std::max(0.0f, size.x - viewportSize.x) : 0,
            vertical ? std::max(0.0f, size.y - viewportSize.y) : 0};
}

Vector2 ScrollView::Clamp(Vector2 o) const {
    Vector2 m = maxOffset();
    return {Mathf::Clamp(o.x, 0, m.x), Mathf::Clamp(o.y, 0, m.y)};
}

void ScrollView::SetOffset(Vector2 o) {
    offset_ = Clamp(o);
    Place();
}

void ScrollView::Place() {
    if (!content) return;
    if (!originKnown_) {
        contentOrigin_ = content->transform().localPosition();
        originKnown_ = true;
    }
    // Worked out from the resting place each time, never from the current position, so repeated
    // calls do not add up. Y is up, so a growing vertical offset raises the content.
    content->transform().SetLocalPosition(contentOrigin_ + Vector3{-offset_.x, offset_.y, 0});
}

void ScrollView::SetContentOrigin(Vector3 localPosition) {
    contentOrigin_ = localPosition;
    originKnown_ = true;
    Place();
}

float ScrollView::verticalNormalizedPosition() const {
    float m = maxOffset().y;
    return m > 0 ? offset_.y / m : 0;
}

void ScrollView::SetVerticalNormalizedPosition(float t) {
    SetOffset({offset_.x, Mathf::Clamp01(t) * maxOffset().y});
}

Vector2 ScrollView::ToLocal(Vector2 d) const {
    // Offsets are in the view's own units: at a scale of 2, a drag of 10 world units is a step of
    // 5. A zero scale gives no movement instead of a division by zero.
    Vector3 s = transform().lossyScale();
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0};
}

void ScrollView::ScrollTo(const GameObject& item, float seconds) {
    Vector2 centre = transform().position().xy();
    Vector2 d = ToLocal(centre - item.transform().position().xy());
    // An item 100 units below the centre gives d.y = 100 and raises the offset by 100; x has the
    // opposite sign because its offset moves content left.
    Vector2 target = Clamp({offset_.x - (horizontal ? d.x : 0), offset_.y + (vertical ? d.y : 0)});
    velocity_ = {};
    if (seconds <= 0) {
        SetOffset(target);
        return;
    }
    Vector2 from = offset_;
    Tweens::Value(0, 1, seconds,
                  Guard([this, from, target](float t) { SetOffset(from + (target - from) * t); }),
                  &gameObject())
        .SetEase(Ease::OutQuad);
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = {};
}

void ScrollView::Drag(Vector2 worldDelta, float dt) {
    Vector2 d = ToLocal(worldDelta);
    Vector2 step{horizontal ? -d.x : 0, vertical ? d.y : 0};
    SetOffset(offset_ + step);
    if (dt > 0) {
        // The speed follows the finger, smoothed over a few frames as a thumb's flick is uneven.
        Vector2 now = step * (1 / dt);
        // At 60 frames a second k is about 0.17, so each frame takes a sixth of the new speed; a
        // frame of 0.1 s or longer takes it whole.
        float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (now - velocity_) * k;
    }
}

void ScrollView::EndDrag() {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::LateUpdate() {
    if (Clamp(offset_) != offset_) SetOffset(offset_);  // the content got shorter
    if (float notches = world().input().wheelDelta(); notches != 0 && !dragging_) {
        // The wheel works the scroll view under the pointer.
        if (const Camera* camera = Camera::Drawing(gameObject())) {
            Vector2 at = camera->ScreenToWorldPoint(Vector3(world().input().pointerPosition())).xy();
            Rect view = ClipRectWorld();
            if (view.Contains(at)) {
                velocity_ = {};
                // A positive delta goes back towards the start. Vertical scrolling has first claim
                // on the wheel when both directions are on.
                Vector2 step{horizontal && !vertical ? -notches * wheelStep : 0,
                             vertical ? -notches * wheelStep : 0};
                SetOffset(offset_ + step);
            }
        }
    }
    if (dragging_ || (velocity_.x == 0 && velocity_.y == 0)) return;
    float dt = world().time().unscaledDeltaTime;
    Vector2 before = offset_;
    SetOffset(offset_ + velocity_ * dt);
    // Raising the rate to dt makes the slowing independent of frame rate: two frames of half the
    // length leave the same speed as one whole frame.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // Stopped by an end, or too slow to see.
    if (offset_.x == before.x) velocity_.x = 0;
    if (offset_.y == before.y) velocity_.y = 0;
    if (velocity_.Length() < 1) velocity_ = {};
}

Rect ScrollView::ClipRectWorld() const {
    Vector3 p = transform().position();
    Vector3 s = transform().lossyScale();
    // Absolute scales keep the box's width and height positive when the object is mirrored.
    float w = viewportSize.x * std::fabs(s.x), h = viewportSize.y * std::fabs(s.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace Platform
