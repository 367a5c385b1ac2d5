/*
 * Stores tweens in reusable slots and moves them on each Tick. Create takes a slot, Advance works
 * out the new time, and Goto turns that time into a value that Apply writes to the target, or
 * hands a sequence to GotoSequence, which drives its children. Killing only sets a flag; the end
 * of Tick releases the slot and raises its generation, which makes old handles stale. TargetGone
 * and DrawableGone clear the pointers held in matching slots.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/Drawable.h"

namespace Platform {
namespace {
// Rides on every object a tween animates: when the object goes, its tweens stop quietly.
class TweenLink : public Behaviour {
public:
    TweenLink(TweenManager* m, GameObject* o) : manager_(m), object_(o) {}
    // The manager is called from here, so it must outlive the objects it has linked.
    ~TweenLink() override { manager_->TargetGone(object_); }

private:
    TweenManager* manager_;
    GameObject* object_;
};

// Bits 1, 2 and 4 select x, y and z. An axis left out keeps its current value, so separate tweens
// can move x and y of one transform at the same time.
Vector3 Blend(Vector3 current, Vector3 value, uint8_t axes) {
    if (axes & 1) current.x = value.x;
    if (axes & 2) current.y = value.y;
    if (axes & 4) current.z = value.z;
    return current;
}

// Calls a stored callback without letting it overwrite itself while running.
void Fire(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> f = std::move(slot);
    slot = nullptr;
    f();
    // The callback goes back only when it set no new one, so a tween played again can fire it once
    // more.
    if (!slot) slot = std::move(f);
}
}  // namespace

float TweenData::FullDuration() const {
    // A sequence's length ignores the loop settings; for other tweens 3 loops of 0.5 s give 1.5,
    // and forever counts as one cycle.
    if (kind == TweenKind::Sequence) return sequenceEnd;
    if (kind == TweenKind::Callback) return 0;
    return duration * static_cast<float>(loops < 0 ? 1 : std::max(loops, 1));
}

TweenManager::TweenManager(World& world) : world_(world) {
    active_.reserve(256);
    free_.reserve(256);
    // A board's worth of tweens is made up front, so play never grows the slot list.
    constexpr uint32_t kWarmSlots = 64;
    slots_.resize(kWarmSlots);
    // Pushed from high to low, so slot 0 is at the back and is taken first.
    for (uint32_t i = kWarmSlots; i-- > 0;) free_.push_back(i);
    world_.AddSystem(this);
}

TweenManager::~TweenManager() {
    world_.RemoveSystem(this);
}

uint32_t TweenManager::Create(TweenKind kind, GameObject* target, float duration) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    TweenData& d = slots_[i];
    // The generation must survive the reset, or old handles could match the new tween. The
    // children vector is carried over only to keep its capacity.
    uint32_t generation = d.generation;
    std::vector<TweenChild> children = std::move(d.children);
    children.clear();
    d = TweenData{};
    d.generation = generation;
    d.children = std::move(children);
    d.inUse = true;
    d.playing = true;
    d.kind = kind;
    d.duration = std::max(0.0f, duration);
    d.target = target;
    if (target) Link(target);
    active_.push_back(i);
    return i;
}

TweenData* TweenManager::Get(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    TweenData& d = slots_[index];
    return d.inUse && d.generation == generation ? &d : nullptr;
}

void TweenManager::Link(GameObject* target) {
    // One link per object is enough, since TargetGone finds each tween with that target.
    for (const auto& c : target->components())
        if (dynamic_cast<TweenLink*>(c.get())) return;
    target->AddComponent<TweenLink>(this, target);
}

void TweenManager::Release(uint32_t index) {
    TweenData& d = slots_[index];
    if (!d.inUse) return;
    d.inUse = false;
    ++d.generation;
    // Clearing the functions frees what they captured now, not when the slot is next reused.
    d.setter = nullptr;
    d.onComplete = nullptr;
    d.callback = nullptr;
    // Tick drops nested tweens from active_ without releasing them, so their slots are given back
    // here, with the sequence.
    for (const TweenChild& c : d.children) Release(c.index);
    d.children.clear();
    free_.push_back(index);
}

void TweenManager::Tick(World& world) {
    const TimeState& time = world.time();
    // The count is fixed first, so tweens created by callbacks in this pass wait for the next
    // Tick.
    size_t n = active_.size();
    for (size_t k = 0; k < n; ++k) {
        TweenData& d = slots_[active_[k]];
        if (!d.inUse || d.killed || d.isChild) continue;
        Advance(d, d.unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    // This pass compacts active_ in place and keeps its order. Slots are released only here, so a
    // callback in the first pass cannot cause the slot being advanced to be reused.
    size_t out = 0;
    for (size_t k = 0; k < active_.size(); ++k) {
        uint32_t i = active_[k];
        TweenData& d = slots_[i];
        if (d.isChild) continue;  // its sequence owns it now
        if (d.killed) {
            Release(i);
            continue;
        }
        active_[out++] = i;
    }
    active_.resize(out);
}

// A null target passes, as not every kind needs one. Kinds that write through a transform,
// drawable or color pointer also need that pointer, which is null once its owner has gone.
bool TweenManager::TargetAlive(TweenData& d) {
    if (d.killed) return false;
    if (d.target && d.target->isDestroyed()) return false;
    switch (d.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Scale:
            return d.transform != nullptr;
        case TweenKind::Alpha:
        case TweenKind::Tint:
            return d.drawable != nullptr;
        case TweenKind::ColorAlpha:
            return d.color != nullptr;
        default:
            return true;
    }
}

void TweenManager::Advance(TweenData& d, float dt) {
    if (!d.playing) return;
    if (!TargetAlive(d)) {
        d.killed = true;
        return;
    }
    if (d.direction > 0 && d.delayLeft > 0) {
        d.delayLeft -= dt;
        if (d.delayLeft > 0) return;
        // Time left over from the delay is played at once: with 0.1 s of delay left and a step of
        // 0.25 s, the tween moves 0.15 s.
        dt = -d.delayLeft;
        d.delayLeft = 0;
    }
    bool forever = d.loops < 0 && d.kind != TweenKind::Sequence;
    float total = d.FullDuration();
    // The -1 that marks a sequence before its start must not count as time owed, so it is raised
    // to 0.
    float next = std::max(d.elapsed, 0.0f) + dt * d.direction;
    if (d.direction > 0) {
        if (!forever && next >= total) {
            // A step past the end is cut to exactly total, so the last value does not depend on
            // the frame time.
            Goto(d, total, true);
            Finish(d);
            return;
        }
        // Forever: keep the clock small, on an even cycle so a yoyo keeps its phase.
        if (forever && d.duration > 0 && next >= 2 * d.duration) next -= 2 * d.duration;
    } else if (next <= 0) {
        // Back at the start the tween only stops; it is neither complete nor killed, so
        // PlayForward can run it again.
        Goto(d, 0, true);
        d.playing = false;
        return;
    }
    Goto(d, next, true);
}

void TweenManager::Finish(TweenData& d) {
    if (d.killed) return;
    d.complete = true;
    d.playing = false;
    Fire(d.onComplete);
    // The callback may have restarted the tween. playing is then true again, and the automatic
    // kill must not undo that.
    if (d.autoKill && !d.playing) d.killed = true;
}

// Start values are read on the first step, not at creation, so a delayed or nested tween begins
// where its target is by then. A start value given in advance is kept.
void TweenManager::Begin(TweenData& d) {
    d.started = true;
    if (d.fromGiven) return;
    switch (d.kind) {
        case TweenKind::Position:
            d.from = d.transform->position();
            break;
        case TweenKind::LocalPosition:
            d.from = d.transform->localPosition();
            break;
        case TweenKind::Scale:
            d.from = d.transform->localScale();
            break;
        case TweenKind::Alpha:
            d.from.x = d.drawable->color.a;
            break;
        case TweenKind::ColorAlpha:
            d.from.x = d.color->a;
            break;
        case TweenKind::Tint:
            d.fromColor = d.drawable->color;
            break;
        default:
            break;
    }
}

void TweenManager::Apply(TweenData& d, float e) {
    switch (d.kind) {
        case TweenKind::Position:
            d.transform->SetPosition(Blend(d.transform->position(), Mathf::Lerp(d.from, d.to, e), d.axes));
            break;
        case TweenKind::LocalPosition:
            d.transform->SetLocalPosition(
                Blend(d.transform->localPosition(), Mathf::Lerp(d.from, d.to, e), d.axes));
            break;
        case TweenKind::Scale:
            d.transform->SetLocalScale(
                Blend(d.transform->localScale(), Mathf::Lerp(d.from, d.to, e), d.axes));
            break;
        case TweenKind::Alpha:
            d.drawable->color.a = Mathf::LerpUnclamped(d.from.x, d.to.x, e);
            break;
        case TweenKind::ColorAlpha:
            d.color->a = Mathf::LerpUnclamped(d.from.x, d.to.x, e);
            break;
        case TweenKind::Tint: {
            const Color &a = d.fromColor, &b = d.toColor;
            d.drawable->color = {Mathf::LerpUnclamped(a.r, b.r, e), Mathf::LerpUnclamped(a.g, b.g, e),
                                 Mathf::LerpUnclamped(a.b, b.b, e), Mathf::LerpUnclamped(a.a, b.a, e)};
            break;
        }
        case TweenKind::Value:
            if (d.setter) d.setter(Mathf::LerpUnclamped(d.from.x, d.to.x, e));
            break;
        default:
            break;
    }
}

void TweenManager::Goto(TweenData& d, float elapsed, bool fireCallbacks) {
    if (d.kind == TweenKind::Sequence) {
        GotoSequence(d, elapsed, fireCallbacks);
        return;
    }
    if (!TargetAlive(d)) {
        d.killed = true;
        return;
    }
    if (!d.started) {
        // A tween that never started has written nothing, so a rewind to 0 has nothing to undo.
        if (elapsed <= 0 && d.direction < 0) return;
        Begin(d);
    }
    d.elapsed = elapsed;
    float t;
    if (d.duration <= 0) {
        // A zero duration cannot be divided by, so the direction alone picks the end value or the
        // start value.
        t = d.direction > 0 ? 1.0f : 0.0f;
    } else {
        // Splits the time into whole cycles and the part within the current one: 1.25 s at a
        // duration of 0.5 s is cycle 2 with 0.25 s local, so t is 0.5.
        float cycle = std::floor(elapsed / d.duration);
        float local = elapsed - cycle * d.duration;
        if (d.loops >= 0 && elapsed >= d.FullDuration()) {
            // At the exact end the split above would begin a new cycle at 0 and jump back to the
            // start. Three loops end in cycle 2 at full length instead.
            cycle = static_cast<float>(std::max(d.loops, 1) - 1);
            local = d.duration;
        }
        t = local / d.duration;
        // Odd cycles run in reverse, so a yoyo of 2 loops ends on its start value.
        if (d.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0f) == 1.0f) t = 1 - t;
    }
    Apply(d, Evaluate(d.ease, Mathf::Clamp01(t)));
}

// Brings each child to the state it has at time t, in either direction. That state is the child's
// own elapsed time, or -1 before its start; a child whose state has not changed is skipped, so a
// finished one does not keep writing to its target.
void TweenManager::GotoSequence(TweenData& d, float t, bool fireCallbacks) {
    if (!d.started) {
        d.started = true;
        d.elapsed = -1;  // callbacks placed at the very start fire on the first step
    }
    float prev = d.elapsed;
    bool forward = t >= prev;
    // Index loop: a callback may append to this sequence.
    for (size_t k = 0; k < d.children.size(); ++k) {
        TweenChild c = d.children[k];
        TweenData& ch = slots_[c.index];
        if (ch.killed) continue;
        float begin = c.start + ch.delay;
        if (ch.kind == TweenKind::Callback) {
            // A callback fires only when a forward step crosses its time: a step from 0.9 to 1.1
            // fires one placed at 1.0, and the next step does not.
            if (fireCallbacks && forward && prev < begin && t >= begin) Fire(ch.callback);
            continue;
        }
        float full = ch.FullDuration();
        // A 0.5 s child placed at 2 s has state 0.3 at t = 2.3, and stays at 0.5 from t = 2.5 on.
        float state = t >= begin ? std::min(t - begin, full) : -1.0f;
        if (t >= d.sequenceEnd && state >= 0) state = full;  // the end is exact, whatever the rounding
        if (state == ch.elapsed) continue;
        if (state < 0) {
            if (ch.started) {
                // Rewinding past the child's start puts its start value back. The direction must
                // be -1 for this, since a zero-length tween picks its value by direction.
                ch.direction = -1;
                Goto(ch, 0, fireCallbacks);
            }
            ch.elapsed = -1;
            ch.complete = false;
            continue;
        }
        ch.direction = forward ? 1 : -1;
        Goto(ch, state, fireCallbacks);
        // Nested tweens do not pass through Finish, so completion is handled here. The flag keeps
        // onComplete from firing twice and is cleared when the timeline runs back.
        if (forward && state >= full && !ch.complete) {
            ch.complete = true;
            if (fireCallbacks) Fire(ch.onComplete);
        } else if (!forward && state < full) {
            ch.complete = false;
        }
    }
    d.elapsed = t;
}

void TweenManager::Play(TweenData& d, int direction) {
    // A nested tween is driven by its sequence alone, so direct calls on it are ignored.
    if (d.killed || d.isChild) return;
    d.direction = static_cast<int8_t>(direction);
    if (direction > 0) {
        if (d.complete) return;
        d.playing = true;
    } else {
        if (d.elapsed <= 0) return;
        d.complete = false;
        d.playing = true;
    }
}

void TweenManager::Restart(TweenData& d) {
    if (d.killed || d.isChild) return;
    if (d.started) {
        d.direction = -1;
        // The rewind writes the start values at once, with callbacks off so that the children's do
        // not fire.
        Goto(d, 0, false);
    }
    // Back at -1, a sequence crosses time 0 again and fires the callbacks placed there on the
    // replay.
    d.elapsed = d.kind == TweenKind::Sequence ? -1.0f : 0.0f;
    d.delayLeft = d.delay;
    d.complete = false;
    d.direction = 1;
    d.playing = true;
}

void TweenManager::Complete(TweenData& d) {
    if (!d.inUse || d.killed || d.complete || d.isChild || !TargetAlive(d)) return;
    d.direction = 1;
    d.delayLeft = 0;
    Goto(d, d.FullDuration(), true);
    // The flags are set before the callback runs, so a call to Complete from inside it returns at
    // once.
    d.complete = true;
    d.playing = false;
    Fire(d.onComplete);
}

void TweenManager::Kill(TweenData& d, bool complete) {
    if (!d.inUse || d.killed) return;
    if (complete) Complete(d);
    // The tween is only flagged, so a callback can kill others while Tick is walking active_.
    d.killed = true;
    d.playing = false;
}

bool TweenManager::Nest(TweenData& sequence, uint32_t child, float at) {
    if (child >= slots_.size() || &slots_[child] == &sequence) return false;
    TweenData& ch = slots_[child];
    // Only a fresh tween without a sequence is accepted, so a child has one owner and its slot is
    // released once.
    if (!ch.inUse || ch.killed || ch.isChild || ch.started) return false;
    ch.isChild = true;
    ch.playing = false;
    ch.elapsed = -1;
    sequence.children.push_back({child, at});
    // A child that fits inside does not move the end: with an end of 5, a 1 s child at 2 leaves it
    // at 5, and one at 4.5 makes it 5.5.
    sequence.sequenceEnd = std::max(sequence.sequenceEnd, at + ch.delay + ch.FullDuration());
    return true;
}

// Tweens nested in a sequence are left alone here and go on with it, even when they animate this
// target.
void TweenManager::KillTweensOf(GameObject* target, bool complete) {
    for (size_t k = 0; k < active_.size(); ++k) {
        TweenData& d = slots_[active_[k]];
        if (d.inUse && !d.isChild && d.target == target) Kill(d, complete);
    }
}

void TweenManager::KillAll(bool complete) {
    for (size_t k = 0; k < active_.size(); ++k) {
        TweenData& d = slots_[active_[k]];
        if (d.inUse && !d.isChild) Kill(d, complete);
    }
}

void TweenManager::TargetGone(GameObject* target) {
    // The search covers the slots rather than active_, because nested tweens are dropped from that
    // list but hold the same pointers.
    for (TweenData& d : slots_) {
        if (!d.inUse || d.target != target) continue;
        d.killed = true;
        d.playing = false;
        d.target = nullptr;
        d.transform = nullptr;
        d.drawable = nullptr;
        d.color = nullptr;
    }
}

void TweenManager::Watch(Drawable& drawable) {
    drawable.tweens_ = this;
}

// Unlike TargetGone, this leaves the target and transform pointers set, as only the drawable has
// gone.
void TweenManager::DrawableGone(const Drawable* drawable) {
    for (TweenData& d : slots_) {
        if (!d.inUse || d.drawable != drawable) continue;
        d.killed = true;
        d.playing = false;
        d.drawable = nullptr;
    }
}

// Nest sets playing to false on a child, so a running sequence counts as one, however many tweens
// it holds.
int TweenManager::playingCount() const {
    int n = 0;
    for (uint32_t i : active_) n += slots_[i].inUse && !slots_[i].killed && slots_[i].playing;
    return n;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (uint32_t i : active_) n += slots_[i].inUse && !slots_[i].killed && !slots_[i].isChild;
    return n;
}

}  // namespace Platform
