#pragma once
// The headless backend's host: a World with no window and no device, stepped by the caller.
// Time advances only when the caller steps (real time with it, so time-outs are testable without
// waiting), touches are scripted, and the same seed and script give the same frames.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace Platform {

class Camera;

class HeadlessHost {
public:
    explicit HeadlessHost(int screenWidth = 1080, int screenHeight = 1920, double framesPerSecond = 60,
                          uint64_t seed = 1);
    World& world() { return world_; }
    double frameSeconds() const { return frameSeconds_; }
    void SetFramesPerSecond(double fps) { frameSeconds_ = 1.0 / fps; }
    // Whether a stepped frame ends with its saves landed on the disk (FileWriter), so that the caller
    // finds the folder as the frame left it (the default: tests and tools read the files). Off, the
    // saves land behind the frames, as in the window game (muvra-sim's app).
    void SetLandSavesEachFrame(bool land) { landSaves_ = land; }

    // Steps: input is gathered, then the World ticks.
    void Step(int frames = 1);
    void StepFrame(double seconds);
    // Frames of the set length until at least `seconds` have passed.
    void StepSeconds(double seconds);
    // Steps until the predicate holds or `maxSeconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& predicate, double maxSeconds);

    // Scripted touches at screen points (pixels, origin lower left).
    void Press(Vector2 screenPoint, int fingerId = 0);
    void Move(Vector2 screenPoint, int fingerId = 0);
    void Release(int fingerId = 0);
    void Cancel(int fingerId = 0);
    // Down in the next frame, up in the one after.
    void Tap(Vector2 screenPoint, int fingerId = 0);
    // A finger's drag: down at `from`, moved in `frames` even steps to `to`, up; steps frames + 2.
    void Drag(Vector2 from, Vector2 to, int frames = 5, int fingerId = 0);
    // On an object: its world position seen through `camera` (when null: the main camera if it draws
    // the object's layer, else the deepest camera that does).
    bool TapObject(std::string_view name, const Camera* camera = nullptr, int fingerId = 0);
    bool PressObject(std::string_view name, const Camera* camera = nullptr, int fingerId = 0);
    Vector2 ScreenPointOf(const GameObject& object, const Camera* camera = nullptr) const;
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);

private:
    World world_;
    double frameSeconds_;
    bool landSaves_ = true;
    Vector2 lastPoint_[16]{};
};

}  // namespace Platform
