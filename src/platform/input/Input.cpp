/*
 * Gathers input events as they are pushed and turns them, once per BeginFrame, into the touches,
 * key edges and wheel turn that game code reads. Push stamps and queues; BeginFrame ages last
 * frame's touches, then runs the queue through Apply, which refuses an event that would hide a
 * phase its finger already took in this frame. Refused events stay queued for the next frame. The
 * static Input calls read the state of the current World, so the touches and keys they show hold
 * still between two BeginFrame calls unless Clear empties them.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/World.h"

namespace Platform {

// Room set aside up front, so that up to ten touches and 32 queued events need no allocation
// during a frame.
InputState::InputState() {
    touches_.reserve(10);
    pending_.reserve(32);
    deferred_.reserve(32);
    changed_.reserve(10);
}

void InputState::Push(InputEvent e) {
    // Replaces any stamp the caller set. Events pushed before the first BeginFrame carry frame 0
    // and time 0.
    e.frame = frames_;
    e.time = now_;
    // Comes before the switch, so that the journal also sees the wheel and pointer events that
    // return early.
    if (journal_) journal_->Pushed(e);
    switch (e.kind) {
        case InputEventKind::Wheel:  // summed into the next frame, never deferred
            wheelPending_ += e.wheel;
            pointer_ = e.position;
            return;
        case InputEventKind::PointerMove:
            pointer_ = e.position;
            return;
        case InputEventKind::TouchDown:
        case InputEventKind::TouchMove:
            pointer_ = e.position;
            break;
        default:
            break;
    }
    // Lifts and cancels reach here without touching pointer_, which stays at the last down or
    // move.
    pending_.push_back(e);
}

void InputState::TouchDown(int f, Vector2 p) {
    Push(InputEvent::Touch(InputEventKind::TouchDown, f, p));
}
void InputState::TouchMove(int f, Vector2 p) {
    Push(InputEvent::Touch(InputEventKind::TouchMove, f, p));
}
void InputState::TouchUp(int f, Vector2 p, bool canceled) {
    Push(InputEvent::Touch(canceled ? InputEventKind::TouchCancel : InputEventKind::TouchUp, f, p));
}
void InputState::KeyDown(KeyCode k) {
    Push(InputEvent::Key(InputEventKind::KeyDown, k));
}
void InputState::KeyUp(KeyCode k) {
    Push(InputEvent::Key(InputEventKind::KeyUp, k));
}
void InputState::Wheel(float notches, Vector2 p) {
    InputEvent e = InputEvent::Touch(InputEventKind::Wheel, 0, p);
    e.wheel = notches;
    Push(e);
}
void InputState::PointerMove(Vector2 p) {
    Push(InputEvent::Touch(InputEventKind::PointerMove, 0, p));
}

// The result points into touches_ and holds only until that vector grows or loses an element.
Touch* InputState::Find(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

const Touch* InputState::FindTouch(int fingerId) const {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Held keys are dropped with no up edge. The pointer, the frame count, the clock and the journal
// stay as they are.
void InputState::Clear() {
    wheel_ = wheelPending_ = 0;
    touches_.clear();
    pending_.clear();
    deferred_.clear();
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
}

// False means the event must wait for the next frame; true means it is used up, even if there was
// nothing to do. `changed` lists the fingers whose phase was already set in this frame.
bool InputState::Apply(const Event& e, std::vector<int>& changed) {
    auto alreadyChanged = [&](int f) {
        return std::find(changed.begin(), changed.end(), f) != changed.end();
    };
    switch (e.kind) {
        case InputEventKind::KeyDown:
            // Only a key not yet held gives an edge, so a repeated KeyDown adds none. Down and up
            // in one frame set both edges and leave held_ false.
            if (!held_[Index(e.key)]) down_[Index(e.key)] = true;
            held_[Index(e.key)] = true;
            return true;
        case InputEventKind::KeyUp:
            if (held_[Index(e.key)]) up_[Index(e.key)] = true;
            held_[Index(e.key)] = false;
            return true;
        case InputEventKind::TouchDown: {
            if (alreadyChanged(e.fingerId)) return false;
            if (Touch* t = Find(e.fingerId)) {  // a down for a finger still known: treat as a move
                // The phase stays Stationary and the finger is not marked as changed, so a later
                // move or lift in this frame still applies.
                t->deltaPosition = e.position - t->position;
                t->position = e.position;
                return true;
            }
            touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
            changed.push_back(e.fingerId);
            return true;
        }
        case InputEventKind::TouchMove: {
            Touch* t = Find(e.fingerId);
            // A move for an unknown finger is used up here; returning false would queue it again
            // every frame.
            if (!t) return true;
            if (alreadyChanged(e.fingerId) && t->phase != TouchPhase::Moved) {
                if (t->phase == TouchPhase::Began) {  // keep Began; only the point follows the finger
                    t->position = e.position;
                    return true;
                }
                // The finger has ended in this frame. The move waits, and is dropped next frame
                // when the touch is gone.
                return false;
            }
            // Moves within a frame add up: x from 10 to 13 to 18 gives 3 + 5 = 8.
            t->deltaPosition = t->deltaPosition + (e.position - t->position);
            t->position = e.position;
            t->phase = TouchPhase::Moved;
            if (!alreadyChanged(e.fingerId)) changed.push_back(e.fingerId);
            return true;
        }
        case InputEventKind::TouchUp:
        case InputEventKind::TouchCancel: {
            Touch* t = Find(e.fingerId);
            if (!t) return true;
            // A tap within one frame shows Began first; its lift waits for the next frame.
            if (alreadyChanged(e.fingerId) && t->phase == TouchPhase::Began) return false;
            t->deltaPosition = e.position - t->position;
            t->position = e.position;
            t->phase = e.kind == InputEventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (!alreadyChanged(e.fingerId)) changed.push_back(e.fingerId);
            return true;
        }
        case InputEventKind::Wheel:
        case InputEventKind::PointerMove:
            return true;  // taken when pushed
    }
    return true;
}

void InputState::BeginFrame(double frameSeconds) {
    // Called before the count goes up, so the journal sees the boundary right after the events
    // stamped with the old frame number.
    if (journal_) journal_->FrameBegun(frameSeconds);
    ++frames_;
    now_ += frameSeconds;
    down_.fill(false);
    up_.fill(false);
    wheel_ = wheelPending_;
    wheelPending_ = 0;
    // Age last frame's touches: ended ones go, the rest hold still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    changed_.clear();
    deferred_.clear();
    // Once an event of a finger is deferred, its later ones are too, which keeps their order.
    // Down, up, down of one finger pushed together give Began, then Ended, then Began over three
    // frames. Keys and other fingers are not held back.
    for (const Event& e : pending_) {
        bool fingerDeferred = std::any_of(deferred_.begin(), deferred_.end(), [&](const Event& d) {
            return d.IsTouch() && d.fingerId == e.fingerId;
        });
        bool isTouch = e.IsTouch();
        if ((isTouch && fingerDeferred) || !Apply(e, changed_)) deferred_.push_back(e);
    }
    // The deferred events become the head of the queue, ahead of whatever is pushed next. Swapping
    // keeps the storage of both vectors.
    pending_.swap(deferred_);
    deferred_.clear();
}

namespace {
InputState& Current() {
    return World::Current().input();
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(Current().touches().size());
}
const Touch& Input::GetTouch(int index) {
    // at() throws for an index out of range, a negative one included.
    return Current().touches().at(index);
}
const std::vector<Touch>& Input::touches() {
    return Current().touches();
}
bool Input::GetKey(KeyCode k) {
    return Current().GetKey(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return Current().GetKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return Current().GetKeyUp(k);
}

}  // namespace Platform
