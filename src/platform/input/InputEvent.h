#pragma once
// One input as it arrives: a finger going down, moving, lifting or cancelled, a key, a wheel turn or a
// pointer moving with no button held. Every producer (the window, a browser, the headless host, a flow
// script, a simulated player, a replay) makes these and hands them to InputState::Push; the frame
// consumes them in order. Screen points are pixels with the origin at the lower left.
#include <cstdint>

#include "platform/core/Math.h"

namespace Platform {

enum class KeyCode : uint8_t { None = 0, Escape, D, F, J, K, Space, Return, F11, P, A, Count };

enum class InputEventKind : uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    Wheel,        // `wheel` notches, positive away from the player (scrolling up), at `position`
    PointerMove,  // the pointer at `position` with no button held
};

struct InputEvent {
    InputEventKind kind = InputEventKind::TouchDown;
    int fingerId = 0;
    Vector2 position{};
    KeyCode key = KeyCode::None;
    float wheel = 0;
    // When it arrived: the frame being gathered (the count of frames begun before it) and that frame's
    // time in seconds since the input state started. InputState::Push stamps both.
    uint32_t frame = 0;
    double time = 0;

    bool IsTouch() const { return kind <= InputEventKind::TouchCancel; }

    static InputEvent Touch(InputEventKind kind, int fingerId, Vector2 position) {
        InputEvent e;
        e.kind = kind;
        e.fingerId = fingerId;
        e.position = position;
        return e;
    }
    static InputEvent Key(InputEventKind kind, KeyCode key) {
        InputEvent e;
        e.kind = kind;
        e.key = key;
        return e;
    }
};

// Sees every event pushed and every frame begun, in order: what a replay records. It is called inside
// the frame, so it must not allocate there.
class InputJournal {
public:
    virtual ~InputJournal() = default;
    virtual void Pushed(const InputEvent& event) = 0;
    // A frame begins with the events pushed since the last; it will be `seconds` long.
    virtual void FrameBegun(double seconds) = 0;
};

}  // namespace Platform
