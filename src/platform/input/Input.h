#pragma once
// Touches and keys of the current frame. Screen points are pixels with the origin at the lower left.
// The backend reports raw events (TouchDown, KeyDown, ...) at any time; BeginFrame turns them into
// the frame's state, one phase change per finger per frame, so a tap that went down and up between
// two frames is still seen as Began in one frame and Ended in the next.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : uint8_t { None = 0, Escape, D, F, J, K, Space, Return, F11, P, A, Count };

class InputState {
public:
    InputState();
    // Backend side.
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position, bool canceled = false);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // A mouse wheel turned by `notches` (positive away from the player, scrolling up) with the pointer
    // at `position`; a pointer that moves without a button held.
    void Wheel(float notches, Vector2 position);
    void PointerMove(Vector2 position);
    void BeginFrame();
    void Clear();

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
    enum class EventKind : uint8_t { Down, Move, Up, Cancel, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int fingerId;
        Vector2 position;
        KeyCode key;
    };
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
