/*
 * Drives a World from code: each stepping method ends in StepFrame, which runs one frame of input,
 * World and saves. The touch and key methods only queue input with the World's input state, so
 * they take effect in a later step; Drag is the one that steps by itself.
 */
#include "backends/headless/HeadlessHost.h"

#include "platform/ui/RectTransform.h"

#include "platform/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/FileWriter.h"

namespace Platform {

HeadlessHost::HeadlessHost(int w, int h, double fps, uint64_t seed) : frameSeconds_(1.0 / fps) {
    world_.SetScreenSize(w, h);
    Random::InitState(seed);
}

void HeadlessHost::StepFrame(double seconds) {
    // The World is made current before its input and tick run, so code that asks for the current
    // World during the frame gets this one, even with several hosts.
    world_.MakeCurrent();
    world_.input().BeginFrame(seconds);
    world_.Tick(seconds);
    if (landSaves_) FileWriter::Flush();
}

void HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame(frameSeconds_);
}

void HeadlessHost::StepSeconds(double seconds) {
    // The small slack absorbs rounding in the summed frame times: half a second at 60 frames per
    // second stays 30 frames instead of gaining a 31st.
    double until = world_.time().realtimeSinceStartup + seconds - 1e-9;
    while (world_.time().realtimeSinceStartup < until) StepFrame(frameSeconds_);
}

bool HeadlessHost::StepUntil(const std::function<bool()>& predicate, double maxSeconds) {
    double until = world_.time().realtimeSinceStartup + maxSeconds;
    // The predicate is asked before the first step and again after the last one, so it may hold
    // with no frame run, even when maxSeconds is 0.
    while (!predicate()) {
        if (world_.time().realtimeSinceStartup >= until) return false;
        StepFrame(frameSeconds_);
    }
    return true;
}

void HeadlessHost::Press(Vector2 p, int f) {
    // The point is kept because Release and Cancel take none: the finger goes up where it last
    // was. Fingers outside 0 to 15 are passed on but not remembered.
    if (f >= 0 && f < 16) lastPoint_[f] = p;
    world_.input().TouchDown(f, p);
}

void HeadlessHost::Move(Vector2 p, int f) {
    if (f >= 0 && f < 16) lastPoint_[f] = p;
    world_.input().TouchMove(f, p);
}

void HeadlessHost::Release(int f) {
    world_.input().TouchUp(f, f >= 0 && f < 16 ? lastPoint_[f] : Vector2{});
}

void HeadlessHost::Cancel(int f) {
    world_.input().TouchUp(f, f >= 0 && f < 16 ? lastPoint_[f] : Vector2{}, true);
}

void HeadlessHost::Tap(Vector2 p, int f) {
    Press(p, f);
    Release(f);  // the input state spreads the two over consecutive frames
}

Vector2 HeadlessHost::ScreenPointOf(const GameObject& object, const Camera* camera) const {
    if (!camera) camera = Camera::Drawing(object);
    if (!camera) return {};
    // A UI object is touched in the middle of its box, wherever its pivot is.
    Vector3 at = object.transform().position();
    if (auto* rt = object.GetComponent<RectTransform>(); rt && rt->laidOut()) at = Vector3(rt->worldCenter());
    Vector3 s = camera->WorldToScreenPoint(at);
    return {s.x, s.y};
}

bool HeadlessHost::TapObject(std::string_view name, const Camera* camera, int f) {
    GameObject* o = world_.Find(name);
    if (!o) return false;
    Tap(ScreenPointOf(*o, camera), f);
    return true;
}

bool HeadlessHost::PressObject(std::string_view name, const Camera* camera, int f) {
    GameObject* o = world_.Find(name);
    if (!o) return false;
    Press(ScreenPointOf(*o, camera), f);
    return true;
}

void HeadlessHost::Drag(Vector2 from, Vector2 to, int frames, int f) {
    frames = frames < 1 ? 1 : frames;
    Press(from, f);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // With 5 frames t runs 0.2, 0.4 and so on to 1, so the last move lands exactly on `to`.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        Move(from + (to - from) * t, f);
        Step();
    }
    Release(f);
    Step();
}

void HeadlessHost::PressKey(KeyCode key) {
    world_.input().KeyDown(key);
}
void HeadlessHost::ReleaseKey(KeyCode key) {
    world_.input().KeyUp(key);
}

}  // namespace Platform
