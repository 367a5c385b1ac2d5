#pragma once
// What the board calls out to on the desktop: sound effects through our mixer (made in code, by id:
// 0 a click, 1 the loss, 2 a reward chime, 3 a countdown tick), and the one short vibration.
// Installed into the board's ports for the program's life.
#include <memory>
#include <vector>

#include "gameplay/ports/GameplayPorts.h"
#include "platform/audio/AudioClip.h"

namespace Platform {
class AudioSource;
class World;
}  // namespace Platform

namespace MuvraApp {

class DesktopPorts : public GameplayPorts::AudioManager, public GameplayPorts::Device {
public:
    static constexpr int MAX_SFX_STREAM = 4;

    explicit DesktopPorts(Platform::World& world);
    ~DesktopPorts() override;

    void PlaySfx(int index, float volume) override;
    void Vibrate() override;

private:
    std::vector<std::shared_ptr<Platform::AudioClip>> clips_;
    std::vector<Platform::AudioSource*> voices_;
    float masterVolume_ = 0.8f;
};

}  // namespace MuvraApp
