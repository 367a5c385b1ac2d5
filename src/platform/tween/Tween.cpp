/*
 * Turns calls on a light handle into changes to the TweenData it refers to. Operations look up
 * index and generation through data(), which gives null once the slot has been released, so a
 * stale handle reads as inactive and its setters do nothing. Setters and Pause write fields
 * directly, while playing, restarting, completing and killing go through TweenManager.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenManager.h"

namespace Platform {

TweenData* Tween::data() const {
    return manager_ ? manager_->Get(index_, generation_) : nullptr;
}

bool Tween::IsActive() const {
    TweenData* d = data();
    // A killed tween keeps its slot until the manager releases it, so a valid handle alone does
    // not mean active.
    return d && !d->killed;
}

bool Tween::IsPlaying() const {
    TweenData* d = data();
    return d && !d->killed && d->playing;
}

bool Tween::IsComplete() const {
    TweenData* d = data();
    return d && d->complete;
}

float Tween::Elapsed() const {
    TweenData* d = data();
    // A nested tween before its start, or a restarted sequence, holds -1, which reads as 0 here.
    return d && d->elapsed > 0 ? d->elapsed : 0;
}

float Tween::Duration() const {
    TweenData* d = data();
    return d ? d->FullDuration() : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenData* d = data()) d->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // delayLeft counts down while delay keeps the full value, so that Restart can wait again.
    if (TweenData* d = data(); d && !d->started) d->delay = d->delayLeft = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenData* d = data(); d && !d->started) {
        // Any negative count is stored as -1, forever, and 0 becomes 1.
        d->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenData* d = data()) d->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTimeScaleIndependent(bool independent) {
    if (TweenData* d = data()) d->unscaled = independent;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenData* d = data()) d->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (TweenData* d = data()) d->playing = false;
}

void Tween::Play() {
    if (TweenData* d = data()) manager_->Play(*d, d->direction);
}

void Tween::PlayForward() {
    if (TweenData* d = data()) manager_->Play(*d, 1);
}

void Tween::PlayBackwards() {
    if (TweenData* d = data()) manager_->Play(*d, -1);
}

void Tween::Restart() {
    if (TweenData* d = data()) manager_->Restart(*d);
}

void Tween::Complete() {
    TweenData* d = data();
    if (!d) return;
    manager_->Complete(*d);
    if (d->autoKill) d->killed = true;
}

void Tween::Kill(bool complete) {
    if (TweenData* d = data()) manager_->Kill(*d, complete);
}

}  // namespace Platform
