/*
 * Factories that take a pooled slot from the current World's TweenManager, write the end value and
 * the fields its kind uses, and return a handle of manager, index and generation. Moves and scales
 * share one path through an axis mask, while fades, tints and values fill the slot themselves. The
 * Kill calls pass straight to the same manager.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Drawable.h"
#include "platform/tween/TweenManager.h"

namespace Platform {
namespace {
// The generation is read after Create, so the handle matches this use of the slot. Slots live in a
// deque, whose growth at the end does not move the one `out` points to.
Tween Make(TweenKind kind, GameObject* target, float duration, TweenData*& out) {
    TweenManager& m = Tweens::Manager();
    uint32_t i = m.Create(kind, target, duration);
    out = &m.At(i);
    return Tween(&m, i, out->generation);
}

Tween MakeMove(TweenKind kind, Transform& t, Vector3 to, uint8_t axes, float duration) {
    TweenData* d;
    Tween tween = Make(kind, &t.gameObject(), duration, d);
    d->transform = &t;
    d->to = to;
    d->axes = axes;
    return tween;
}
}  // namespace

TweenManager& Tweens::Manager() {
    return World::Current().Service<TweenManager>();
}

Tween Tweens::Move(Transform& t, Vector3 to, float duration) {
    return MakeMove(TweenKind::Position, t, to, 0b111, duration);
}
// MoveX(t, 5, 1) stores {5, 0, 0} with mask 001. The zeros are placeholders, not targets, because
// the mask leaves y and z out.
Tween Tweens::MoveX(Transform& t, float to, float duration) {
    return MakeMove(TweenKind::Position, t, {to, 0, 0}, 0b001, duration);
}
Tween Tweens::MoveY(Transform& t, float to, float duration) {
    return MakeMove(TweenKind::Position, t, {0, to, 0}, 0b010, duration);
}
Tween Tweens::MoveLocal(Transform& t, Vector3 to, float duration) {
    return MakeMove(TweenKind::LocalPosition, t, to, 0b111, duration);
}
Tween Tweens::MoveLocalX(Transform& t, float to, float duration) {
    return MakeMove(TweenKind::LocalPosition, t, {to, 0, 0}, 0b001, duration);
}
Tween Tweens::MoveLocalY(Transform& t, float to, float duration) {
    return MakeMove(TweenKind::LocalPosition, t, {0, to, 0}, 0b010, duration);
}
Tween Tweens::Scale(Transform& t, Vector3 to, float duration) {
    return MakeMove(TweenKind::Scale, t, to, 0b111, duration);
}
Tween Tweens::Scale(Transform& t, float to, float duration) {
    return MakeMove(TweenKind::Scale, t, {to, to, to}, 0b111, duration);
}

Tween Tweens::Fade(Drawable& drawable, float to, float duration) {
    TweenData* d;
    Tween tween = Make(TweenKind::Alpha, &drawable.gameObject(), duration, d);
    d->drawable = &drawable;
    // The slot keeps a raw pointer to the drawable, which can be removed while its GameObject
    // stays.
    Manager().Watch(drawable);
    d->to.x = to;
    return tween;
}

Tween Tweens::Fade(Color& color, float to, float duration, GameObject* owner) {
    TweenData* d;
    Tween tween = Make(TweenKind::ColorAlpha, owner, duration, d);
    // Held by address: the colour must outlive the tween, and with no owner no object's going will
    // stop it.
    d->color = &color;
    d->to.x = to;
    return tween;
}

Tween Tweens::Tint(Drawable& drawable, Color to, float duration) {
    TweenData* d;
    Tween tween = Make(TweenKind::Tint, &drawable.gameObject(), duration, d);
    d->drawable = &drawable;
    Manager().Watch(drawable);
    d->toColor = to;
    return tween;
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> setter,
                    GameObject* owner) {
    TweenData* d;
    Tween tween = Make(TweenKind::Value, owner, duration, d);
    d->from.x = from;
    d->to.x = to;
    // A setter cannot be read back, so the start value is supplied here rather than captured.
    d->fromGiven = true;
    d->setter = std::move(setter);
    return tween;
}

Sequence Tweens::NewSequence(GameObject* owner) {
    TweenManager& m = Manager();
    uint32_t i = m.Create(TweenKind::Sequence, owner, 0);
    m.At(i).ease = Ease::Linear;  // children carry their own eases
    return Sequence(&m, i, m.At(i).generation);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, GameObject* owner) {
    Sequence s = NewSequence(owner);
    s.AppendInterval(seconds).AppendCallback(std::move(callback));
    // The handle stands for the whole sequence, not for the callback inside it.
    return s;
}

int Tweens::Kill(GameObject& target, bool complete) {
    TweenManager& m = Manager();
    int before = m.activeCount();
    m.KillTweensOf(&target, complete);
    // Counted as the drop in active tweens: 5 before and 3 after gives 2.
    return before - m.activeCount();
}

void Tweens::KillAll(bool complete) {
    Manager().KillAll(complete);
}

}  // namespace Platform
