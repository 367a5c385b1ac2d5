#pragma once
// A burst or a stream of small dots: each particle starts at the effect's position with a speed in a
// cone around `direction`, falls with `gravity`, fades and dies after `lifetime`. Positions are in the
// effect's local space (the dots move with it). The simulation is deterministic: its own generator,
// seeded by `seed` at every Play, never the game's Random.
#include <cstdint>
#include <vector>

#include "platform/render/AnimationSystem.h"
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace Platform {

struct Particle {
    Vector2 position;  // local
    Vector2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleEffect : public Drawable, public Animated {
public:
    ~ParticleEffect() override;

    int maxParticles = 64;
    float duration = 1;  // seconds of emission per cycle
    bool loop = false;
    bool playOnAwake = false;
    int burst = 0;    // particles emitted at once when a cycle starts
    float rate = 20;  // particles per second while emitting
    float lifetime = 1;
    float lifetimeJitter = 0;  // ± seconds
    float speed = 200;         // world units per second
    float speedJitter = 0;
    Vector2 direction{0, 1};
    float spreadDegrees = 180;  // full cone width
    float size = 12;            // world units (the dot's side)
    Vector2 gravity{0, 0};
    Color startColor = Color::white();
    bool fadeOut = true;  // alpha falls to zero over each particle's life
    Sprite sprite;        // the look of each dot (empty: a plain square)
    uint32_t seed = 1;

    void Play();
    // Stops emitting; live particles finish their lives (or vanish with clear).
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    // Something is on screen: active, enabled and with live particles.
    bool shown() const { return isActiveAndEnabled() && !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector2 WorldPosition(const Particle& p) const;
    float time() const { return cycleTime_; }

    DrawKind drawKind() const override { return DrawKind::Particles; }
    bool FillDrawItem(DrawItem& item) const override;  // the box around every live particle
    uint64_t AppearanceHash() const override;
    bool animatedActive() const override { return isActiveAndEnabled(); }
    void Animate(float deltaTime) override;

protected:
    void Awake() override;

private:
    float NextUnit();  // [0, 1)
    void Emit(int count);

    std::vector<Particle> particles_;
    AnimationSystem* system_ = nullptr;
    uint64_t state_ = 1;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    bool emitting_ = false;
};

}  // namespace Platform
