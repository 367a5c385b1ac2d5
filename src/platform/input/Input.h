#pragma once
// Touches and keys of the current frame. Screen points are pixels with the origin at the lower left.
// Producers push time-stamped events (InputEvent) at any time into one queue; BeginFrame turns them
// into the frame's state, one phase change per finger per frame, so a tap that went down and up
// between two frames is still seen as Began in one frame and Ended in the next.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace Platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    InputState();
    // Producer side. Push is the one way in; the calls below it are its shorthands.
    void Push(InputEvent event);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position, bool canceled = false);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // A mouse wheel turned by `notches` (positive away from the player, scrolling up) with the pointer
    // at `position`; a pointer that moves without a button held.
    void Wheel(float notches, Vector2 position);
    void PointerMove(Vector2 position);
    // The host, before each frame's tick: the events pushed so far become the frame's input. The
    // frame's length stamps the events that follow (and is what a journal records).
    void BeginFrame(double frameSeconds);
    void BeginFrame() { BeginFrame(0); }
    void Clear();
    // One journal at a time sees the events and frames (null: none).
    void SetJournal(InputJournal* journal) { journal_ = journal; }
    InputJournal* journal() const { return journal_; }
    uint32_t frameCount() const { return frames_; }

    // Game side.
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetKey(KeyCode k) const { return held_[Index(k)]; }
    bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool GetKeyUp(KeyCode k) const { return up_[Index(k)]; }
    const Touch* FindTouch(int fingerId) const;
    // The wheel's notches of this frame, and where the pointer was last seen.
    float wheelDelta() const { return wheel_; }
    Vector2 pointerPosition() const { return pointer_; }

private:
    using Event = InputEvent;
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    Touch* Find(int fingerId);
    bool Apply(const Event& e, std::vector<int>& changedFingers);

    std::vector<Touch> touches_;
    std::vector<Event> pending_;
    std::vector<Event> deferred_;
    std::vector<int> changed_;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{}, down_{}, up_{};
    float wheelPending_ = 0, wheel_ = 0;
    Vector2 pointer_{};
    InputJournal* journal_ = nullptr;
    uint32_t frames_ = 0;
    double now_ = 0;
};

// The current World's input, as game code reads it.
class Input {
public:
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The back key: Escape on a desktop, the system back button on a phone.
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }
};

}  // namespace Platform
