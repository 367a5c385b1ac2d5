#pragma once
// Runs the tweens of a World in the frame loop's animation step (a World service; Tweens:: makes it).
// Slots are pooled: a finished tween's slot is reused and its handles go stale.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"

namespace Platform {

class Drawable;
class GameObject;
class Transform;

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    Scale,
    Alpha,
    ColorAlpha,
    Tint,
    Value,
    Sequence,
    Callback
};

struct TweenChild {
    uint32_t index;
    float start;  // sequence time at which it begins (its own delay follows)
};

struct TweenData {
    uint32_t generation = 0;
    bool inUse = false;
    bool killed = false;
    bool playing = false;
    bool started = false;   // start values captured
    bool complete = false;  // reached its end going forward
    bool autoKill = true;
    bool unscaled = false;
    bool isChild = false;
    bool fromGiven = false;
    int8_t direction = 1;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    uint8_t axes = 0b111;  // position/scale axes written: x, y, z bits
    int loops = 1;         // -1: forever
    float duration = 0;
    float delay = 0;
    float delayLeft = 0;
    float elapsed = 0;  // sequences: the time last applied; children: -1 before their start
    GameObject* target = nullptr;
    Transform* transform = nullptr;
    Drawable* drawable = nullptr;
    Color* color = nullptr;
    Vector3 from, to;
    Color fromColor, toColor;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    std::function<void()> callback;
    std::vector<TweenChild> children;
    float sequenceEnd = 0;  // length of a sequence
    float lastAppend = 0;   // where the last Append began (Join places there)

    float FullDuration() const;  // delay excluded; forever counts as one loop
};

class TweenManager : public FrameSystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    void Tick(World& world) override;

    uint32_t Create(TweenKind kind, GameObject* target, float duration);
    TweenData* Get(uint32_t index, uint32_t generation);
    TweenData& At(uint32_t index) { return slots_[index]; }

    void Play(TweenData& d, int direction);
    void Restart(TweenData& d);
    void Complete(TweenData& d);
    void Kill(TweenData& d, bool complete);
    // Moves a tween into a sequence's timeline; false when it cannot be nested (running, nested already).
    bool Nest(TweenData& sequence, uint32_t child, float at);

    void KillTweensOf(GameObject* target, bool complete);
    void KillAll(bool complete);
    // Called when a target object is going: its tweens stop without callbacks.
    void TargetGone(GameObject* target);
    // A drawable removed on its own (its object stays): tweens of its colour stop quietly.
    void DrawableGone(const Drawable* drawable);
    void Watch(Drawable& drawable);
    int playingCount() const;
    int activeCount() const;

private:
    void Advance(TweenData& d, float dt);
    void Goto(TweenData& d, float elapsed, bool fireCallbacks);
    void GotoSequence(TweenData& d, float t, bool fireCallbacks);
    void Begin(TweenData& d);
    void Apply(TweenData& d, float eased);
    bool TargetAlive(TweenData& d);
    void Finish(TweenData& d);
    void Release(uint32_t index);
    void Link(GameObject* target);

    World& world_;
    std::deque<TweenData> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level tweens, in creation order
};

}  // namespace Platform
