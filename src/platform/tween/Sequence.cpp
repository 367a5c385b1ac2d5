/*
 * Builds a timeline by nesting tweens in this sequence's data through TweenManager::Nest.
 * sequenceEnd is where the next appended item goes, and lastAppend is where the latest one began,
 * which Join uses. A stale sequence handle, or a tween of another manager, leaves the timeline
 * unchanged.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"

namespace Platform {

Sequence& Sequence::Append(const Tween& tween) {
    TweenData* d = data();
    if (d && tween.manager() == manager_) {
        // The end is read before Nest moves it: appending 2 s and then 3 s to an empty sequence
        // gives starts 0 and 2 and an end of 5.
        float at = d->sequenceEnd;
        if (manager_->Nest(*d, tween.index(), at)) d->lastAppend = at;
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    TweenData* d = data();
    if (d && tween.manager() == manager_) manager_->Nest(*d, tween.index(), d->lastAppend);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    TweenData* d = data();
    if (d && tween.manager() == manager_) manager_->Nest(*d, tween.index(), std::max(0.0f, atSeconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenData* d = data()) {
        // An interval counts as the last append, so a Join after it starts together with the gap.
        d->lastAppend = d->sequenceEnd;
        d->sequenceEnd += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenData* d = data();
    return d ? InsertCallback(d->sequenceEnd, std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenData* d = data();
    if (!d) return *this;
    uint32_t i = manager_->Create(TweenKind::Callback, nullptr, 0);
    d = data();  // creating may have grown the pool
    manager_->At(i).callback = std::move(callback);
    manager_->Nest(*d, i, std::max(0.0f, atSeconds));
    return *this;
}

}  // namespace Platform
