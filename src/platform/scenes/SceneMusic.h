#pragma once
// A scene's background music setting: Keep leaves whatever plays, Play asks for `track`, Stop asks
// for silence. The stack tells its music handler when a scene with Play or Stop becomes active.
#include <string>

namespace Platform {

struct SceneMusic {
    enum class Mode { Keep, Play, Stop };
    Mode mode = Mode::Keep;
    std::string track;

    static SceneMusic Keep() { return {}; }
    static SceneMusic Play(std::string name) { return {Mode::Play, std::move(name)}; }
    static SceneMusic Stop() { return {Mode::Stop, {}}; }
};

}  // namespace Platform
