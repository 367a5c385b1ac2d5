#pragma once
// A handle to a running tween. Tweens play as soon as they are made and are killed when they complete
// (SetAutoKill(false) keeps them for PlayBackwards/PlayForward). Calls on a stale handle do nothing.
//
//   Tweens::MoveLocalY(card.transform(), 120, 0.3f).SetEase(Ease::OutQuad).OnComplete([&] { ... });
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace Platform {

class TweenManager;
struct TweenData;

class Tween {
public:
    Tween() = default;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    // Not killed (a completed tween kept with SetAutoKill(false) is still active).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed() const;   // seconds into the tween, delay excluded
    float Duration() const;  // all loops (one when looping forever)

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    Tween& SetAutoKill(bool autoKill);
    // Runs on real frame time, whatever the time scale (pause screens).
    Tween& SetTimeScaleIndependent(bool independent = true);
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    void PlayForward();
    void PlayBackwards();
    void Restart();
    // Jumps to the end (complete callback included) and stops.
    void Complete();
    void Kill(bool complete = false);

    uint32_t index() const { return index_; }
    TweenManager* manager() const { return manager_; }

protected:
    TweenData* data() const;
    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace Platform
